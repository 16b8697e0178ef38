/*
 * Answers the tools' questions by stepping from the level manager to its level and that level's
 * layer, with a null check at each step and nothing kept between calls. Only LayerOf remembers its
 * answers, and IsTarget joins them with a fresh LevelDone.
 */
#include "tools/ToolQueries.h"

#include <vector>

#include "foundation/Settings.h"
#include "level/LevelManager.h"
#include "platform/physics/Layers.h"

namespace Gameplay::Tools {

using Gameplay::Game::DestructibleType;
using Gameplay::Game::Level;
using Gameplay::Game::LevelLayer;
using Gameplay::Game::LevelManager;

Level* ToolQueries::CurrentLevel() {
    LevelManager* lm = LevelManager::instance.Get();
    return lm ? lm->GetCurLevel() : nullptr;
}

LevelLayer* ToolQueries::CurrentLayer() {
    Level* level = CurrentLevel();
    return level ? level->CurrentLayer() : nullptr;
}

bool ToolQueries::LevelDone() {
    LevelManager* lm = LevelManager::instance.Get();
    // Without a manager the run counts as not over, so IsTarget can still accept targets.
    return lm && lm->IsDone();
}

float ToolQueries::ToolMoveSpeed() {
    Level* level = CurrentLevel();
    return level ? level->GetToolMoveSpeed() : 1.f;
}

float ToolQueries::TimeToolsStop() {
    if (Gameplay::Settings* s = Gameplay::Settings::Instance.Get()) return s->TimeToolsStop;
    return 0.5f;  // the settings' own default
}

int ToolQueries::LayerOf(DestructibleType type) {
    // Tools ask for every target they touch each step: the answer is kept
    // until a layer is renamed. Main thread only, as the tools are.
    struct Known {
        DestructibleType type;
        uint64_t names;
        int layer;
    };
    static std::vector<Known> known;
    const uint64_t names = platform::Layers::namesVersion();
    for (const Known& k : known)
        if (k.type == type && k.names == names) return k.layer;
    // A miss is cached as -1 too, and looked up again once namesVersion changes.
    int layer = -1;
    for (const auto& [name, value] : platform::EnumNames<DestructibleType>::Get())
        if (value == static_cast<int>(type)) {
            layer = platform::Layers::NameToLayer(name);
            break;
        }
    // Drops the entry left from an older names version, so each kind has at most one.
    std::erase_if(known, [type](const Known& k) { return k.type == type; });
    known.push_back({type, names, layer});
    return layer;
}

bool ToolQueries::IsTarget(const platform::GameObject& other, DestructibleType type) {
    const int layer = LayerOf(type);
    // A kind without a layer matches nothing; LevelDone is asked only after the layers agree.
    return layer >= 0 && other.layer() == layer && !LevelDone();
}

}  // namespace Gameplay::Tools
