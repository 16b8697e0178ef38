#pragma once
// Main-thread CPU time of each phase of the last few hundred frames, taken
// at the engine's frame marks, plus one series of work done on worker
// threads (read from a running total the owner supplies). Installed only in
// development mode.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {
class Window;
}

namespace platform::devtools {

enum class ProfilePhase { Input, Physics, Update, Worker, Drawing, Count };

class FrameProfiler final : public FrameProbe {
public:
    static constexpr size_t kFrames = 240;
    static constexpr size_t kPhases = static_cast<size_t>(ProfilePhase::Count);
    using Sample = std::array<float, kPhases>;  // milliseconds per phase

    // The window's swap and frame pacing are left out of drawing.
    explicit FrameProfiler(Window* window = nullptr) : window_(window) {}

    // Running total of worker time in microseconds, read once a frame.
    void SetWorkerSource(std::string label, std::function<int64_t()> totalMicros);
    const std::string& workerLabel() const { return workerLabel_; }

    void Mark(FrameMark mark) override;

    // Oldest first; at most kFrames.
    std::vector<Sample> History() const;
    // Mean of each phase over the history.
    Sample Average() const;
    static const char* PhaseName(ProfilePhase p);

private:
    static double ThreadCpuMs();

    Window* window_;
    std::string workerLabel_ = "worker";
    std::function<int64_t()> workerTotal_;
    int64_t lastWorker_ = 0;
    double at_ = 0;
    Sample current_{};
    std::array<Sample, kFrames> ring_{};
    size_t count_ = 0, next_ = 0;
};

}  // namespace platform::devtools
