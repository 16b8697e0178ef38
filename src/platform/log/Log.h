#pragma once
// The debug log: plain lines to stderr and to breakin.log in the data folder.
// Ordinary messages carry no stack trace; errors carry the full one.
#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view message)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    // Writes the message followed by the current stack trace.
    static void Error(std::string_view message);

    template <class... A>
    static void Infof(fmt::format_string<A...> f, A&&... a) {
        Info(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Errorf(fmt::format_string<A...> f, A&&... a) {
        Error(fmt::format(f, std::forward<A>(a)...));
    }

    // Opens (appends to) the log file; lines before this only go to stderr.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    static void SetEcho(bool toStderr);  // stderr output on or off
    // Errors in the log file carry a stack trace (on by default); stderr
    // always gets the message line alone.
    static void SetErrorStackTraces(bool enabled);

    // Listeners see every message without decoration (tests capture lines here).
    static int AddListener(Listener l);
    static void RemoveListener(int id);

    static std::string StackTrace(int skipFrames = 1);
};

}  // namespace platform
