/*
 * Runs one charge from launch to removal. Awake places it relative to the camera and remembers the
 * stage it is aimed at; Update then moves it until it arrives and afterwards only blinks the lamp,
 * with isMove and isBlink choosing the phase. Arrival schedules Explode, which completes the stage
 * if it is still the current one. The level-complete screen is checked ahead of both phases, so it
 * can end the charge in flight or while blinking.
 */
#include "meta/BoosterC4.h"

#include <algorithm>

#include "feedback/GameFeedback.h"
#include "foundation/Settings.h"
#include "level/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "ui/UIManager.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Boosters::BoosterC4)

namespace Gameplay::Boosters {

using Game::Level;
using Game::LevelLayer;
using Game::LevelManager;
using platform::GameObject;
using platform::Vec3;

void BoosterC4::Awake() {
    LevelManager* lm = LevelManager::instance.Get();
    Level* level = lm ? lm->GetCurLevel() : nullptr;
    LevelLayer* stage = level ? level->CurrentLayer() : nullptr;
    platform::Transform& t = transform();
    if (platform::Camera* cam = platform::Camera::main()) {
        const Settings* s = Settings::Instance.Get();
        const Vec3 offset = s ? s->boosterStartPositionOffset : Vec3(0, -1, 0);
        t.SetPosition(cam->transform().position() + offset);
    }
    t.SetEulerAngles(Vec3(kTiltDegrees, 0, 0));
    // Multiplies the scale the charge came with, so a c4scale of 2 doubles its size instead of
    // setting it to 2.
    if (stage) t.SetLocalScale(t.localScale() * stage->c4scale);
    GameObject* point = stage ? stage->c4position.Get() : nullptr;
    if (!point) {
        platform::Log::Error("Not target C4");
        platform::Engine::Get().Destroy(&gameObject());
        isMove = false;
        return;
    }
    target = point;
    level_ = level;
    // The activator and the index are kept together so that Explode can tell this stage from
    // whichever one is current by then.
    stage_ = stage->CheckDone;
    stageIndex_ = stage->index;
}

bool BoosterC4::LevelCompleteShown() const {
    const GUI::UIManager* ui = GUI::UIManager::Instance.Get();
    const GameObject* screen = ui ? ui->LevelCompleteUI.Get() : nullptr;
    return screen && screen->activeInHierarchy();
}

void BoosterC4::Update() {
    GameObject& go = gameObject();
    if (go.IsDestroying()) return;
    if (LevelCompleteShown()) {
        // Drops the explosion scheduled on this object, so it can't go off behind the end screen.
        platform::Tween::Cancel(&go);
        platform::Engine::Get().Destroy(&go);
        return;
    }
    const float dt = platform::Time::deltaTime();
    if (isMove) {
        GameObject* point = target.Get();
        if (!point) {
            // The stage's objects went with their level: nothing to blow.
            platform::Engine::Get().Destroy(&go);
            return;
        }
        const Vec3 to = point->transform().position();
        const Vec3 at = transform().position();
        const float dist = glm::length(to - at);
        const float step = speed * dt;
        // The last step is cut to the remaining distance so the charge doesn't overshoot: at speed
        // 2 and a 0.02 s frame the step is 0.04, so from 0.03 away it lands on the point. A
        // distance of zero takes the same branch and never reaches the division.
        transform().SetPosition(dist <= step ? to : at + (to - at) / dist * step);
        if (glm::length(to - transform().position()) < kArriveDistance) {
            isMove = false;
            ToggleLamp();
            isBlink = true;
            curTimeBlink = timeSpeedBlink;
            // The delayed call holds a Ref, not a bare pointer, so it does nothing if the charge
            // is gone when the time is up.
            platform::Ref<BoosterC4> self(this);
            platform::Tween::DelayedCall(&go, timeBlink, [self] {
                if (BoosterC4* c = self.Get()) c->Explode();
            });
        }
        return;
    }
    if (isBlink) {
        curTimeBlink -= dt;
        if (curTimeBlink <= 0) {
            ToggleLamp();
            // With the defaults the gaps run 0.4, 0.36, 0.32 and so on down to the floor of 0.04.
            // Without the floor they would reach zero and the lamp would toggle every frame.
            timeSpeedBlink = std::max(kShortestBlink, timeSpeedBlink - timeAccelBlink);
            curTimeBlink = timeSpeedBlink;
        }
    }
}

void BoosterC4::ToggleLamp() {
    isShowLamp = !isShowLamp;
    if (GameObject* l = lamp.Get()) l->SetActive(isShowLamp);
    // Beeps only when the lamp lights. It starts lit, so the toggle on arrival is silent and the
    // first beep comes one gap later.
    if (isShowLamp) GameFeedback::C4Beep();
}

void BoosterC4::Explode() {
    if (exploded_) return;
    exploded_ = true;
    // Otherwise Update would keep beeping and switch the lamp back on during the wait before
    // removal.
    isBlink = false;
    GameObject& go = gameObject();
    // Hidden, not switched off: the charge still watches for the end screen
    // until it is removed.
    for (platform::Transform* child : transform().children())
        child->gameObject().SetActive(false);
    if (GameObject* fx = explosionEffect.Get()) {
        GameObject* copy = platform::Engine::Get().Instantiate(*fx);
        // The effect gets the identity rotation, so it doesn't inherit the charge's tilt.
        copy->transform().SetPositionAndRotation(transform().position(),
                                                 platform::Quat(1, 0, 0, 0));
        copy->SetActive(true);
    }
    GameFeedback::C4Explosion();
    // Only the stage the charge was aimed at opens: one finished meanwhile
    // (or a level left behind) must not hand its charge to the next stage.
    LevelManager* lm = LevelManager::instance.Get();
    Level* level = level_.Get();
    const LevelLayer* stage = level ? level->CurrentLayer() : nullptr;
    if (lm && level && lm->GetCurLevel() == level && stage && stage->index == stageIndex_ &&
        stage->CheckDone.Get() == stage_.Get()) {
        lm->LayerDone();
    } else {
        platform::Log::Info("C4: its stage is already done");
    }
    platform::Engine::Get().Destroy(&go, timeAfterExplosion);
}

}  // namespace Gameplay::Boosters
