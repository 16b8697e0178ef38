// Traps: the bot keeps the tool holder (it carries the alarm detector) out of
// laser beams, fences and the beams of a rotating cross, foreseeing where
// sliding and turning beams will be in the next moments. It sees the traps
// as a player sees them on screen: where each beam is and how it moves.
#include <cmath>

#include "app/autoplay/BotState.h"
#include "platform/physics/CapsuleCollider.h"

namespace app {

using Gameplay::Traps::ElectroAlarm;
using Gameplay::Traps::LaserAlarm;
using Gameplay::Traps::RotatingBeamTrap;

namespace {

// Distance from the square of half size `half` round p to the segment a-b:
// the distance to the box is convex along the segment, so a ternary search
// finds its least value.
float SegmentDistance(Vec2 p, float half, Vec2 a, Vec2 b) {
    // The clamp at zero gives a point inside the square the distance 0 and measures one outside
    // from the nearest edge or corner. With half 0.2, a point offset by (0.5, 0.1) gives (0.3, 0),
    // so 0.3.
    auto boxDist = [&](float t) {
        const Vec2 q = a + t * (b - a);
        const Vec2 d = glm::max(glm::abs(q - p) - Vec2(half), Vec2(0));
        return glm::length(d);
    };
    float lo = 0, hi = 1;
    // Each pass keeps two thirds of the range, so 40 of them leave about 1e-7 of the segment. On a
    // tie the lower third goes, which is harmless: two equal values on a convex curve either
    // straddle the minimum or both lie on it.
    for (int i = 0; i < 40; ++i) {
        const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (boxDist(m1) < boxDist(m2))
            hi = m2;
        else
            lo = m1;
    }
    return boxDist((lo + hi) * 0.5f);
}

// Positive degrees turn counter-clockwise with y up: (1, 0) about the origin by 90 becomes (0, 1).
Vec2 RotateAbout(Vec2 p, Vec2 pivot, float degrees) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    const Vec2 d = p - pivot;
    return pivot + Vec2(c * d.x - s * d.y, s * d.x + c * d.y);
}

}  // namespace

// The old lists go first, so a null scope leaves the bot with no traps rather than those of the
// previous scope. The references are tested again at each use, since a trap may go after this
// lookup.
void AutoplayBot::State::LookUpTraps(GameObject* scope) {
    lasers.clear();
    fences.clear();
    crosses.clear();
    if (!scope) return;
    for (LaserAlarm* l : FindBelow<LaserAlarm>(scope))
        lasers.emplace_back(l);
    for (ElectroAlarm* f : FindBelow<ElectroAlarm>(scope))
        fences.emplace_back(f);
    for (RotatingBeamTrap* c : FindBelow<RotatingBeamTrap>(scope))
        crosses.emplace_back(c);
}

