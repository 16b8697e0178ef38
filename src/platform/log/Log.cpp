/*
 * Formats messages and sends them to stderr, an optional file and registered listeners. Info,
 * Warning and Error all funnel into Write, which works on the one LogState returned by S(). Its
 * mutex guards the outputs and the listener list, while listeners themselves run after it is
 * released. StackTrace takes no lock and can be called on its own.
 */
#include "platform/log/Log.h"

#include <cxxabi.h>
#include <dlfcn.h>
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define BREAKIN_HAS_BACKTRACE 1
#endif

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;  // the region worker may log
    FILE* file = nullptr;
    bool echo = true;
    bool errorTraces = true;
    int nextId = 1;
    std::vector<std::pair<int, Log::Listener>> listeners;
};

// A function-local static is built on first use, so logging works even from static initialisers in
// other files, and C++ makes that construction thread-safe.
LogState& S() {
    static LogState s;
    return s;
}

void Write(LogLevel level, std::string_view message) {
    auto& s = S();
    std::string line;
    if (level == LogLevel::Warning) line = "WARNING: ";
    if (level == LogLevel::Error) line = "ERROR: ";
    line.append(message);
    // Callers pass messages without a trailing newline. The prefix and newline go to stderr and
    // the file only; listeners get the bare message.
    line.push_back('\n');
    // The trace goes to the log file only: on the terminal an error stays
    // the one line that says what is wrong.
    const std::string trace =
        level == LogLevel::Error && s.errorTraces ? Log::StackTrace(3) : std::string();
    std::vector<Log::Listener> listeners;
    {
        // The mutex is not recursive. Copying the listeners here and calling them after the unlock
        // lets a listener log, or add and remove listeners, without deadlock; a listener removed
        // meanwhile may still get this message.
        std::lock_guard lock(s.mutex);
        if (s.echo) std::fwrite(line.data(), 1, line.size(), stderr);
        if (s.file) {
            std::fwrite(line.data(), 1, line.size(), s.file);
            std::fwrite(trace.data(), 1, trace.size(), s.file);
            // Flushing per message keeps the line in the file if the process crashes next.
            std::fflush(s.file);
        }
        for (auto& [id, l] : s.listeners)
            listeners.push_back(l);
    }
    for (auto& l : listeners)
        l(level, message);
}

}  // namespace

void Log::Info(std::string_view m) {
    Write(LogLevel::Info, m);
}
void Log::Warning(std::string_view m) {
    Write(LogLevel::Warning, m);
}
void Log::Error(std::string_view m) {
    Write(LogLevel::Error, m);
}

bool Log::OpenFile(const std::string& path) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // A file already open is closed first. If the new one fails to open, the file pointer stays
    // null and Write skips file output.
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::CloseFile() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::SetEcho(bool on) {
    std::lock_guard lock(S().mutex);
    S().echo = on;
}

void Log::SetErrorStackTraces(bool on) {
    std::lock_guard lock(S().mutex);
    S().errorTraces = on;
}

int Log::AddListener(Listener l) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(l));
    return id;
}

void Log::RemoveListener(int id) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // An unknown id removes nothing, and ids are not reused, so removing twice is harmless.
    std::erase_if(s.listeners, [id](auto& p) { return p.first == id; });
}

std::string Log::StackTrace(int skip) {
#ifndef BREAKIN_HAS_BACKTRACE
    // The browser's own console shows the stack; wasm has no frame walker.
    (void)skip;
    return {};
#else
    void* frames[64];
    int n = backtrace(frames, 64);
    std::string out;
    // Frame 0 is StackTrace itself. Write passes 3 to leave out StackTrace, Write and Log::Error
    // as well, provided none of them is inlined. A skip of n or more yields an empty string.
    for (int i = skip; i < n; ++i) {
        Dl_info info{};
        std::string name = "?";
        if (dladdr(frames[i], &info) && info.dli_sname) {
            int status = 0;
            // __cxa_demangle returns a malloc'd buffer, hence free as the deleter. It fails on
            // plain C names such as main, and the raw symbol is used instead.
            std::unique_ptr<char, decltype(&std::free)> dem(
                abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status), &std::free);
            name = status == 0 && dem ? dem.get() : info.dli_sname;
        } else if (info.dli_fname) {
            // With no symbol, the offset from the module's load base still identifies the spot,
            // whatever address the module was loaded at.
            name = fmt::format("{}+{:#x}", info.dli_fname,
                               reinterpret_cast<uintptr_t>(frames[i]) -
                                   reinterpret_cast<uintptr_t>(info.dli_fbase));
        }
        out += fmt::format("  at {}\n", name);
    }
    return out;
#endif
}

}  // namespace platform
