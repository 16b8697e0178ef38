#pragma once
// What both locks do when they open: the stage's held object is made done,
// and the lock and its drop objects fall towards the viewer, once.
#include <vector>

#include "level/ActivatedObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/sequence/Sequence.h"

namespace Gameplay::Traps {

class LockOpening {
public:
    static void Open(platform::GameObject& lock,
                     const std::vector<platform::Ref<platform::GameObject>>& dropObjects,
                     Game::ActivatedObject* activatedObject, bool& dropped);
    // Waits `seconds` of scaled game time that pass while the game is being
    // played: a lock's timeline stands still behind the shop, an offer or
    // the end screen.
    static platform::Sequence PlayingSeconds(float seconds);
    static bool IsPlaying();
};

}  // namespace Gameplay::Traps
