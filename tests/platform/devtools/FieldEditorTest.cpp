// The inspector's model, without a window: a value written through it
// reaches the component, a bad one leaves it as it was, a collider's solid
// follows an edit of its size, and a click picks what is under it.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/devtools/FieldEditor.h"
#include "platform/devtools/PhysicsOverlay.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneTestComponents.h"

namespace {

using nlohmann::json;
using platform::devtools::FieldEditor;
using scene_test::SceneDoor;

class FieldEditorTest : public EngineTest {
protected:
    SceneDoor& Door() {
        platform::GameObject* go = engine().CreateObject("Door");
        return *go->AddComponent<SceneDoor>();
    }
};

TEST_F(FieldEditorTest, ValuesWrittenAsInSceneFilesReachTheComponent) {
    SceneDoor& door = Door();
    struct Case {
        const char* field;
        json value;
    };
    const Case cases[] = {
        {"count", 7},          {"speed", 2.5},        {"label", "vault"}, {"locked", true},
        {"offset", {1, 2, 3}}, {"tint", "#ff000080"}, {"tool", "Hammer"}, {"size", {4, 6}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(FieldEditor::Set(door, c.field, c.value, error)) << c.field << ": " << error;
    }
    EXPECT_EQ(door.count, 7);
    EXPECT_FLOAT_EQ(door.speed, 2.5f);
    EXPECT_EQ(door.label, "vault");
    EXPECT_TRUE(door.locked);
    EXPECT_EQ(door.offset, platform::Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(door.tint.r, 1.f);
    EXPECT_NEAR(door.tint.a, 128 / 255.f, 1e-3);
    EXPECT_EQ(door.tool, scene_test::Tool::Hammer);
    EXPECT_EQ(door.size, (GridPos{4, 6}));
    // Read back the way it was written.
    EXPECT_EQ(FieldEditor::Get(door, "tool"), json("Hammer"));
    EXPECT_EQ(FieldEditor::Get(door, "count"), json(7));
}

TEST_F(FieldEditorTest, RefusedValuesLeaveTheFieldAsItWas) {
    SceneDoor& door = Door();
    door.count = 3;
    door.offset = {1, 1, 1};
    door.tool = scene_test::Tool::Laser;
    struct Case {
        const char* field;
        json value;
        const char* says;
    };
    const Case cases[] = {
        {"count", "many", "field \"count\" of SceneDoor"},
        {"offset", {5, 6}, "field \"offset\" of SceneDoor"},
        {"tool", "Spoon", "unknown value \"Spoon\""},
        {"cuont", 1, "SceneDoor has no field \"cuont\""},
        // References and anything holding one name paths inside a file.
        {"target", "@Door", "cannot be set here"},
        {"targets", json::array(), "cannot be set here"},
        {"stages", json::array(), "cannot be set here"},
        {"onOpen", json::array(), "cannot be set here"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(FieldEditor::Set(door, c.field, c.value, error)) << c.field;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.field << ": " << error;
    }
    EXPECT_EQ(door.count, 3);
    EXPECT_EQ(door.offset, platform::Vec3(1, 1, 1));
    EXPECT_EQ(door.tool, scene_test::Tool::Laser);
}

TEST_F(FieldEditorTest, ACollidersSolidFollowsAnEditOfItsSize) {
    platform::GameObject* go = engine().CreateObject("Box");
    auto* box = go->AddComponent<platform::BoxCollider>();
    go->transform().SetPosition({0, 0, 5});
    // A ray 1.5 to the side of the centre misses the unit box...
    const platform::Vec3 from(1.5f, 0, 0), along(0, 0, 1);
    EXPECT_FALSE(platform::Physics::Raycast(from, along, 100.f));
    std::string error;
    ASSERT_TRUE(FieldEditor::Set(*box, "size", {4, 4, 4}, error)) << error;
    // ...and hits it once the inspector made it four wide.
    EXPECT_TRUE(platform::Physics::Raycast(from, along, 100.f));
    EXPECT_EQ(box->size(), platform::Vec3(4, 4, 4));
}

// Picking in the view: the nearest thing under the pointer, a collider or
// a drawn object without one, on the layers asked for.
using PickingTest = EngineTest;

TEST_F(PickingTest, TakesTheNearestObjectUnderThePointer) {
    using platform::devtools::PhysicsOverlay;
    platform::Screen::SetSize(540, 960);
    platform::GameObject* camObject = engine().CreateObject("Camera");
    auto* cam = camObject->AddComponent<platform::Camera>();
    auto place = [&](const char* name, platform::Vec3 at, bool collider, bool drawn) {
        platform::GameObject* go = engine().CreateObject(name);
        go->transform().SetPosition(at);
        if (collider) go->AddComponent<platform::BoxCollider>();
        if (drawn) {
            go->AddComponent<platform::MeshFilter>()->SetSharedMesh(platform::Mesh::Cube());
            go->AddComponent<platform::MeshRenderer>();
        }
        return go;
    };
    platform::GameObject* far = place("Far", {0, 0, 10}, true, false);
    platform::GameObject* near = place("Near", {0, 0, 5}, false, true);
    place("Aside", {4, 0, 3}, true, true);
    // A room the camera stands in is looked through.
    place("Room", {0, 0, 0}, false, true)->transform().SetLocalScale({50, 50, 50});
    const platform::Vec2 middle(270, 480);
    auto picked = [&](uint32_t mask = platform::LayerMask::kEverything) {
        platform::GameObject* go = PhysicsOverlay::Pick(*cam, middle, mask);
        return go ? go->name() : std::string("nothing");
    };
    EXPECT_EQ(picked(), "Near");
    near->SetActive(false);
    EXPECT_EQ(picked(), "Far");
    far->SetLayer(3);
    EXPECT_EQ(picked(~(1u << 3)), "nothing");
}

}  // namespace
