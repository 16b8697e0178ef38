#pragma once
// A live level of two test stages (the second one current once the first is
// finished) with traps built on the current stage's root, an alarm light,
// and a stand-in for the tool's alarm detector that the test moves around.
#include "level/LevelFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "traps/AlarmLight.h"

namespace traps_test {

class TrapsTest : public level_test::LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        platform::Physics::Attach(engine());
        platform::GameObject* lightObj = engine().CreateObject("AlarmLamp");
        lightObj->AddComponent<platform::Light>()->color = kDefault;
        light = lightObj->AddComponent<Gameplay::Game::AlarmLight>();
        light->startColor = kStart;
        light->endColor = kEnd;
        level_test::StageSpec first, second;
        second.timePolice = 25;
        MakeCatalogue({MakeTemplate("L", {first, second})});
        FinishStage(0);
        Frames(2);
        detector = engine().CreateObject("Detector");
        detector->SetLayer(platform::Layers::NameToLayer("AlarmDetector"));
        detector->transform().SetPosition({50, 50, 0});
        auto* box = detector->AddComponent<platform::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({0.2f, 0.2f, 0.2f});
        detector->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
    }

    platform::GameObject* StageRoot() { return Live()->layers.front().Layer.Get(); }

    // An object under the current stage's root.
    platform::GameObject* Make(const std::string& name, platform::Vec3 at,
                               platform::GameObject* parent = nullptr) {
        platform::GameObject* go =
            engine().CreateObject(name, &(parent ? parent : StageRoot())->transform());
        go->transform().SetPosition(at);
        return go;
    }
    // A trigger box on an object.
    static void Trigger(platform::GameObject& go, platform::Vec3 size) {
        auto* box = go.AddComponent<platform::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(size);
    }
    void MoveDetector(platform::Vec3 at) {
        detector->transform().SetPosition(at);
        Frames(3);
    }

    static constexpr platform::Color kDefault{1, 0.8f, 0.55f, 1};
    static constexpr platform::Color kStart{1, 0, 0, 1};
    static constexpr platform::Color kEnd{0.2f, 0, 0, 1};
    Gameplay::Game::AlarmLight* light = nullptr;
    platform::GameObject* detector = nullptr;
};

}  // namespace traps_test
