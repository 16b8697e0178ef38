#pragma once
// The guide of the first levels: starts the pointing steps at their levels
// and runs the booster tutorials. A booster tutorial holds normal play
// (tools, laser alarms, the other booster buttons), highlights one booster
// button and waits for the press on it; it also decides from which level and
// stage the laser and C4 boosters can be used at all.
#include <cstdint>
#include <vector>

#include "level/BoosterType.h"
#include "meta/UIBooster.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Gameplay::Tutorial {

class TutorialRig;

class Tutorial : public platform::Component {
    BREAKIN_COMPONENT(Tutorial)
public:
    using UIBooster = Gameplay::Boosters::UIBooster;
    using BoosterType = Gameplay::Boosters::BoosterType;

    static inline platform::Ref<Tutorial> instance;

    int32_t C4Level = 4, C4Layer = 0;
    int32_t LaserLevel = 3, LaserLayer = 1;
    float timeStartTutorialTimer = 3;
    platform::Ref<platform::GameObject> panelHide;
    std::vector<platform::Ref<UIBooster>> boosters;
    bool isC4Tutorial = false, isLaserTutorial = false;
    bool isTimer = false;
    bool isTutorial = false;
    bool isTutorialTimer = false;

    static void Fields(platform::FieldTable<Tutorial>& t) {
        t.Add("C4Level", &Tutorial::C4Level)
            .Add("C4Layer", &Tutorial::C4Layer)
            .Add("LaserLevel", &Tutorial::LaserLevel)
            .Add("LaserLayer", &Tutorial::LaserLayer)
            .Add("timeStartTutorialTimer", &Tutorial::timeStartTutorialTimer)
            .Add("panelHide", &Tutorial::panelHide);
    }
    static void Methods(platform::MethodTable<Tutorial>& m) {
        m.Add("StartTimerTutorial", &Tutorial::StartTimerTutorial)
            .Add("HideTutorial", &Tutorial::HideTutorial);
    }

    void AddBoosterButton(UIBooster* booster);
    bool IsTutorial() const { return isTutorial; }
    bool IsTutorialTimer() const { return isTutorialTimer; }
    // Whether a booster kind can be used at the current level and stage;
    // any other value than the three kinds throws std::out_of_range ("type").
    bool IsActiveBooster(BoosterType type) const;
    // The booster buttons may be shown (from the laser tutorial's stage on).
    bool IsActiveFirst() const;
    void StartTimerTutorial();
    // Ends the running booster tutorial: the highlighted button was pressed
    // (or has gone away).
    void HideTutorial();
    // The button the running booster tutorial points at (none when idle).
    UIBooster* HighlightedButton() const { return highlighted_.Get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The current level index and stage index (-1 when there is none).
    static int LevelIndex();
    static int LayerIndex();

private:
    // The first registered, shown button of a kind, or none.
    UIBooster* FirstButton(BoosterType type) const;
    // Starts a booster tutorial on `button` with `step` pointing at it; a
    // missing button starts nothing.
    bool StartBoosterTutorial(BoosterType type, TutorialRig* step, bool oneTarget);
    void SetLinks();

    platform::Ref<UIBooster> highlighted_;
    platform::Ref<TutorialRig> runningStep_;
};

}  // namespace Gameplay::Tutorial
