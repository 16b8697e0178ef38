#pragma once
// The bot's players of the bonus games, one file each (Puzzle.cpp,
// Pinata.cpp, Ropes.cpp, Vases.cpp). Each registers itself for its place in
// the rotation; Bonus.cpp calls it every frame while its bonus level is shown
// and no advertisement covers the game. A player taps through the bot's
// finger like everywhere else (finger.Tap, finger.Busy, ScreenOf). A bonus level without a
// player is skipped with its skip control.
#include <string>

#include "app/autoplay/BotState.h"
#include "minigames/BonusLevel.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace app::autoplay {

// The bot's finger, as a bonus game's player uses it.
class BonusFinger {
public:
    virtual ~BonusFinger() = default;
    virtual void Tap(Vec2 screen) = 0;
    // A tap was made a moment ago and has not been taken yet.
    virtual bool Busy() const = 0;
};

struct BonusGameBot {
    const char* name = "";  // in the bot's rows: "bonus <name> won 9.3 s"
    // One frame of play.
    void (*play)(BonusFinger& finger, BonusLevel& level) = nullptr;
};

// index: 0 puzzle box, 1 piñata, 2 ropes, 3 vases.
bool RegisterBonusGame(int index, BonusGameBot game);
const BonusGameBot* BonusGame(int index);

// The game component T of the bonus level on screen, kept by reference:
// the subtree is searched when the level changes or the component went,
// and while it is not there yet, a few times a second instead of every frame.
template <class T>
T* GameOf(BonusLevel& level) {
    static platform::Ref<BonusLevel> owner;
    static platform::Ref<T> found;
    static int searchedAt = -1000;
    const int frame = platform::Time::frameCount();
    const bool other = owner.Get() != &level;
    if (other || (!found && (frame - searchedAt >= 10 || frame < searchedAt))) {
        owner = &level;
        found = level.gameObject().GetComponentInChildren<T>();
        searchedAt = frame;
    }
    return found.Get();
}

// A visible, usable interface button named `name` below root, by its
// screen centre (nothing while its screen is still moving in).
bool ButtonAt(platform::GameObject* root, const std::string& name, Vec2& at);

}  // namespace app::autoplay
