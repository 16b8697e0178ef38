#pragma once
// One stage of a level, as configured in the level template: the activator
// it waits on, where the camera and the tool holder stand, its tool, its root
// of objects (alarms, lines, bodies) and its police-countdown length.
// Placements are scene objects whose world position and rotation are used.
#include <cstdint>
#include <vector>

#include "level/BaseActivator.h"
#include "level/Tools.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/render/ParticleSystem.h"

namespace Gameplay::Game {

struct LevelLayer {
    platform::Ref<BaseActivator> CheckDone;
    platform::Ref<platform::GameObject> CameraPos;
    platform::Ref<platform::GameObject> ToolsPos;
    // Optional second camera place, used before the stage's object falls.
    platform::Ref<platform::GameObject> CameraPos2;
    float ToolsScale = 1;
    float ToolMoveSpeed = 1;
    Gameplay::Tools::Tools Tools = Gameplay::Tools::Tools::Grinder;
    platform::Ref<platform::GameObject> Layer;
    std::vector<platform::Ref<platform::GameObject>> Lines;
    // The hit effect the tools play on this stage.
    platform::Ref<platform::ParticleSystem> toolHitEffect;
    float timePolice = 10;
    int32_t index = 0;  // set by Level::StartLevel
    platform::Ref<platform::GameObject> c4position;
    float c4scale = 1;
    bool isLaserTrap = false;
    bool isUseC4 = false;

    // 1 for a code-lock stage, 0 for anything else.
    int GetLockType() const;

    static void Fields(platform::FieldTable<LevelLayer>& t) {
        t.Add("CheckDone", &LevelLayer::CheckDone)
            .Add("CameraPos", &LevelLayer::CameraPos)
            .Add("ToolsPos", &LevelLayer::ToolsPos)
            .Add("CameraPos2", &LevelLayer::CameraPos2)
            .Add("ToolsScale", &LevelLayer::ToolsScale)
            .Add("ToolMoveSpeed", &LevelLayer::ToolMoveSpeed)
            .Add("Tools", &LevelLayer::Tools)
            .Add("Layer", &LevelLayer::Layer)
            .Add("Lines", &LevelLayer::Lines)
            .Add("toolHitEffect", &LevelLayer::toolHitEffect)
            .Add("timePolice", &LevelLayer::timePolice)
            .Add("index", &LevelLayer::index)
            .Add("c4position", &LevelLayer::c4position)
            .Add("c4scale", &LevelLayer::c4scale)
            .Add("isLaserTrap", &LevelLayer::isLaserTrap)
            .Add("isUseC4", &LevelLayer::isUseC4);
    }
};

}  // namespace Gameplay::Game