// Fences are tested where they stand now, lasers and crosses at seven moments from now to the
// horizon. A horizon of 0 tests the present alone. With staticOnly, sliding lasers and turning
// crosses are left out, for SweptAtAll to judge over their whole movement.
bool AutoplayBot::State::Unsafe(Vec2 p, double horizon, bool staticOnly) const {
    GameObject* holder = Holder();
    const float scale = holder ? holder->transform().localScale().x : 1.f;
    // The detector is a 0.4 x 0.4 box at the holder, with a little room for
    // a frame of lag.
    const float half = 0.2f * scale;
    const float reach = half + 0.06f;
    const int steps = horizon > 0 ? 6 : 0;
    for (const auto& ref : fences) {
        const ElectroAlarm* f = ref.Get();
        if (!f || !Alive(&f->gameObject())) continue;
        auto* c = f->gameObject().GetComponent<platform::Collider>();
        if (!c || !c->enabled()) continue;
        const platform::Bounds b = c->bounds();
        // Two boxes overlap when their centres are closer than the sum of their half sizes on both
        // axes; depth plays no part.
        if (std::abs(p.x - b.center.x) < b.extents.x + reach &&
            std::abs(p.y - b.center.y) < b.extents.y + reach)
            return true;
    }
    for (const auto& ref : lasers) {
        const LaserAlarm* l = ref.Get();
        if (!l || !Alive(&l->gameObject()) || l->isDeactivate) continue;
        if (staticOnly && l->IsSliding()) continue;
        const Vec3 fwd = l->transform().forward();
        // A beam pointing almost straight along z has no direction on screen, and normalizing it
        // would divide by nearly zero. With a zero direction the segment shrinks to a single
        // point.
        const Vec2 dir = glm::length(Vec2(fwd)) > 1e-3f ? glm::normalize(Vec2(fwd)) : Vec2(0);
        for (int i = 0; i <= steps; ++i) {
            // A horizon of 0.6 gives the moments 0, 0.1 and so on to 0.6. With no steps the test
            // avoids a division by zero.
            const double t = steps ? horizon * i / steps : 0;
            const Vec3 at = l->PredictPosition(t);
            const Vec2 a(at);
            if (SegmentDistance(p, half, a, a + dir * LaserAlarm::kBeamLength) < 0.06f + 0.03f)
                return true;
        }
    }
    for (const auto& ref : crosses) {
        const RotatingBeamTrap* r = ref.Get();
        if (!r || !Alive(&r->gameObject()) || !r->IsLive()) continue;
        if (staticOnly && r->AngularSpeed() != 0) continue;
        const Vec2 pivot(r->transform().position());
        for (const auto& beamRef : r->MyBeams) {
            const GameObject* beam = beamRef.Get();
            if (!Alive(beam)) continue;
            const auto* cap = beam->GetComponent<platform::CapsuleCollider>();
            if (!cap || !cap->enabled()) continue;
            const platform::Bounds b = cap->bounds();
            // The beam's axis in the world, from its collider.
            const Vec3 axis = beam->transform().rotation() * Vec3(1, 0, 0);
            const float half = std::max(0.f, cap->height() * 0.5f - cap->radius());
            const Vec2 a0 = Vec2(b.center) - Vec2(axis) * half;
            const Vec2 b0 = Vec2(b.center) + Vec2(axis) * half;
            for (int i = 0; i <= steps; ++i) {
                // The cross is foreseen by turning the beam's present ends about the pivot, so the
                // trap itself is not moved: 90 degrees a second looks 45 degrees ahead at half a
                // second.
                const float deg =
                    static_cast<float>(r->AngularSpeed() * (steps ? horizon * i / steps : 0));
                if (SegmentDistance(p, half, RotateAbout(a0, pivot, deg),
                                    RotateAbout(b0, pivot, deg)) < 0.06f + cap->radius())
                    return true;
            }
        }
    }
    return false;
}

