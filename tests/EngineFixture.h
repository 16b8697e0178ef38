/*
 * Steps an engine frame by frame on a clock the test can reach, while a listener gathers log
 * messages for substring searches.
 */
#pragma once
// A fresh engine per test on virtual time (1/60 s a frame), plus captured log lines.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

struct LogCapture {
    std::vector<std::string> lines;
    std::mutex mutex;
    int id;
    LogCapture() {
        platform::Log::SetEcho(false);
        // The callback keeps `this`, so the destructor has to remove it before `lines` and `mutex`
        // go.
        id = platform::Log::AddListener([this](platform::LogLevel, std::string_view m) {
            std::lock_guard lock(mutex);
            lines.emplace_back(m);
        });
    }
    ~LogCapture() {
        platform::Log::RemoveListener(id);
        platform::Log::SetEcho(true);
    }
    bool Contains(const std::string& needle) {
        std::lock_guard lock(mutex);
        for (auto& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
    // Counts lines, not occurrences: a line holding the needle twice adds one.
    int Count(const std::string& needle) {
        std::lock_guard lock(mutex);
        int n = 0;
        for (auto& l : lines)
            if (l.find(needle) != std::string::npos) ++n;
        return n;
    }
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest()
        : clock_(new platform::VirtualClock()),
          engine_(std::unique_ptr<platform::Clock>(clock_),
                  platform::EngineConfig{.fixedFrameDelta = 1.0 / 60}) {}
    platform::Engine& engine() { return engine_; }
    platform::VirtualClock& clock() { return *clock_; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_.Frame();
    }
    // Declared before engine_, so it is built first and destroyed after it, and can catch messages
    // logged at both ends.
    LogCapture log;

private:
    // Not owned: engine_ is handed the clock in a unique_ptr. Keep this above engine_, whose
    // initialiser reads it.
    platform::VirtualClock* clock_;
    platform::Engine engine_;
};
