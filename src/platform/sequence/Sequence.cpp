#include "platform/sequence/Sequence.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace platform {

// ---- the coroutine type -----------------------------------------------------------

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (h_) h_.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(Handle awaiting) noexcept {
    awaiting.promise().child = h_;
    awaiting.promise().wait = {};
    awaiting.promise().wait.kind = WaitKind::Child;
    h_.promise().parent = awaiting;
    return h_;  // the child runs at once, up to its first wait
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& pr = h.promise();
    if (!pr.parent || pr.failed) return std::noop_coroutine();
    promise_type& up = pr.parent.promise();
    up.child = {};
    up.wait = {};
    return pr.parent;
}

void Sequence::promise_type::unhandled_exception() {
    // The whole chain ends: a parent must not go on as if the child succeeded.
    failed = true;
    for (Handle p = parent; p; p = p.promise().parent)
        p.promise().failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Sequence ended by an exception: {}", e.what()));
    } catch (...) {
        Log::Error("Sequence ended by an exception of unknown type");
    }
}

// ---- waits ------------------------------------------------------------------------

namespace {

void SetWait(Sequence::Handle h, Sequence::WaitKind::Kind kind, double until) {
    auto& w = h.promise().wait;
    w.kind = kind;
    w.until = until;
    w.frame = Time::State().frameCount;
    w.predicate = nullptr;
}

double RealNow() {
    return Engine::Get().clock().RealSeconds();
}

}  // namespace

void Seconds::await_suspend(Sequence::Handle h) const noexcept {
    SetWait(h, Sequence::WaitKind::Scaled, Time::State().time + std::max(seconds, 0.f));
}

void RealSeconds::await_suspend(Sequence::Handle h) const noexcept {
    SetWait(h, Sequence::WaitKind::Real, RealNow() + std::max(seconds, 0.f));
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    SetWait(h, Sequence::WaitKind::Frame, 0);
}

void WaitUntil::await_suspend(Sequence::Handle h) const noexcept {
    SetWait(h, Sequence::WaitKind::Until, 0);
    h.promise().wait.predicate = predicate;
}

// ---- the scheduler ----------------------------------------------------------------

namespace {

struct Entry {
    SequenceId id;
    Sequence::Handle root;
    Ref<Component> owner;
    bool owned;
    bool running = false;  // its body (or a child's) is executing
    bool ended = false;
};

struct Registry {
    std::vector<Entry> list;  // indexed, never iterated by reference: Start may append
    SequenceId nextId = 1;
    int live = 0;
    int busy = 0;  // a phase or a resume holds indices into the list
    int attachSerial = 0;

