// The inspector's field editing, without a window: a value written through
// the model reaches the component, a bad one leaves it as it was, and a
// collider's solid follows an edit of its size.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/devtools/FieldEditor.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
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

}  // namespace
