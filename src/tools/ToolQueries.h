#pragma once
// What the tools ask of the rest of the game, in one place: the live level
// and its current stage, whether the run is over, the stage's tool speed,
// the tools' retract time, and which physics layer a target kind lies on.
// Every answer has a safe value when the part asked is absent (no level
// catalogue, no settings), so a tool works in any scene.
#include "level/DestructibleType.h"
#include "level/Level.h"
#include "level/LevelLayer.h"
#include "platform/core/GameObject.h"

namespace Gameplay::Tools {

class ToolQueries {
public:
    // Raycasts of the input reach this far.
    static constexpr float kRayLength = 1000000.f;
    // The plane input rays hit to place the dragged tools.
    static constexpr int kInputPlaneLayer = 8;
    // Cubes of breakable grids.
    static constexpr int kCubeLayer = 9;
    // Tap targets of the hammer and the cutters.
    static constexpr int kTapLayer = 15;

    // The live level of the catalogue, or null.
    static Gameplay::Game::Level* CurrentLevel();
    // Its first remaining stage, or null.
    static Gameplay::Game::LevelLayer* CurrentLayer();
    // The run is over (won or caught): tools stop acting.
    static bool LevelDone();
    // The current stage's tool speed factor, 1 without one.
    static float ToolMoveSpeed();
    // Settings.TimeToolsStop (its default without settings).
    static float TimeToolsStop();
    // The layer whose name is the kind's name; -1 when no layer has it.
    static int LayerOf(Gameplay::Game::DestructibleType type);
    // The target test of every tool head: the object lies on the layer
    // named like the kind, and the run is not over.
    static bool IsTarget(const platform::GameObject& other, Gameplay::Game::DestructibleType type);
};

}  // namespace Gameplay::Tools
