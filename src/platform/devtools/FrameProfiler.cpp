/*
 * Turns the engine's frame marks into milliseconds per phase: each mark after Begin charges the
 * CPU time since the previous mark to the phase that just ended. Begin clears the running sample,
 * RenderDone completes it and stores it in a ring, and History and Average read that ring. The
 * marks must arrive in frame order, or time lands in the wrong phase.
 */
#include "platform/devtools/FrameProfiler.h"

#include <ctime>

#include "platform/render/Window.h"

namespace platform::devtools {

double FrameProfiler::ThreadCpuMs() {
    timespec ts{};
#ifdef __EMSCRIPTEN__
    // The browser has no per-thread CPU clock (the call fails and reads 0);
    // the page runs on one thread, so its busy time is the monotonic time.
    clock_gettime(CLOCK_MONOTONIC, &ts);
#else
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
#endif
    return ts.tv_sec * 1e3 + ts.tv_nsec * 1e-6;
}

void FrameProfiler::SetWorkerSource(std::string label, std::function<int64_t()> totalMicros) {
    workerLabel_ = std::move(label);
    workerTotal_ = std::move(totalMicros);
    // The present total becomes the baseline, so work done before the source was set is not
    // charged to the first frame.
    lastWorker_ = workerTotal_ ? workerTotal_() : 0;
}

void FrameProfiler::Mark(FrameMark mark) {
    const double now = ThreadCpuMs();
    const float spent = static_cast<float>(now - at_);
    at_ = now;
    auto add = [&](ProfilePhase p, float ms) { current_[static_cast<size_t>(p)] += ms; };
    switch (mark) {
        case FrameMark::Begin:
            // The time since the last mark is dropped, so whatever ran between frames counts for
            // no phase.
            current_ = {};
            return;
        case FrameMark::InputDone:
            add(ProfilePhase::Input, spent);
            return;
        case FrameMark::PhysicsDone:
            add(ProfilePhase::Physics, spent);
            return;
        case FrameMark::UpdateDone:
        case FrameMark::EndOfFrameDone:
            // Two marks feed this phase, which is why add sums instead of assigning.
            add(ProfilePhase::Update, spent);
            return;
        case FrameMark::RenderDone: {
            float drawing = spent;
            if (window_) drawing -= static_cast<float>(window_->lastPresentCpuMs());
            add(ProfilePhase::Drawing, drawing > 0 ? drawing : 0);
            if (workerTotal_) {
                const int64_t total = workerTotal_();
                add(ProfilePhase::Worker, static_cast<float>(total - lastWorker_) * 1e-3f);
                lastWorker_ = total;
            }
            ring_[next_] = current_;
            next_ = (next_ + 1) % kFrames;
            if (count_ < kFrames) ++count_;
            return;
        }
    }
}

std::vector<FrameProfiler::Sample> FrameProfiler::History() const {
    std::vector<Sample> out;
    out.reserve(count_);
    // Until the ring is full the oldest sample sits at 0; afterwards it sits at next_, the slot to
    // be overwritten next. With next_ at 5 the order is 5 to 239, then 0 to 4.
    const size_t first = count_ < kFrames ? 0 : next_;
    for (size_t i = 0; i < count_; ++i)
        out.push_back(ring_[(first + i) % kFrames]);
    return out;
}

FrameProfiler::Sample FrameProfiler::Average() const {
    Sample sum{};
    for (const Sample& s : History())
        for (size_t p = 0; p < kPhases; ++p)
            sum[p] += s[p];
    if (count_)
        for (float& v : sum)
            v /= static_cast<float>(count_);
    return sum;
}

const char* FrameProfiler::PhaseName(ProfilePhase p) {
    switch (p) {
        case ProfilePhase::Input:
            return "input";
        case ProfilePhase::Physics:
            return "physics";
        case ProfilePhase::Update:
            return "update";
        case ProfilePhase::Worker:
            return "worker";
        case ProfilePhase::Drawing:
            return "drawing";
        case ProfilePhase::Count:
            break;
    }
    return "?";
}

}  // namespace platform::devtools
