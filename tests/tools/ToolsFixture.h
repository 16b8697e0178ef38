#pragma once
// A level scene in code for the tool tests: settings, the game manager in
// play, a main camera at (0, 0, -10) looking along +z with the input plane,
// physics, tweens, sequences and scripted input, and a fresh in-memory
// store. Grids are real breakable objects; levels are bare Level objects the
// catalogue points at, so the tools see a current stage.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "GameServicesFixture.h"
#include "content/Shapes.h"
#include "cutting/CubeId.h"
#include "cutting/Voxelizer.h"
#include "foundation/Settings.h"
#include "level/GameManager.h"
#include "level/Level.h"
#include "level/LevelFlowLinks.h"
#include "level/LevelManager.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "tools/CuttersTool.h"
#include "tools/GrinderTool.h"
#include "tools/HammerTool.h"
#include "tools/LaserTool.h"
#include "tools/SkinManager.h"
#include "tools/ToolControl.h"
#include "tools/ToolModels.h"
#include "tools/ToolSwitcher.h"
#include "tools/ToolsManager.h"

namespace tools_test {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using Tools = Gameplay::Tools::Tools;
using Gameplay::CuttingSystem::Voxelizer;

// Counts physics steps (FixedUpdate runs once per step).
class StepCounter : public platform::Component {
    BREAKIN_COMPONENT(StepCounter)
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

inline bool Near(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    return glm::length(a - b) < eps;
}

// An angle in degrees brought into (-180, 180].
inline float Wrap180(float degrees) {
    float a = std::fmod(degrees, 360.f);
    if (a > 180.f) a -= 360.f;
    if (a <= -180.f) a += 360.f;
    return a;
}

class ToolsTest : public GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        platform::PhysicsWorld::For(engine());
        Gameplay::LevelFlowLinks::Reset();

        settings = engine().CreateObject("Settings")->AddComponent<Gameplay::Settings>();
        gm = engine().CreateObject("GameManager")->AddComponent<Gameplay::GameManager>();
        gm->SetModePlay();
        GameObject* cam = engine().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition(Vec3(0, 0, -10));
        camera = cam->AddComponent<platform::Camera>();
        Gameplay::Tools::ToolModels::BuildInputPlane(cam->transform());
        counter = engine().CreateObject("Steps")->AddComponent<StepCounter>();
    }

    void TearDown() override {
        Voxelizer::WaitForRegionPasses();
        Gameplay::LevelFlowLinks::Reset();
        GameServicesTest::TearDown();
    }

    // The game's tool holder at `at`, started by one frame.
    Gameplay::Tools::ToolRig MakeRig(Vec3 at = Vec3(0), Tools tool = Tools::Grinder) {
        rig = Gameplay::Tools::ToolModels::Build();
        rig.holder->transform().SetPosition(at);
        rig.switcher->currentTool = tool;
        engine().Frame();
        return rig;
    }

    // A breakable slab of columns x rows unit cubes, centred on `at`, half a
    // unit deep (cube centres at at.z), started by one frame.
    Voxelizer* MakeGrid(int columns, int rows, Vec3 at = Vec3(0), float health = 1) {
        GameObject* wall = engine().CreateObject("Wall");
        wall->transform().SetPosition(at);
        wall->AddComponent<platform::MeshFilter>()->SetSharedMesh(
            Content::Shapes::Slab(static_cast<float>(columns), static_cast<float>(rows), 0.5f));
        wall->AddComponent<platform::MeshRenderer>();
        auto* grid = wall->AddComponent<Voxelizer>();
        grid->size = {columns, rows};
        grid->percentComplete = 100;
        grid->healthCell = health;
        engine().Frame();
        return grid;
    }

    // The catalogue with a live level whose one stage waits on `activator`.
    Gameplay::Game::Level* MakeLevel(Gameplay::Game::BaseActivator* activator,
                                     Tools tool = Tools::Grinder) {
        lm = engine().CreateObject("Levels")->AddComponent<Gameplay::Game::LevelManager>();
        engine().Frame();  // the catalogue starts (it has no templates of its own)
        auto* level = engine().CreateObject("Level")->AddComponent<Gameplay::Game::Level>();
        Gameplay::Game::LevelLayer stage;
        stage.CheckDone = activator;
        stage.Tools = tool;
        level->layers.push_back(stage);
        lm->curLevel = level;
        return level;
    }

    // A static box on a named layer.
    GameObject* MakeBlock(const std::string& name, const char* layer, Vec3 at, Vec3 size,
                          bool body = false) {
        GameObject* go = engine().CreateObject(name);
        go->SetLayer(platform::Layers::NameToLayer(layer));
        go->transform().SetPosition(at);
        go->AddComponent<platform::BoxCollider>()->SetSize(size);
        if (body) {  // held in place, so only the tools move it
            auto* rb = go->AddComponent<platform::Rigidbody>();
            rb->SetUseGravity(false);
            rb->SetConstraints(platform::kFreezeAll);
        }
        return go;
    }

    Vec2 Screen(Vec3 world) const {
        const Vec3 s = camera->WorldToScreenPoint(world);
        return Vec2(s.x, s.y);
    }
    Vec3 Viewport(Vec3 world) const { return camera->WorldToViewportPoint(world); }

    // Pointer steps, one frame each.
    void Down(Vec2 p) {
        input_->PointerDown(input_->frame(), p);
        engine().Frame();
    }
    void MoveTo(Vec2 p) {
        input_->PointerMove(input_->frame(), p);
        engine().Frame();
    }
    void Up(Vec2 p) {
        input_->PointerUp(input_->frame(), p);
        engine().Frame();
    }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

    float Health(Voxelizer* grid, GridPos pos) const {
        const auto* cube = grid->FindCube(pos);
        return cube ? cube->health : 0.f;
    }

    Gameplay::Settings* settings = nullptr;
    Gameplay::GameManager* gm = nullptr;
    platform::Camera* camera = nullptr;
    StepCounter* counter = nullptr;
    Gameplay::Game::LevelManager* lm = nullptr;
    Gameplay::Tools::ToolRig rig;
};

}  // namespace tools_test