// Tells whether a trap passes over p at any time in its movement, not just soon. Standing traps
// are left to Unsafe; the loops below take the sliding lasers and turning crosses it was told to
// skip.
bool AutoplayBot::State::SweptAtAll(Vec2 p) const {
    GameObject* holder = Holder();
    const float half = 0.2f * (holder ? holder->transform().localScale().x : 1.f);
    if (Unsafe(p, 0, true)) return true;
    for (const auto& ref : lasers) {
        const LaserAlarm* l = ref.Get();
        if (!l || !Alive(&l->gameObject()) || l->isDeactivate || !l->IsSliding()) continue;
        const Vec3 fwd = l->transform().forward();
        const Vec2 dir = glm::length(Vec2(fwd)) > 1e-3f ? glm::normalize(Vec2(fwd)) : Vec2(0);
        // A ping-pong slide goes there and back, so its cycle is twice animTime. With animTime 2
        // that is 4 seconds, sampled every 0.125.
        const double cycle = l->animTime * (l->pindPong ? 2 : 1);
        for (int i = 0; i <= 32; ++i) {
            const Vec2 a(l->PredictPosition(cycle * i / 32));
            if (SegmentDistance(p, half, a, a + dir * LaserAlarm::kBeamLength) < 0.09f) return true;
        }
    }
    for (const auto& ref : crosses) {
        const RotatingBeamTrap* r = ref.Get();
        if (!r || !Alive(&r->gameObject()) || !r->IsLive() || r->AngularSpeed() == 0) continue;
        // A turning cross sweeps the ring between its beams' inner and outer ends.
        const Vec2 pivot(r->transform().position());
        // A cross without capsules leaves outer at 0, and the test below then skips it.
        float inner = std::numeric_limits<float>::max(), outer = 0;
        for (const auto& beamRef : r->MyBeams) {
            const GameObject* beam = beamRef.Get();
            const auto* cap = beam ? beam->GetComponent<platform::CapsuleCollider>() : nullptr;
            if (!cap) continue;
            // The beam is taken to lie along the radius: a centre 1 away and a height of 1.2 sweep
            // from 0.4 to 1.6. A negative inner end means the beam crosses the pivot, and the
            // whole disc counts.
            const float c = glm::length(Vec2(cap->bounds().center) - pivot);
            inner = std::min(inner, c - cap->height() * 0.5f);
            outer = std::max(outer, c + cap->height() * 0.5f);
        }
        const float d = glm::length(p - pivot);
        // 1.42 is just over the square root of 2, the reach of the square's corner. With half 0.2
        // the ring grows by 0.344 on both sides.
        if (outer > 0 && d > inner - half * 1.42f - 0.06f && d < outer + half * 1.42f + 0.06f)
            return true;
    }
    return false;
}

// True means this call has handled the finger, by pressing, waiting or dragging; false means there
// is no danger or no way out was found.
bool AutoplayBot::State::AvoidTraps() {
    if (!HasTraps()) return false;
    GameObject* holder = Holder();
    auto* control = Control();
    if (!holder || !control || !Cam()) return false;
    const Vec3 h = holder->transform().position();
    if (!Unsafe(Vec2(h), kTrapHorizon)) return false;
    // The nearest safe place within reach of the clamp.
    Vec3 best = h;
    bool found = false;
    // Rings are tried from the nearest out, in 16 directions 22.5 degrees apart, and the search
    // stops at the first ring with a safe place.
    for (float dist : {0.15f, 0.3f, 0.5f, 0.8f}) {
        float bestScore = std::numeric_limits<float>::max();
        for (int k = 0; k < 16; ++k) {
            const float a = static_cast<float>(k) * 3.14159265f / 8.f;
            Vec3 c = Reachable(h + Vec3(std::cos(a) * dist, std::sin(a) * dist, 0), Tools::Grinder,
                               nullptr);
            // The place must stay safe for longer than the horizon that raised the alarm, or the
            // bot could arrive and have to flee again at once.
            if (Unsafe(Vec2(c), kTrapHorizon * 1.5)) continue;
            // Reachable may return another point than the one asked for, so the distance is taken
            // to its result; a point within 0.02 of the holder would be no escape.
            const float score = glm::length(Vec2(c) - Vec2(h));
            if (score < bestScore && score > 0.02f) {
                bestScore = score;
                best = c;
                found = true;
            }
        }
        if (found) break;
    }
    if (!found) return false;
    if (!down) {
        Vec2 p = glm::clamp(ScreenOf(h), Vec2(4), ScreenSize() - Vec2(4));
        Press(p);
        return true;
    }
    if (frame() < downFrame + 2) return true;
    const Vec2 d = Vec2(best) - Vec2(h);
    const float len = glm::length(d);
    // The holder is led at 4 units a second at most, about 0.067 a frame at 60 frames a second.
    // The floor on the frame time keeps the step above zero.
    const float step = std::min(len, 4.f * std::max(1e-4f, platform::Time::deltaTime()));
    const Vec3 to = h + Vec3(d / std::max(len, 1e-6f) * step, 0);
    // The finger moves by the holder's screen offset, not to its place, so a grip away from the
    // holder's centre causes no jump.
    const Vec2 next = finger + (ScreenOf(to) - ScreenOf(h));
    if (OnScreen(next, 3.f)) Move(next);
    return true;
}

}  // namespace app
