// The bonus levels: the offer and the complete screen are pressed with the
// other screens (AutoplayScreens); here the bot plays the bonus level on
// screen through its game's player, or skips it when it has none, and
// writes one row per bonus level when it is left.
#include <array>

#include "app/autoplay/BonusGames.h"
#include "minigames/MinigamesManager.h"
#include "platform/ui/Button.h"
#include "ui/UIManager.h"

namespace app {

namespace autoplay {

namespace {

std::array<BonusGameBot, 8>& Games() {
    static std::array<BonusGameBot, 8> games{};
    return games;
}

}  // namespace

bool RegisterBonusGame(int index, BonusGameBot game) {
    if (index < 0 || index >= static_cast<int>(Games().size())) return false;
    Games()[static_cast<size_t>(index)] = game;
    return true;
}

const BonusGameBot* BonusGame(int index) {
    if (index < 0 || index >= static_cast<int>(Games().size())) return nullptr;
    const BonusGameBot& g = Games()[static_cast<size_t>(index)];
    return g.play ? &g : nullptr;
}

bool ButtonAt(GameObject* root, const std::string& name, Vec2& at) {
    const std::optional<Vec2> p = PressableButton(root, name);
    if (p) at = *p;
    return p.has_value();
}

}  // namespace autoplay

namespace {

// A bonus level that takes longer than this is given up with its skip.
constexpr double kBonusSeconds = 120;

struct BonusWatch {
    int entered = -1;
    double since = 0;
    std::string name;
};

BonusWatch& Watch() {
    static BonusWatch w;
    return w;
}

const char* NameOf(int index) {
    static const char* names[] = {"puzzle", "pinata", "ropes", "vases"};
    return index >= 0 && index < 4 ? names[index] : "bonus";
}

}  // namespace

bool AutoplayBot::State::PlayBonus() {
    MinigamesManager* mm = MinigamesManager::Instance.Get();
    if (!mm) return false;
    BonusWatch& w = Watch();
    const int index = mm->IsInBonusLevel() ? mm->currentLevelindex : -1;
    if (w.entered >= 0 && index != w.entered) {
        const std::string progress = Player::Instance().BonusLevelsProgress();
        const bool won = static_cast<size_t>(w.entered) < progress.size() &&
                         progress[static_cast<size_t>(w.entered)] == '1';
        platform::Log::Info(fmt::format("Autoplay: bonus {} {} {:.1f} s (progress \"{}\")", w.name,
                                        won ? "won" : "skipped", GameSeconds() - w.since,
                                        progress));
        w.entered = -1;
    }
    if (index < 0) return false;
    BonusLevel* level = mm->CurrentBonusLevel();
    const BonusGameBot* game = BonusGame(index);
    if (w.entered != index) {
        w.entered = index;
        w.since = GameSeconds();
        w.name = game ? game->name : NameOf(index);
        Release();
    }
    if (!level) return true;
    if (!game || GameSeconds() - w.since > kBonusSeconds) {
        auto* ui = Gameplay::GUI::UIManager::Instance.Get();
        Vec2 at;
        if (ui && !Busy() && GameSeconds() - w.since > 1.0 &&
            ButtonAt(ui->BonusUI.Get(), "Skip", at))
            Tap(at);
        return true;
    }
    struct Finger : BonusFinger {
        AutoplayBot::State& s;
        explicit Finger(AutoplayBot::State& st) : s(st) {}
        void Tap(Vec2 p) override { s.Tap(p); }
        bool Busy() const override { return s.Busy(); }
    } finger(*this);
    game->play(finger, *level);
    return true;
}

}  // namespace app
