#pragma once
// Sequences: routines written as C++20 coroutines that wait game seconds,
// real seconds or a frame and then go on. A sequence is owned by a component
// and ends, without resuming, when its owner's object is deactivated or the
// owner is destroyed, so it never touches freed objects.
//
//   Sequence Loading::Run() {
//       Common::GameManager::Instance->GDPRInitDone();
//       co_await Seconds(2.5f);
//       Common::GameManager::ToGame();
//   }
//   ... Sequences::Start(this, Run());
//
// Rules worth knowing:
// - Start runs the body at once up to its first wait; later steps run in the
//   Sequences phase of the frame. A wait never ends in the frame it began, so
//   Seconds(0) and NextFrame() both go on next frame.
// - Before every resume (and once a frame while waiting) the owner is
//   checked: destroyed, being destroyed, or its object inactive ends the
//   sequence. Disabling only the component does not.
// - `co_await Child()` runs the child at once up to its first wait; when the
//   child ends, the parent goes on at once, in the same step.
// - An exception escaping a body is logged as an error with its message and
//   ends the whole sequence (a parent awaiting the failed child included).
// - Destroying a waiting sequence destroys its coroutine frame (and its
//   children's): the locals' destructors run and nothing else does, so they
//   must not reach into the owner.
#include <coroutine>
#include <cstdint>
#include <functional>

#include "platform/core/Component.h"

namespace platform {

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a sequence inside another runs it to its end first.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

    struct WaitKind {
        enum Kind : uint8_t { None, Frame, Scaled, Real, Until, Child } kind = None;
        double until = 0;
        int frame = 0;  // frame count when the wait began
        std::function<bool()> predicate;
    };

    // Hands control to the parent when a child ends normally.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        WaitKind wait;
        Handle child{};       // sequence being awaited
        Handle parent{};      // who awaits this one
        bool failed = false;  // an exception ended it (set along the parent chain)
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception();
    };

private:
    Handle h_{};
};

// Waits `seconds` of scaled game time (stands still at time scale 0).
struct Seconds {
    // Spelt out so Seconds(t) also compiles where aggregates cannot be
    // initialised with parentheses (clang 14).
    constexpr explicit Seconds(float s) noexcept : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// Waits `seconds` of real time.
struct RealSeconds {
    constexpr explicit RealSeconds(float s) noexcept : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// Waits until the next frame's Sequences phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// Waits until the predicate holds (checked at once, then once a frame).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

using SequenceId = int32_t;
inline constexpr SequenceId kNoSequence = -1;

class Sequences {
public:
    // Runs the sequence to its first wait at once, then in the Sequences phase
    // of later frames. The id is valid (and IsRunning false) when the body
    // ended without waiting. An empty sequence, or an owner that is inactive
    // or being destroyed, starts nothing and gives kNoSequence (the latter
    // with a logged error). A null owner makes a sequence that only ends by
    // itself or by Stop.
    static SequenceId Start(Component* owner, Sequence sequence);
    // Ends it without resuming; a sequence stopping itself goes on to its
    // next wait and ends there.
    static void Stop(SequenceId id);
    static void StopAll(Component* owner);
    static bool IsRunning(SequenceId id);
    static int runningCount();
    // Installs the per-frame resume. Sequences of a previous engine are ended;
    // only the engine attached last drives sequences.
    static void Attach(class Engine& engine);
};

}  // namespace platform