    ~Registry() {
        for (Entry& e : list)
            if (e.root) e.root.destroy();
    }
};

Registry& R() {
    static Registry r;
    return r;
}

// Sub-second rounding of float frame times must not cost a frame.
constexpr double kTimeSlack = 1e-6;

void DestroyFrame(size_t i) {
    Sequence::Handle h = R().list[i].root;
    R().list[i].root = {};
    // The locals' destructors may call back in here; the entry is not touched after.
    if (h) h.destroy();
}

void End(size_t i) {
    Registry& r = R();
    if (r.list[i].ended) return;
    r.list[i].ended = true;
    --r.live;
    if (!r.list[i].running) DestroyFrame(i);
}

void Compact() {
    Registry& r = R();
    if (r.busy > 0) return;
    std::erase_if(r.list, [](const Entry& e) { return e.ended && !e.root && !e.running; });
}

Sequence::Handle Leaf(Sequence::Handle h) {
    while (h.promise().child)
        h = h.promise().child;
    return h;
}

bool OwnerHolds(const Entry& e) {
    if (!e.owned) return true;
    Component* c = e.owner.Get();
    return c && !c->IsDestroying() && c->gameObject().activeInHierarchy();
}

void Resume(size_t i, Sequence::Handle leaf) {
    Registry& r = R();
    // A suspension on something other than our waits reads as "next frame".
    auto& w = leaf.promise().wait;
    w = {};
    w.frame = Time::State().frameCount;
    r.list[i].running = true;
    ++r.busy;
    leaf.resume();  // exceptions end in unhandled_exception, never here
    --r.busy;
    Entry& e = r.list[i];
    e.running = false;
    if (!e.ended && (e.root.done() || e.root.promise().failed)) {
        e.ended = true;
        --r.live;
    }
    if (e.ended) DestroyFrame(i);
}

bool Due(Sequence::WaitKind& w, int frame, double now, double real) {
    if (frame <= w.frame) return false;  // never in the frame the wait began
    switch (w.kind) {
        case Sequence::WaitKind::Scaled:
            return now >= w.until - kTimeSlack;
        case Sequence::WaitKind::Real:
            return real >= w.until - kTimeSlack;
        case Sequence::WaitKind::Until:
            return !w.predicate || w.predicate();
        default:
            return true;
    }
}

void RunPhase() {
    Registry& r = R();
    if (r.list.empty()) return;
    const TimeState& t = Time::State();
    const int frame = t.frameCount;
    const double now = t.time;
    const double real = RealNow();
    ++r.busy;
    // Sequences started during the phase have run their first step already.
    const size_t n = r.list.size();
    for (size_t i = 0; i < n; ++i) {
        if (r.list[i].ended) continue;
        if (!OwnerHolds(r.list[i])) {
            End(i);
            continue;
        }
        Sequence::Handle leaf = Leaf(r.list[i].root);
        bool due = false;
        try {
            due = Due(leaf.promise().wait, frame, now, real);
        } catch (const std::exception& e) {
            Log::Error(fmt::format("Sequence ended by an exception: {}", e.what()));
            End(i);
            continue;
        } catch (...) {
            Log::Error("Sequence ended by an exception of unknown type");
            End(i);
            continue;
        }
        if (due) Resume(i, leaf);
    }
    --r.busy;
    Compact();
}

Entry* FindEntry(SequenceId id) {
    for (Entry& e : R().list)
        if (e.id == id && !e.ended) return &e;
    return nullptr;
}

// Ending runs the locals' destructors, which may start or stop sequences:
// hold the list still while walking it.
struct Hold {
    Hold() { ++R().busy; }
    ~Hold() {
        --R().busy;
        Compact();
    }
};

}  // namespace

SequenceId Sequences::Start(Component* owner, Sequence sequence) {
    if (!sequence.valid()) return kNoSequence;
    if (owner && (owner->IsDestroying() || !owner->gameObject().activeInHierarchy())) {
        Log::Error(fmt::format("Sequence not started: '{}' is {}", owner->gameObject().name(),
                               owner->IsDestroying() ? "being destroyed" : "inactive"));
        return kNoSequence;
    }
    Registry& r = R();
    Compact();
    SequenceId id = r.nextId;
    r.nextId = r.nextId == INT32_MAX ? 1 : r.nextId + 1;
    Sequence::Handle root = sequence.Release();
    r.list.push_back({id, root, Ref<Component>(owner), owner != nullptr});
    ++r.live;
    Resume(r.list.size() - 1, root);
    return id;
}

void Sequences::Stop(SequenceId id) {
    Registry& r = R();
    Hold hold;
    for (size_t i = 0; i < r.list.size(); ++i)
        if (r.list[i].id == id && !r.list[i].ended) {
            End(i);
            return;
        }
}

void Sequences::StopAll(Component* owner) {
    if (!owner) return;
    Registry& r = R();
    ObjectId target = owner->Id();
    Hold hold;
    const size_t n = r.list.size();
    for (size_t i = 0; i < n; ++i)
        if (r.list[i].owned && r.list[i].owner.Id() == target) End(i);
}

bool Sequences::IsRunning(SequenceId id) {
    return FindEntry(id) != nullptr;
}

int Sequences::runningCount() {
    return R().live;
}

void Sequences::Attach(Engine& engine) {
    Registry& r = R();
    {
        Hold hold;
        for (size_t i = 0; i < r.list.size(); ++i)
            End(i);
    }
    // A hook left in an earlier engine stays there but does nothing.
    int serial = ++r.attachSerial;
    engine.AddHook(Phase::Sequences, [serial] {
        if (R().attachSerial == serial) RunPhase();
    });
}

}  // namespace platform
