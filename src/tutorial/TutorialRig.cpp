#include "tutorial/TutorialRig.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/Graphic.h"

namespace Gameplay::Tutorial {

using platform::GameObject;
using platform::Tween;
using platform::Vec3;

namespace {

void SetShown(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void SetAlpha(GameObject* go, float a) {
    if (!go) return;
    for (platform::ui::Graphic* g : go->GetComponents<platform::ui::Graphic>())
        g->color.a = a;
}

}  // namespace

bool TutorialRig::IsShowing() const {
    const GameObject* hand = Hand.Get();
    return isActive && !deactivated_ && hand && hand->activeInHierarchy();
}

void TutorialRig::Update() {
    // A press while the game stands still (an advertisement over the end
    // screen, the pause menu) is meant for what covers it: closing the
    // advertisement must not take away the hand the player has not seen yet.
    if (platform::Time::timeScale() < kFrozenTimeScale) return;
    if (EndsOnPress() && platform::Input::PointerDown()) DeActivate();
}

void TutorialRig::DeActivate() {
    Tween::Cancel(&gameObject());
    if (GameObject* c = TapCircle.Get()) Tween::Cancel(c);
    if (GameObject* h = Hand.Get()) Tween::Cancel(h);
    SetShown(TapCircle.Get(), false);
    SetShown(Hand.Get(), false);
    if (isActive) {
        deactivated_ = true;
        gameObject().SetActive(false);
    }
}

void TutorialRig::ShowHand() {
    platform::Log::Info(Type().name + " shows its hand");
    SetShown(TapCircle.Get(), true);
    SetShown(Hand.Get(), true);
}

void TutorialRig::TapPulse(std::function<void()> onFaded) {
    Tween::Scale(&gameObject(), Vec3(0.5f), 0.25f).SetLoopPingPong(1);
    GameObject* circle = TapCircle.Get();
    if (!circle) {
        // Without a ring the loop still goes on at the ring's pace.
        if (onFaded) Tween::DelayedCall(&gameObject(), 0.5f, std::move(onFaded));
        return;
    }
    circle->transform().SetLocalScale(Vec3(0));
    SetAlpha(circle, 1);
    Tween::Scale(circle, Vec3(2), 0.25f);
    platform::Ref<GameObject> ring = circle;
    auto fade = Tween::Alpha(circle, 1, 0, 0.5f, [ring](float a) { SetAlpha(ring.Get(), a); });
    if (onFaded) fade.SetOnComplete(std::move(onFaded));
}

platform::TweenRef TutorialRig::MoveTo(const Vec3& screen, float time) {
    return Tween::Move(&gameObject(), Vec3(screen.x, screen.y, RigPosition().z), time);
}

Vec3 TutorialRig::RigPosition() const {
    return transform().position();
}

void TutorialRig::SetRigPosition(const Vec3& screen) {
    transform().SetPosition(Vec3(screen.x, screen.y, RigPosition().z));
}

}  // namespace Gameplay::Tutorial
