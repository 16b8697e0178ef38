// Boosters: the bot presses the HUD's booster buttons, as a player taps
// them, when one helps: the C4 charge on a stage of cutting it has worked on
// for long without finishing, the laser switch-off when beams hold the tool
// back, and
// the police pause when the countdown is nearly out. Each use goes into the
// level's row.
#include "app/autoplay/BotState.h"
#include "app/autoplay/FindCache.h"
#include "level/LockActivator.h"
#include "meta/UIBooster.h"

#include <optional>

namespace app {

using Gameplay::Boosters::BoosterType;
using Gameplay::Boosters::UIBooster;

namespace {

// A stage worked on this long (from the moment the bot reached it) is
// stalled: the longest stages of the catalogue take the bot about 30 s.
constexpr double kC4StallSeconds = 25;
// Seconds a beam in the way held the tool back.
constexpr double kBlockedSeconds = 0.5;
// A stage under beams worked on this long: their dodging costs more time
// than the switch-off.
constexpr double kBeamStageSeconds = 6;
// Police seconds left below which the pause is worth spending.
constexpr float kTimerSecondsLeft = 3;

// The shown, usable button of a kind and the middle of its rectangle.
std::optional<Vec2> ButtonFor(BoosterType type) {
    static FindCache<UIBooster> buttons;
    for (UIBooster* b : buttons.Get()) {
        if (b->GetBoosterType() != type || !b->isActive || !b->gameObject().activeInHierarchy())
            continue;
        if (auto* rect = b->gameObject().GetComponent<platform::ui::RectTransform>())
            return rect->ScreenRect().center();
    }
    return std::nullopt;
}

const char* KindName(BoosterType type) {
    switch (type) {
        case BoosterType::c4:
            return "c4";
        case BoosterType::laser:
            return "laser off";
        case BoosterType::timer:
            return "timer";
    }
    return "?";
}

}  // namespace

bool AutoplayBot::State::UseBoosters(Level& lv, LevelLayer& stage) {
    const double now = GameSeconds();
    if (Busy() || now - boosterTapAt < 1.0) return false;
    std::optional<BoosterType> want;
    // The countdown nearly out: the pause first, it saves the run.
    if (lv.IsPolice() && lv.GetPoliceTimeLeft() * lv.startTimePolice < kTimerSecondsLeft)
        want = BoosterType::timer;
    // Beams on the stage: switched off, the tool goes where it must.
    bool beams = false;
    for (auto& ref : lasers)
        if (auto* l = ref.Get(); l && !l->isDeactivate && Alive(&l->gameObject())) beams = true;
    for (auto& ref : crosses)
        if (auto* c = ref.Get(); c && !c->MyBeams.empty()) beams = true;
    // Beams holding the tool back from where it must work: switched off.
    const bool held = blockedSince >= 0 && now - blockedSince > kBlockedSeconds;
    if (!want && beams && stage.isLaserTrap && (held || now - stageStart > kBeamStageSeconds))
        want = BoosterType::laser;
    // Locks always move on under the bot's taps; a stage of cutting that
    // drags on gets the charge.
    const bool lock = dynamic_cast<Gameplay::Game::LockActivator*>(stage.CheckDone.Get());
    if (!want && !lock && now - stageStart > kC4StallSeconds) want = BoosterType::c4;
    if (!want) return false;
    const std::optional<Vec2> at = ButtonFor(*want);
    if (!at) return false;
    Tap(*at);
    boosterTapAt = now;
    if (watcher) watcher->AddTag(fmt::format("{} s{}", KindName(*want), stage.index + 1));
    return true;
}

}  // namespace app
