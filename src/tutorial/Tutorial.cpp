/*
 * Steers the guidance by polling: each frame Update compares the level and stage index with set
 * values and starts a pointing step or a booster tutorial. A booster tutorial needs a button
 * registered in boosters; StartBoosterTutorial highlights it and gives it an action that leads
 * back to HideTutorial. Update also calls HideTutorial when that button can no longer be pressed.
 * The isTutorial flag keeps two booster tutorials from running at once, and other code reads it
 * through the link entries that Awake sets.
 */
#include "tutorial/Tutorial.h"

#include <stdexcept>

#include "foundation/Store.h"
#include "level/Level.h"
#include "level/LevelFlowLinks.h"
#include "level/LevelManager.h"
#include "meta/BoosterLinks.h"
#include "tutorial/TutorialSteps.h"
#include "ui/UiLinks.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Tutorial::Tutorial)

namespace Gameplay::Tutorial {

using platform::GameObject;

namespace {

// Compares level first and layer only within the same level. With the default laser start of level
// 3, layer 1: (3, 0) is too early, (3, 1) and (4, 0) both pass.
bool AtOrPast(int level, int layer, int fromLevel, int fromLayer) {
    return level > fromLevel || (level == fromLevel && layer >= fromLayer);
}

// A button that is gone or hidden cannot be pressed: a tutorial on it would
// hold the game for good.
bool Pressable(const Boosters::UIBooster* b) {
    return b && b->gameObject().activeInHierarchy() && !b->gameObject().IsDestroying();
}

void Show(const platform::Ref<GameObject>& ref, bool shown) {
    if (GameObject* go = ref.Get()) go->SetActive(shown);
}

}  // namespace

int Tutorial::LevelIndex() {
    const Game::LevelManager* lm = Game::LevelManager::instance.Get();
    // The -1 matches no level that Update tests for and, with the default thresholds, keeps
    // AtOrPast false.
    return lm ? lm->GetLevelIndex() : -1;
}

int Tutorial::LayerIndex() {
    const Game::LevelManager* lm = Game::LevelManager::instance.Get();
    const Game::Level* level = lm ? lm->GetCurLevel() : nullptr;
    return level ? level->GetLayerIndex() : -1;
}

void Tutorial::Awake() {
    instance = this;
    isTimer = Common::Store::Get().GetInt("tutorial_timer", 0) == 1;
    Show(panelHide, false);
    SetLinks();
}

void Tutorial::OnDestroy() {
    // A later tutorial may have taken over instance in its Awake; only the current one may clear
    // it.
    if (instance.Get() == this) instance.Reset();
}

// The parts below reach the tutorial through their link entries; each entry
// asks whichever tutorial is current, so a scene without one answers as if
// none were running.
void Tutorial::SetLinks() {
    auto& flow = LevelFlowLinks::Get();
    flow.isTutorial = [] {
        const Tutorial* t = instance.Get();
        return t && t->IsTutorial();
    };
    flow.isTutorialTimer = [] {
        const Tutorial* t = instance.Get();
        return t && t->IsTutorialTimer();
    };
    flow.isActiveBooster = [](Boosters::BoosterType type) {
        const Tutorial* t = instance.Get();
        // Unlike the other entries this one answers true without a tutorial, so no booster is
        // locked in such a scene.
        return !t || t->IsActiveBooster(type);
    };
    auto& boosterLinks = Boosters::BoosterLinks::Get();
    boosterLinks.isActiveFirst = [] {
        const Tutorial* t = instance.Get();
        return t && t->IsActiveFirst();
    };
    boosterLinks.addBoosterButton = [](Boosters::UIBooster* b) {
        if (Tutorial* t = instance.Get()) t->AddBoosterButton(b);
    };
    auto& ui = GUI::UiLinks::Get();
    // Steps 3 and 5 need a screen point from the caller; step 7 finds its own target. Other
    // numbers are ignored, as is a step whose Instance is empty.
    ui.activateTutorialStep = [](int step, platform::Vec3 at) {
        switch (step) {
            case 3:
                if (auto* s = TutorialStep3::Instance.Get()) s->Activate(at);
                break;
            case 5:
                if (auto* s = TutorialStep5::Instance.Get()) s->Activate(at);
                break;
            case 7:
                if (auto* s = TutorialStep7::Instance.Get()) s->Activate();
                break;
            default:
                break;
        }
    };
    // Step 7 does not end on a pointer press as steps 3 and 5 do, so it has to be ended through
    // this entry.
    ui.deactivateTutorialStep = [](int step) {
        if (step == 7)
            if (auto* s = TutorialStep7::Instance.Get()) s->DeActivate();
    };
}

void Tutorial::AddBoosterButton(UIBooster* booster) {
    if (booster) boosters.emplace_back(booster);
}

bool Tutorial::IsActiveBooster(BoosterType type) const {
    const int level = LevelIndex(), layer = LayerIndex();
    switch (type) {
        case BoosterType::timer:
            return true;
        case BoosterType::laser:
            return AtOrPast(level, layer, LaserLevel, LaserLayer);
        case BoosterType::c4:
            return AtOrPast(level, layer, C4Level, C4Layer);
    }
    throw std::out_of_range("type");
}

bool Tutorial::IsActiveFirst() const {
    return AtOrPast(LevelIndex(), LayerIndex(), LaserLevel, LaserLayer);
}

Tutorial::UIBooster* Tutorial::FirstButton(BoosterType type) const {
    // Buttons are tried in the order they registered; destroyed or hidden ones are passed over.
    for (const auto& ref : boosters) {
        UIBooster* b = ref.Get();
        if (Pressable(b) && b->GetBoosterType() == type) return b;
    }
    return nullptr;
}

// Returns true once a button is highlighted, even when step is null: the tutorial then runs
// without a pointing hand. Nothing is changed before the button is found, so a failed call can
// simply be repeated.
bool Tutorial::StartBoosterTutorial(BoosterType type, TutorialRig* step, bool oneTarget) {
    UIBooster* button = FirstButton(type);
    if (!button) return false;
    isTutorial = true;
    Show(panelHide, true);
    highlighted_ = button;
    button->ShowTutorial(true);
    platform::Ref<Tutorial> self = this;
    button->SetTutorialAction([self] {
        if (Tutorial* t = self.Get()) t->HideTutorial();
    });
    runningStep_ = step;
    // The cast is unchecked: pass oneTarget as true only with a step derived from OneTargetStep,
    // as steps 2 and 4 are.
    if (oneTarget && step)
        static_cast<OneTargetStep*>(step)->Activate(button->transform().position());
    return true;
}

void Tutorial::Update() {
    const int level = LevelIndex(), layer = LayerIndex();
    const Game::LevelManager* lm = Game::LevelManager::instance.Get();
    const Game::Level* live = lm ? lm->GetCurLevel() : nullptr;
    // This condition can hold for many frames; Activate returns at once when the step is already
    // active, so repeating the call does no harm.
    if (level == 0 && live && live->IsRewardAvailable())
        if (auto* s = TutorialStep1::Instance.Get()) s->Activate();
    if (level == 6 && layer == 1)
        if (auto* s = TutorialStep6::Instance.Get()) s->Activate();

    // The highlighted button went away (a new level, a screen over it):
    // the tutorial ends rather than holding the game with nothing to press.
    if (isTutorial && !Pressable(highlighted_.Get())) HideTutorial();

    if (boosters.empty() || isTutorial) return;
    // The flag takes the result of the start, so a button that is not yet pressable is tried again
    // next frame, and a tutorial that did start is not started again.
    if (!isC4Tutorial && level == C4Level && layer == C4Layer)
        isC4Tutorial = StartBoosterTutorial(BoosterType::c4, TutorialStep4::Instance.Get(), true);
    // isTutorial is tested again because the C4 start just above may have set it in this same
    // frame.
    if (!isTutorial && !isLaserTutorial && level == LaserLevel && layer == LaserLayer)
        isLaserTutorial =
            StartBoosterTutorial(BoosterType::laser, TutorialStep2::Instance.Get(), true);
}

void Tutorial::StartTimerTutorial() {
    if (isTutorial) return;
    if (!StartBoosterTutorial(BoosterType::timer, nullptr, false)) return;
    // Set only after a successful start, so isTutorialTimer is not left on without a running
    // tutorial.
    isTutorialTimer = true;
}

void Tutorial::HideTutorial() {
    isTutorial = false;
    isTutorialTimer = false;
    Show(panelHide, false);
    // The step this tutorial started is the one that ends, whatever level
    // is playing by now.
    if (TutorialRig* step = runningStep_.Get()) step->DeActivate();
    // Both references are emptied so that a later call cannot end this step or touch this button
    // again.
    runningStep_.Reset();
    if (UIBooster* b = highlighted_.Get()) b->ShowTutorial(false);
    highlighted_.Reset();
    for (const auto& ref : boosters)
        if (UIBooster* b = ref.Get()) b->SetTutorialAction({});
}

}  // namespace Gameplay::Tutorial
