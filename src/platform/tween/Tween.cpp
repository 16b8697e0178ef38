/*
 * Runs timed changes of scene objects, values and colours from one fixed-size pool of slots,
 * advanced by a hook in the engine's Tweens phase. A start call takes a free slot, fills it and
 * returns a reference with an id built from slot index and generation; setters and cancel calls
 * find the slot through that id and do nothing once it is stale. Update walks the ids in start
 * order: Step counts down the delay and takes the start value, then Apply eases the progress,
 * writes the result and runs callbacks. Callbacks may start, cancel or re-initialise tweens during
 * a pass, so the slots stay in place until it ends. The pool is shared by the whole process and
 * has no lock, so calls must not overlap between threads.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace platform {

// ---- easing -------------------------------------------------------------------

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

// Four parabolas joined where they reach 1; the last three dip to 0.75, 0.9375 and 0.984375. For k
// = 0.5 the second one applies: k becomes 0.5 - 1.5 / 2.75 = -0.045, and 7.5625 * 0.045 * 0.045 +
// 0.75 gives about 0.766.
float OutBounce(float k) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (k < 1 / d) return n * k * k;
    if (k < 2 / d) {
        k -= 1.5f / d;
        return n * k * k + 0.75f;
    }
    if (k < 2.5f / d) {
        k -= 2.25f / d;
        return n * k * k + 0.9375f;
    }
    k -= 2.625f / d;
    return n * k * k + 0.984375f;
}

}  // namespace

// Maps progress to an eased amount. Input is clamped to 0..1, which also keeps the square roots of
// the circular eases real, but the result may leave that range: InBack at k = 0.5 gives about
// -0.088, so whatever blends with it has to extrapolate.
float EaseValue(Ease ease, float k) {
    if (!(k > 0)) k = 0;  // also catches NaN
    if (k > 1) k = 1;
    const float m = k - 1;  // mirrored progress, for the "out" halves
    switch (ease) {
        case Ease::Linear:
            return k;
        case Ease::InQuad:
            return k * k;
        case Ease::OutQuad:
            return k * (2 - k);
        case Ease::InOutQuad:
            // The second half is the first one mirrored through m: k = 0.75 gives m = -0.25 and 1
            // - 2 * 0.0625 = 0.875. The other InOut powers follow the same pattern, with the
            // factor chosen so that both halves meet at 0.5.
            return k < 0.5f ? 2 * k * k : 1 - 2 * m * m;
        case Ease::InCubic:
            return k * k * k;
        case Ease::OutCubic:
            return m * m * m + 1;
        case Ease::InOutCubic:
            return k < 0.5f ? 4 * k * k * k : 4 * m * m * m + 1;
        case Ease::InQuart:
            return k * k * k * k;
        case Ease::OutQuart:
            return 1 - m * m * m * m;
        case Ease::InOutQuart:
            return k < 0.5f ? 8 * k * k * k * k : 1 - 8 * m * m * m * m;
        case Ease::InQuint:
            return k * k * k * k * k;
        case Ease::OutQuint:
            return 1 + m * m * m * m * m;
        case Ease::InOutQuint:
            return k < 0.5f ? 16 * k * k * k * k * k : 1 + 16 * m * m * m * m * m;
        case Ease::InSine:
            return 1 - std::cos(k * kPi / 2);
        case Ease::OutSine:
            return std::sin(k * kPi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(kPi * k)) / 2;
        case Ease::InExpo:
            // The bare formula gives 2^-10, about 0.001, at k = 0, so the end is pinned to make
            // the tween start exactly on its start value. OutExpo and InOutExpo pin their ends for
            // the same reason.
            return k == 0 ? 0 : std::exp2(10 * m);
        case Ease::OutExpo:
            return k == 1 ? 1 : 1 - std::exp2(-10 * k);
        case Ease::InOutExpo:
            if (k == 0 || k == 1) return k;
            return k < 0.5f ? std::exp2(20 * k - 10) / 2 : (2 - std::exp2(10 - 20 * k)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - k * k);
        case Ease::OutCirc:
            return std::sqrt(1 - m * m);
        case Ease::InOutCirc:
            return k < 0.5f ? (1 - std::sqrt(1 - 4 * k * k)) / 2
                            : (std::sqrt(1 - 4 * m * m) + 1) / 2;
        case Ease::InBack:
            return k * k * ((kBack + 1) * k - kBack);
        case Ease::OutBack:
            return 1 + m * m * ((kBack + 1) * m + kBack);
        case Ease::InOutBack: {
            constexpr float s = kBack * 1.525f;
            if (k < 0.5f) {
                // Each half is stretched to a full back curve of its own: u runs from 0 to 1 here
                // and from -1 to 0 in the second half, and the results are halved to meet at 0.5.
                float u = 2 * k;
                return u * u * ((s + 1) * u - s) / 2;
            }
            float u = 2 * k - 2;
            return (u * u * ((s + 1) * u + s) + 2) / 2;
        }
        case Ease::InElastic: {
            if (k == 0 || k == 1) return k;
            // Shifting the wave by a quarter period puts the sine at -1 when m = 0, so the curve
            // arrives at 1 on a crest instead of part-way through a swing.
            constexpr float p = kElasticPeriod, s = p / 4;
            return -std::exp2(10 * m) * std::sin((m - s) * 2 * kPi / p);
        }
        case Ease::OutElastic: {
            if (k == 0 || k == 1) return k;
            constexpr float p = kElasticPeriod, s = p / 4;
            return std::exp2(-10 * k) * std::sin((k - s) * 2 * kPi / p) + 1;
        }
        case Ease::InOutElastic: {
            if (k == 0 || k == 1) return k;
            constexpr float p = kElasticPeriod * 1.5f, s = p / 4;
            // u runs from -1 to 1. At u = 0 the wave is -1, so both branches give 0.5 and the
            // halves join without a jump.
            float u = 2 * k - 1;
            float wave = std::sin((u - s) * 2 * kPi / p);
            return u < 0 ? -0.5f * std::exp2(10 * u) * wave : 0.5f * std::exp2(-10 * u) * wave + 1;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - k);
        case Ease::OutBounce:
            return OutBounce(k);
        case Ease::InOutBounce:
            return k < 0.5f ? (1 - OutBounce(1 - 2 * k)) / 2 : (1 + OutBounce(2 * k - 1)) / 2;
        case Ease::Punch: {
            // Out to the full amount in the first ninth, then back to rest with
            // a shrinking wobble.
            float wave = std::sin(k * kPi * 4.5f);
            if (k <= 1.f / 9) return wave;
            // fade is 1 at k = 1/9, where the wave peaks, so the two parts join smoothly, and 0 at
            // k = 1. At k = 1/3 the wave is -1 and fade is 0.75, which gives -0.5625. Since the
            // end value is 0, a punched object finishes where it started and not at its target.
            float fade = (1 - k) * 9.f / 8;
            return wave * fade * fade;
        }
    }
    // Reached when the value matches no case, for instance an integer cast to Ease; it then acts
    // as Linear.
    return k;
}

// ---- the pool -------------------------------------------------------------------

namespace {

// The order matters: Apply treats kinds up to and including Scale as changes to a transform, so a
// new placement kind belongs before Color.
enum class Kind : uint8_t {
    Move,
    MoveLocal,
    Rotate,
    RotateLocal,
    RotateAround,
    Scale,
    Color,
    Float,
    Vector,
    Call
};
enum class Loop : uint8_t { Once, Restart, PingPong };

// The state of one tween. Apart from the generation, Acquire resets it whenever the slot is handed
// out, so a new field needs a sensible default here.
struct Slot {
    uint32_t generation = 1;
    bool live = false;
    bool begun = false;      // the delay is over and the start value is taken
    bool hasFrom = false;    // SetFrom was given
    bool hasTarget = false;  // bound to an object: ends when it is destroyed
    bool unscaled = false;
    bool backwards = false;  // on the return half of a ping-pong loop
    Kind kind = Kind::Call;
    Loop loop = Loop::Once;
    Ease ease = Ease::Linear;
    // How many rounds to play in the Restart and PingPong modes; Once does not look at it. A
    // ping-pong round is the way out and the way back together.
    int loops = 1;  // < 0 endless
    int loopsDone = 0;
    float duration = 0;
    float delay = 0;
    // Time spent in the current pass. It can start a pass above 0, because Step carries over what
    // the last pass overshot.
    float elapsed = 0;
    Ref<GameObject> target;
    // The meaning depends on the kind: Float uses x alone, and RotateAround keeps its degrees in
    // from.x and its axis in to.
    Vec3 from{0}, to{0};
    Quat base{1, 0, 0, 0};    // start rotation of RotateAround, Rotate and RotateLocal
    Quat baseTo{1, 0, 0, 0};  // end rotation of Rotate and RotateLocal
    Color colorFrom, colorTo;
    std::function<float(float)> curve;
    std::function<void()> onComplete;
    std::function<void(float)> onUpdate;
    std::function<void(float)> setFloat;
    std::function<void(const Vec3&)> setVector;
    std::function<void(const Color&)> setColor;
};

// Each slot is either live or in the ring, so liveCount + ringCount equals the number of slots.
// Acquire and Release are the two places that move a slot across.
struct Pool {
    std::vector<Slot> slots;
    // Free slots, oldest first (a ring): a slot rests as long as possible
    // before its index comes back with a new generation.
    std::vector<uint32_t> ring;
    size_t ringHead = 0, ringCount = 0;
    std::vector<TweenId> order;  // live ids in start order; stale ones dropped after a pass
    int capacity = 0;
    int liveCount = 0;
    int indexBits = 0;
    uint32_t indexMask = 0, generationMask = 0;
    bool initialised = false;
    // While set, entries of order are not removed and the slots are not rebuilt, because Update
    // and Step still hold indexes and pointers into them.
    bool updating = false;
    int pendingCapacity = -1;  // Init asked for inside a pass
    // Number of the latest Attach; a hook compares its own number with this before it updates.
    int attachSerial = 0;
};

Pool& P() {
    static Pool p;
    return p;
}

// Replaces the pool and drops running tweens without calling their callbacks. It must not run
// during a pass, as it destroys the slots Step is working on.
void Build(Pool& p, int capacity) {
    // Generations go on from the previous pool so ids of before never match.
    uint32_t nextGeneration = 1;
    for (const Slot& s : p.slots)
        nextGeneration = std::max(nextGeneration, s.generation + 1);
    p.slots.clear();
    p.slots.resize(static_cast<size_t>(capacity));
    // Takes enough bits to number the slots and leaves the rest of 31 bits to the generation, so
    // an id is never negative. Capacity 400 needs 9 index bits, leaving 22 for the generation;
    // slot 5 in generation 1 then has id 1 * 512 + 5 = 517.
    p.indexBits = 1;
    while ((1 << p.indexBits) < capacity)
        ++p.indexBits;
    p.indexMask = (1u << p.indexBits) - 1;
    p.generationMask = (1u << (31 - p.indexBits)) - 1;
    // A larger capacity leaves fewer generation bits, so the carried number is cut to fit.
    // Generation 0 is skipped here and in Release, which keeps 0 from being the id of a live
    // tween.
    nextGeneration &= p.generationMask;
    if (nextGeneration == 0) nextGeneration = 1;
    for (Slot& s : p.slots)
        s.generation = nextGeneration;
    p.ring.resize(static_cast<size_t>(capacity));
    for (int i = 0; i < capacity; ++i)
        p.ring[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
    p.ringHead = 0;
    p.ringCount = static_cast<size_t>(capacity);
    p.order.clear();
    p.order.reserve(static_cast<size_t>(capacity));
    p.capacity = capacity;
    p.liveCount = 0;
    p.initialised = true;
}

// Builds the pool at the default capacity on first use, so tweens work without an Init call. Init
// itself goes through P() to avoid building twice.
Pool& Ready() {
    Pool& p = P();
    if (!p.initialised) Build(p, Tween::kDefaultCapacity);
    return p;
}

TweenId MakeId(const Pool& p, uint32_t index, uint32_t generation) {
    return static_cast<TweenId>((generation << p.indexBits) | index);
}

// The slot of a live tween, or null for a stale or empty id.
Slot* Find(TweenId id) {
    if (id < 0) return nullptr;
    Pool& p = Ready();
    uint32_t index = static_cast<uint32_t>(id) & p.indexMask;
    // The mask can admit more indexes than there are slots: capacity 5 gives mask 7, and 5 to 7
    // have no slot behind them.
    if (index >= p.slots.size()) return nullptr;
    Slot& s = p.slots[index];
    if (!s.live || MakeId(p, index, s.generation) != id) return nullptr;
    return &s;
}

// Ends a tween: its id goes stale at once and the slot goes to the back of
// the free ring. A callback of the slot that is executing is safe: it was
// moved out of the slot for the call.
void Release(Pool& p, uint32_t index) {
    Slot& s = p.slots[index];
    // Guards against putting the same slot into the ring twice, which would later hand it to two
    // tweens.
    if (!s.live) return;
    s.live = false;
    // Changing the generation is what makes existing copies of the id stale, even after the slot
    // is taken again.
    s.generation = (s.generation + 1) & p.generationMask;
    if (s.generation == 0) s.generation = 1;
    --p.liveCount;
    s.curve = nullptr;
    s.onComplete = nullptr;
    s.onUpdate = nullptr;
    s.setFloat = nullptr;
    s.setVector = nullptr;
    s.setColor = nullptr;
    s.target.Reset();
    // Writes just past the last free entry, wrapping round: with 4 places, head 3 and count 2, the
    // index goes to place (3 + 2) % 4 = 1.
    p.ring[(p.ringHead + p.ringCount) % p.ring.size()] = index;
    ++p.ringCount;
}

// Does no range check on the index, so it is meant for ids taken from the current pool, as in
// Update and Compact. Ids from callers go through Find.
bool Alive(const Pool& p, uint32_t index, TweenId id) {
    const Slot& s = p.slots[index];
    return s.live && MakeId(p, index, s.generation) == id;
}

// Drops ids of ended tweens from the start order (outside a pass).
void Compact(Pool& p) {
    std::erase_if(p.order, [&](TweenId id) {
        return !Alive(p, static_cast<uint32_t>(id) & p.indexMask, id);
    });
}

// The slot pointer is for filling in the new tween right after Acquire; it is null when nothing
// was started, so callers test it first.
struct Started {
    Slot* slot;
    TweenRef ref;
};

// Takes the oldest free slot and records the new id at the end of the start order. When none is
// free it logs an error and returns a null slot; that test also keeps a pool of capacity 0 away
// from the modulo by the ring size.
Started Acquire(Kind kind, GameObject* target, float duration) {
    Pool& p = Ready();
    // Without an update pass (no engine attached) ended ids would pile up.
    if (!p.updating && p.order.size() > 2 * p.slots.size() + 16) Compact(p);
    if (p.ringCount == 0) {
        Log::Error(fmt::format("Tween: all {} tweens are in use; the new tween was not started",
                               p.capacity));
        return {nullptr, TweenRef()};
    }
    uint32_t index = p.ring[p.ringHead];
    p.ringHead = (p.ringHead + 1) % p.ring.size();
    --p.ringCount;
    Slot& s = p.slots[index];
    uint32_t generation = s.generation;
    // Wipes what the previous tween left, then restores the generation, which already moved on in
    // Release.
    s = Slot{};
    s.generation = generation;
    s.live = true;
    s.kind = kind;
    // Negative and NaN durations become 0, and Step treats 0 as finished at its first step after
    // the delay.
    s.duration = duration > 0 ? duration : 0;
    s.target = target;
    s.hasTarget = target != nullptr;
    ++p.liveCount;
    TweenId id = MakeId(p, index, generation);
    p.order.push_back(id);
    return {&s, TweenRef(id)};
}

// Placement tweens need an object. Step relies on this check when it reads the rotation of a
// RotateAround target without testing for null.
Started AcquirePlacement(Kind kind, GameObject* go, float duration, const char* what) {
    if (!go) {
        Log::Error(fmt::format("Tween: {} needs a scene object; the tween was not started", what));
        return {nullptr, TweenRef()};
    }
    return Acquire(kind, go, duration);
}

// Does not clamp t, so overshooting eases carry through: from 0 to 1 at t = 1.09 gives 1.09. A
// setter must cope with components outside its end values.
Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Called when the delay ends rather than when the tween is created, so a delayed tween starts from
// where the object is by then. Color, Float and Vector fall through to default because their start
// values came with the call.
void TakeStartValue(Slot& s, GameObject& go) {
    Transform& t = go.transform();
    switch (s.kind) {
        case Kind::Move:
            s.from = t.position();
            break;
        case Kind::MoveLocal:
            s.from = t.localPosition();
            break;
        case Kind::Rotate:
            s.from = t.eulerAngles();
            break;
        case Kind::RotateLocal:
            s.from = t.localEulerAngles();
            break;
        case Kind::Scale:
            s.from = t.localScale();
            break;
        default:
            break;
    }
}

// A callback that throws ends its tween with a logged error; the frame goes on.
template <class Body>
bool Guarded(Body&& body) {
    // Reports failure through the return value and leaves ending the tween to the caller, since
    // Complete and Cancel have already released theirs.
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Tween callback failed: {}", e.what()));
    } catch (...) {
        Log::Error("Tween callback failed with an exception of unknown type");
    }
    return false;
}

// Runs one of the slot's callbacks, moved out of the slot for the call so
// that cancelling the tween (or restarting into the same slot) inside it
// cannot destroy the code that is running. False when the tween ended inside.
template <class Fn, class Body>
bool Call(Pool& p, uint32_t index, TweenId id, Fn Slot::*member, Body&& body) {
    Fn f = std::move(p.slots[index].*member);
    // A moved-from std::function is not guaranteed to be empty, and the test of home below depends
    // on it being empty unless the callback put something there.
    p.slots[index].*member = nullptr;
    bool ok = Guarded([&] { body(f); });
    // Checked before the failure case: if the callback cancelled its tween and then threw, the
    // slot may already belong to another tween and must not be released.
    if (!Alive(p, index, id)) return false;
    if (!ok) {
        Release(p, index);
        return false;
    }
    Fn& home = p.slots[index].*member;
    // If the callback replaced itself through a setter, the new function stays and the old one is
    // destroyed on return.
    if (!home) home = std::move(f);  // unless the callback set a new one
    return true;
}

// Applies progress k (already mirrored for a ping-pong return); false when
// the tween ended inside a callback.
bool Apply(Pool& p, uint32_t index, TweenId id, float k) {
    Slot* s = &p.slots[index];
    float e;
    if (s->curve) {
        // e is set inside the lambda; if the curve throws, Call returns false and e is not read.
        if (!Call(p, index, id, &Slot::curve, [&](auto& f) { e = f(k); })) return false;
        s = &p.slots[index];
    } else {
        e = EaseValue(s->ease, k);
    }
    Vec3 v = s->from + (s->to - s->from) * e;
    if (s->kind <= Kind::Scale) {
        // Looked up again although Step has already checked, because the curve is caller code and
        // could have destroyed the object since then.
        if (GameObject* go = s->target.Get()) {
            Transform& t = go->transform();
            switch (s->kind) {
                case Kind::Move:
                    t.SetPosition(v);
                    break;
                case Kind::MoveLocal:
                    t.SetLocalPosition(v);
                    break;
                case Kind::Rotate:
                    // The eased amount goes straight into slerp, so an amount above 1 turns past
                    // the end rotation and comes back.
                    t.SetRotation(glm::slerp(s->base, s->baseTo, e));
                    break;
                case Kind::RotateLocal:
                    t.SetLocalRotation(glm::slerp(s->base, s->baseTo, e));
                    break;
                case Kind::RotateAround: {
                    // A zero axis cannot be normalised without producing NaN, so the turn falls
                    // back to the z axis.
                    Vec3 axis = glm::length(s->to) > 0 ? glm::normalize(s->to) : Vec3(0, 0, 1);
                    // Turns from the stored start rotation instead of adding to the current one,
                    // so rounding does not build up over frames. With 90 degrees and e = 0.5 the
                    // object stands 45 degrees from base.
                    t.SetRotation(glm::angleAxis(s->from.x * e * kDeg2Rad, axis) * s->base);
                    break;
                }
                case Kind::Scale:
                    t.SetLocalScale(v);
                    break;
                default:
                    break;
            }
        }
    }
    switch (s->kind) {
        case Kind::Color:
            if (s->setColor) {
                Color c = LerpUnclamped(s->colorFrom, s->colorTo, e);
                if (!Call(p, index, id, &Slot::setColor, [&](auto& f) { f(c); })) return false;
            }
            break;
        case Kind::Float:
            if (s->setFloat && !Call(p, index, id, &Slot::setFloat, [&](auto& f) { f(v.x); }))
                return false;
            break;
        case Kind::Vector:
            if (s->setVector && !Call(p, index, id, &Slot::setVector, [&](auto& f) { f(v); }))
                return false;
            break;
        default:
            break;
    }
    s = &p.slots[index];
    // Runs after the new value was applied, so the callback sees the object in its new state. It
    // receives the eased amount, not the raw progress.
    if (s->onUpdate && !Call(p, index, id, &Slot::onUpdate, [&](auto& f) { f(e); })) return false;
    return true;
}

// Releases the tween before running the callback: the id is already stale and the slot free, so
// the callback can start a follow-up tween even when the pool was full.
void Complete(Pool& p, uint32_t index) {
    std::function<void()> done = std::move(p.slots[index].onComplete);
    Release(p, index);
    if (done) Guarded(done);
}

// Moves one tween forward by one frame. It finishes at most one pass per call, so an endless loop
// of zero duration cannot hang the frame.
void Step(Pool& p, uint32_t index, TweenId id, float scaledDt, float unscaledDt) {
    Slot* s = &p.slots[index];
    // hasTarget separates a tween whose object was destroyed from one started without an object,
    // which goes on running. The completion callback is dropped here.
    if (s->hasTarget && !s->target.Get()) {  // its object is gone: end quietly
        Release(p, index);
        return;
    }
    float dt = s->unscaled ? unscaledDt : scaledDt;
    if (!s->begun) {
        s->delay -= dt;
        if (s->delay > 0) return;
        // With 0.1 s of delay left and a frame of 0.25 s, delay falls to -0.15 and the tween
        // starts with 0.15 s already played. Without a delay the whole frame counts.
        dt = -s->delay;  // what is left of this frame goes to the tween itself
        s->delay = 0;
        s->begun = true;
        if (!s->hasFrom && s->hasTarget) TakeStartValue(*s, *s->target.Get());
        if (s->kind == Kind::RotateAround) s->base = s->target.Get()->transform().rotation();
        // Rotations turn along the shortest arc between the two
        // orientations: Euler angles read back from a transform are only
        // one of several spellings of it (-10 reads as 350), and stepping
        // them one by one could swing a camera over the top.
        if (s->kind == Kind::Rotate || s->kind == Kind::RotateLocal) {
            // A start set by the caller exists only as Euler angles and is converted; otherwise
            // the rotation is read directly as a quaternion.
            if (s->hasFrom || !s->hasTarget)
                s->base = EulerToQuat(s->from);
            else if (s->kind == Kind::Rotate)
                s->base = s->target.Get()->transform().rotation();
            else
                s->base = s->target.Get()->transform().localRotation();
            s->baseTo = EulerToQuat(s->to);
        }
    }
    s->elapsed += dt;
    bool endOfPass = s->elapsed >= s->duration;
    // Capped at 1 so that a long frame still shows the exact end of the pass. The zero-duration
    // case avoids dividing by 0.
    float t = s->duration > 0 ? std::min(s->elapsed / s->duration, 1.f) : 1.f;
    // Stops here if a callback ended the tween, as the slot may already hold a different one.
    if (!Apply(p, index, id, s->backwards ? 1 - t : t)) return;
    if (!endOfPass) return;
    s = &p.slots[index];
    switch (s->loop) {
        case Loop::Once:
            Complete(p, index);
            return;
        case Loop::PingPong:
            // Keeps the overshoot so that loops hold their rhythm: a 1 s pass that reaches 1.25 s
            // starts the next one at 0.25 s.
            s->elapsed -= s->duration;
            if (!s->backwards) {
                s->backwards = true;
                return;
            }
            s->backwards = false;
            break;
        case Loop::Restart:
            s->elapsed -= s->duration;
            break;
    }
    // A ping-pong gets here only after its return half. With loops = 3 the third round brings
    // loopsDone to 3 and completes the tween; endless tweens skip the counter, so it cannot
    // overflow.
    if (s->loops >= 0 && ++s->loopsDone >= s->loops) Complete(p, index);
}

void Update() {
    Pool& p = Ready();
    if (p.order.empty()) return;
    const float scaledDt = Time::deltaTime();
    const float unscaledDt = Time::unscaledDeltaTime();
    p.updating = true;
    // Tweens started by callbacks are appended and wait for the next pass.
    const size_t n = p.order.size();
    // Walks by index up to the count taken at the start, because a callback that starts a tween
    // appends to order and may reallocate it.
    for (size_t i = 0; i < n; ++i) {
        TweenId id = p.order[i];
        uint32_t index = static_cast<uint32_t>(id) & p.indexMask;
        // A tween cancelled by an earlier callback in this pass is still listed and is skipped
        // here.
        if (Alive(p, index, id)) Step(p, index, id, scaledDt, unscaledDt);
    }
    // Must be cleared before the pending Init, which would otherwise put itself off again.
    p.updating = false;
    Compact(p);
    if (p.pendingCapacity >= 0) {
        // Asked for from a callback: tweens started after that call in the
        // same pass are dropped with the old pool.
        int c = p.pendingCapacity;
        p.pendingCapacity = -1;
        Tween::Init(c);
    }
}

}  // namespace

// ---- TweenRef -------------------------------------------------------------------

TweenRef& TweenRef::SetDelay(float seconds) {
    // Has no effect once the tween has begun. Negative and NaN delays count as 0.
    if (Slot* s = Find(id_); s && !s->begun) s->delay = seconds > 0 ? seconds : 0;
    return *this;
}

TweenRef& TweenRef::SetEase(Ease ease) {
    if (Slot* s = Find(id_)) {
        s->ease = ease;
        // Apply prefers a custom curve over the named ease, so the curve has to go for the new
        // ease to show.
        s->curve = nullptr;
    }
    return *this;
}

TweenRef& TweenRef::SetEase(std::function<float(float)> curve) {
    if (Slot* s = Find(id_)) s->curve = std::move(curve);
    return *this;
}

// A negative count loops without end, and 0 is raised to 1. Because a round is out and back, count
// 2 with a duration of 1 s takes 4 s.
TweenRef& TweenRef::SetLoopPingPong(int count) {
    if (Slot* s = Find(id_)) {
        s->loop = Loop::PingPong;
        s->loops = count < 0 ? -1 : std::max(count, 1);
    }
    return *this;
}

// count is the total number of plays, not of repeats: 3 plays the tween three times.
TweenRef& TweenRef::SetLoopCount(int count) {
    if (Slot* s = Find(id_)) {
        s->loop = Loop::Restart;
        s->loops = count < 0 ? -1 : std::max(count, 1);
    }
    return *this;
}

TweenRef& TweenRef::SetIgnoreTimeScale(bool unscaled) {
    if (Slot* s = Find(id_)) s->unscaled = unscaled;
    return *this;
}

TweenRef& TweenRef::SetOnComplete(std::function<void()> f) {
    if (Slot* s = Find(id_)) s->onComplete = std::move(f);
    return *this;
}

TweenRef& TweenRef::SetOnUpdate(std::function<void(float)> f) {
    if (Slot* s = Find(id_)) s->onUpdate = std::move(f);
    return *this;
}

// Move, scale, float and vector tweens read this value at each step. Rotate tweens turn it into a
// quaternion when they begin, so a later call does not alter a rotation under way.
TweenRef& TweenRef::SetFrom(const Vec3& from) {
    if (Slot* s = Find(id_)) {
        switch (s->kind) {
            case Kind::RotateAround:
            case Kind::Color:
            case Kind::Call:
                break;  // no start value to replace
            default:
                s->from = from;
                s->hasFrom = true;
        }
    }
    return *this;
}

// ---- Tween ----------------------------------------------------------------------

void Tween::Init(int capacity) {
    if (capacity < 0 || capacity > kMaxCapacity) {
        int clamped = std::clamp(capacity, 0, kMaxCapacity);
        Log::Error(fmt::format("Tween: capacity {} is out of range; using {}", capacity, clamped));
        capacity = clamped;
    }
    Pool& p = P();
    // Nothing is rebuilt until Update finishes its pass; if callbacks ask several times in one
    // pass, the last capacity wins.
    if (p.updating) {
        // The pool cannot move while a callback runs from it: empty it now,
        // resize it once the pass is over.
        CancelAll();
        p.pendingCapacity = capacity;
        return;
    }
    Build(p, capacity);
}

int Tween::capacity() {
    return Ready().capacity;
}
int Tween::activeCount() {
    return Ready().liveCount;
}

TweenRef Tween::Move(GameObject* go, const Vec3& to, float time) {
    auto [s, ref] = AcquirePlacement(Kind::Move, go, time, "Move");
    if (s) s->to = to;
    return ref;
}

TweenRef Tween::MoveLocal(GameObject* go, const Vec3& to, float time) {
    auto [s, ref] = AcquirePlacement(Kind::MoveLocal, go, time, "MoveLocal");
    if (s) s->to = to;
    return ref;
}

TweenRef Tween::Rotate(GameObject* go, const Vec3& toEuler, float time) {
    auto [s, ref] = AcquirePlacement(Kind::Rotate, go, time, "Rotate");
    if (s) s->to = toEuler;
    return ref;
}

TweenRef Tween::RotateLocal(GameObject* go, const Vec3& toEuler, float time) {
    auto [s, ref] = AcquirePlacement(Kind::RotateLocal, go, time, "RotateLocal");
    if (s) s->to = toEuler;
    return ref;
}

TweenRef Tween::RotateAround(GameObject* go, const Vec3& axis, float degrees, float time) {
    auto [s, ref] = AcquirePlacement(Kind::RotateAround, go, time, "RotateAround");
    if (s) {
        // The turn is eased from 0 to `degrees`; `to` keeps the axis.
        s->from = Vec3(degrees, 0, 0);
        s->to = axis;
    }
    return ref;
}

TweenRef Tween::Scale(GameObject* go, const Vec3& to, float time) {
    auto [s, ref] = AcquirePlacement(Kind::Scale, go, time, "Scale");
    if (s) s->to = to;
    return ref;
}

// owner may be null; the tween is then not tied to an object and runs until it completes or is
// cancelled. The same holds for Value, Alpha and DelayedCall.
TweenRef Tween::ColorTo(GameObject* owner, const Color& from, const Color& to, float time,
                        std::function<void(const Color&)> set) {
    auto [s, ref] = Acquire(Kind::Color, owner, time);
    if (s) {
        s->colorFrom = from;
        s->colorTo = to;
        s->setColor = std::move(set);
    }
    return ref;
}

TweenRef Tween::Alpha(GameObject* owner, float from, float to, float time,
                      std::function<void(float)> set) {
    return Value(owner, from, to, time, std::move(set));
}

TweenRef Tween::Value(GameObject* owner, float from, float to, float time,
                      std::function<void(float)> set) {
    auto [s, ref] = Acquire(Kind::Float, owner, time);
    if (s) {
        s->from = Vec3(from, 0, 0);
        s->to = Vec3(to, 0, 0);
        s->setFloat = std::move(set);
    }
    return ref;
}

TweenRef Tween::Value(GameObject* owner, const Vec3& from, const Vec3& to, float time,
                      std::function<void(const Vec3&)> set) {
    auto [s, ref] = Acquire(Kind::Vector, owner, time);
    if (s) {
        s->from = from;
        s->to = to;
        s->setVector = std::move(set);
    }
    return ref;
}

// The wait is the duration of a tween that changes nothing, and f is its completion callback. A
// delay of 0 therefore runs f in a later update pass, not inside this call, and SetOnComplete on
// the returned reference replaces f.
TweenRef Tween::DelayedCall(GameObject* owner, float delay, std::function<void()> f) {
    auto [s, ref] = Acquire(Kind::Call, owner, delay);
    if (s) s->onComplete = std::move(f);
    return ref;
}

void Tween::Cancel(TweenId id, bool callOnComplete) {
    if (!Find(id)) return;
    Pool& p = P();
    uint32_t index = static_cast<uint32_t>(id) & p.indexMask;
    std::function<void()> done;
    // Taken out before Release, which clears the slot's callbacks.
    if (callOnComplete) done = std::move(p.slots[index].onComplete);
    Release(p, index);
    if (done) Guarded(done);
}

// Ends the tweens bound to the object, including colour and value tweens that merely name it as
// owner. Completion callbacks are collected first, since one that starts a tween would append to
// order during the loop.
void Tween::Cancel(GameObject* go, bool callOnComplete) {
    if (!go) return;
    Pool& p = Ready();
    ObjectId target = go->Id();
    std::vector<std::function<void()>> done;
    for (TweenId id : p.order) {
        Slot* s = Find(id);
        if (!s || !s->hasTarget || s->target.Id() != target) continue;
        if (callOnComplete && s->onComplete) done.push_back(std::move(s->onComplete));
        Release(p, static_cast<uint32_t>(id) & p.indexMask);
    }
    // Run after every matching tween stopped, so a callback may start new ones.
    for (auto& f : done)
        Guarded(f);
}

// Ends the tweens without running their completion callbacks.
void Tween::CancelAll() {
    Pool& p = Ready();
    for (TweenId id : p.order)
        if (Find(id)) Release(p, static_cast<uint32_t>(id) & p.indexMask);
    // During a pass Update is still indexing order up to its starting count, so the stale ids stay
    // until its Compact.
    if (!p.updating) p.order.clear();
}

bool Tween::IsTweening(TweenId id) {
    return Find(id) != nullptr;
}

// Searches the start order, so the cost grows with the number of listed tweens. A tween still
// waiting out its delay counts too.
bool Tween::IsTweening(GameObject* go) {
    if (!go) return false;
    Pool& p = Ready();
    ObjectId target = go->Id();
    for (TweenId id : p.order)
        if (Slot* s = Find(id); s && s->hasTarget && s->target.Id() == target) return true;
    return false;
}

void Tween::Attach(Engine& engine) {
    Pool& p = Ready();
    // Tweens started before the attach are dropped, so set up new ones afterwards.
    CancelAll();
    // A hook left in an earlier engine stays there but does nothing.
    int serial = ++p.attachSerial;
    // The hook captures its serial by value. After attaching to a second engine the first hook
    // holds 1 while the pool says 2, so only the newer hook updates and tweens do not advance
    // twice when both engines run.
    engine.AddHook(Phase::Tweens, [serial] {
        if (P().attachSerial == serial) Update();
    });
}

}  // namespace platform
