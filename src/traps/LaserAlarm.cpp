/*
 * Slides an emitter along animOffset with a looping sequence until a detector enters its trigger,
 * then casts along the beam every frame to see what blocks it. Start records startPos, from which
 * the slide, OnEnable and PredictPosition all measure. Deactivate takes over from either state:
 * Update then only blinks the children and at last destroys the object.
 */
#include "traps/LaserAlarm.h"

#include "feedback/GameFeedback.h"

#include <cmath>

#include "foundation/Helper.h"
#include "foundation/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "traps/TrapRules.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Traps::LaserAlarm)

namespace Gameplay::Traps {

using platform::Vec2;
using platform::Vec3;

void LaserAlarm::Start() {
    mask = TrapRules::DetectorMask();
    startPos = transform().position();
    started_ = true;
    StartSlide();
}

// Until Start has run, startPos is not recorded, so an earlier enable leaves the slide to Start.
void LaserAlarm::OnEnable() {
    // A stage switched back on: the slide ended with the object and starts
    // again from the start.
    if (started_ && !isStop && !isDeactivate) {
        transform().SetPosition(startPos);
        StartSlide();
    }
}

// Adds the time ahead, counted in passes, to the current share; whole passes go to the count and
// the fraction is the place within the pass. With animTime 2, pass 0, share 0.5 and 1.5 s ahead
// the sum is 1.25: pass 1, share 0.25. With pindPong an odd pass runs backwards, so the share
// becomes 0.75.
Vec3 LaserAlarm::PredictPosition(double ahead) const {
    if (!IsSliding()) return transform().position();
    double share = passShare_ + (animTime > 0 ? ahead / animTime : 0);
    long long pass = pass_;
    const double whole = std::floor(share);
    pass += static_cast<long long>(whole);
    share -= whole;
    if (pindPong && pass % 2 == 1) share = 1 - share;
    const Vec2 d = animOffset * static_cast<float>(share);
    return Vec3(startPos.x + d.x, startPos.y + d.y, transform().position().z);
}

void LaserAlarm::StartSlide() {
    StopSlide();
    pass_ = 0;
    passShare_ = 0;
    slide_ = platform::Sequences::Start(this, Slide(Vec2(0), animOffset, animTime));
}

void LaserAlarm::StopSlide() {
    platform::Sequences::Stop(slide_);
    slide_ = platform::kNoSequence;
}

platform::Sequence LaserAlarm::Slide(Vec2 from, Vec2 to, float time) {
    for (;;) {
        co_await Common::RTHelper::Helper::Crt(time, [this, from, to](float f) {
            passShare_ = f;
            const Vec2 p = from + f * (to - from);
            // The slide owns only x and y; z is read afresh, so a change of depth made elsewhere
            // is kept.
            const Vec3 now = transform().position();
            transform().SetPosition(Vec3(startPos.x + p.x, startPos.y + p.y, now.z));
        });
        // Count, share and direction change with no wait between them, so PredictPosition cannot
        // see a new pass with the old share.
        ++pass_;
        passShare_ = 0;
        if (pindPong) std::swap(from, to);
        // A pass of zero length would never wait.
        if (time <= 0) co_await platform::NextFrame{};
    }
}

void LaserAlarm::OnTriggerEnter(platform::Collider& other) {
    if (isDeactivate || TrapRules::IsTutorial() || !TrapRules::IsDetector(other)) return;
    StopSlide();
    platform::Log::Info("Alarm!");
    GameFeedback::LaserAlarmTouched();
    TrapRules::Police();
    Explode();
    // Update shifts the emitter while the beam is blocked, so only the first touch may record
    // stopPos; a later entry would store a shifted position.
    if (!isStop) stopPos = transform().position();
    isStop = true;
}

void LaserAlarm::Explode() {
    platform::RaycastHit hit;
    if (!platform::Physics::SphereCast(transform().position(), 0.1f, transform().forward(), hit,
                                       200.f, mask))
        return;
    Settings* settings = Settings::Instance.Get();
    platform::GameObject* fx = settings ? settings->LaserHitFX.Get() : nullptr;
    if (!fx) return;
    platform::GameObject* copy =
        platform::Engine::Get().Instantiate(*fx, hit.point, platform::Quat(1, 0, 0, 0));
    if (copy) {
        copy->SetActive(true);
        platform::Engine::Get().Destroy(copy, 2.f);
    }
}

// Switches the children and leaves the object itself active, so that Update can go on counting
// down.
void LaserAlarm::ShowChildren(bool show) {
    for (platform::Transform* ch : transform().children())
        ch->gameObject().SetActive(show);
}

void LaserAlarm::Update() {
    const float dt = platform::Time::deltaTime();
    if (isDeactivate) {
        timeBlick -= dt;
        if (timeBlick <= 0) {
            platform::Engine::Get().Destroy(&gameObject());
            return;
        }
        curTimeblick -= dt;
        if (curTimeblick <= 0) {
            Settings* settings = Settings::Instance.Get();
            curTimeblick = settings ? settings->timeLaserBlick : 0.3f;
            stateBlick = !stateBlick;
            ShowChildren(stateBlick);
        }
        return;
    }
    if (!isStop) return;
    const Vec3 fwd = glm::normalize(transform().forward());
    platform::RaycastHit hit;
    if (platform::Physics::SphereCast(transform().position(), 0.1f, fwd, hit, 200.f, mask)) {
        const float d = glm::length(hit.point - stopPos);
        // Pulls the emitter back so that a beam of kBeamLength ends at the hit: a hit 4 units from
        // stopPos moves it back 6. Measuring from stopPos keeps the shift from adding up over
        // frames.
        transform().SetPosition(stopPos - (kBeamLength - d) * fwd);
        isBlock = true;
    } else {
        if (isBlock) transform().SetPosition(stopPos);
        isBlock = false;
    }
}

// Starts two countdowns for Update: timeBlick to the removal and curTimeblick to the next toggle.
// The children are hidden at once to match stateBlick, so the first toggle shows them. With the
// fallbacks of 2 and 0.3 s there are at most six toggles.
void LaserAlarm::Deactivate() {
    StopSlide();
    isDeactivate = true;
    Settings* settings = Settings::Instance.Get();
    timeBlick = settings ? settings->timeAllLaserBlick : 2.f;
    curTimeblick = settings ? settings->timeLaserBlick : 0.3f;
    stateBlick = false;
    ShowChildren(false);
}

void LaserAlarm::SetStageActive(bool on) {
    gameObject().SetActive(on);
}

}  // namespace Gameplay::Traps
