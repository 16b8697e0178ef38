// Which tool and which skin is shown, and the tool holder as built.
#include <string>
#include <vector>

#include "ToolsFixture.h"
#include "platform/physics/Collider.h"

namespace tools_test {
namespace {

using Gameplay::Tools::ToolModels;
using Gameplay::Tools::ToolSwitcher;

// Builds a tool rig, changes the tool or skin through the switcher, the skin manager, the store or
// a level, and then reads the outcome from the scene. Skins looks up a tool's skin objects in the
// rig's skin manager, and Shown reduces them to one index that the tests compare. The order
// matters: a stored skin is written before MakeRig, because the frame MakeRig runs starts the rig.
// The last test reaches the switcher through level stages instead of direct calls.
class ToolSwitcherTest : public ToolsTest {
protected:
    // The skin objects of a tool, in skin order.
    std::vector<GameObject*> Skins(Tools tool) const {
        for (const SkinManagerItem& item : rig.skins->Items)
            if (item.type == tool) {
                std::vector<GameObject*> out;
                for (const auto& s : item.skins)
                    out.push_back(s.Get());
                return out;
            }
        return {};
    }
    // Index of the one skin of the tool on show; -1 for none, -2 for more.
    int Shown(Tools tool) const {
        // The first active skin sets the index and a second turns it into -2, which then sticks.
        // With skins 0 and 2 active, the value goes -1, 0, -2.
        int shown = -1;
        const auto skins = Skins(tool);
        // activeInHierarchy also takes the parents into account, so a skin that is itself active
        // but sits under a hidden parent counts as not on show.
        for (size_t i = 0; i < skins.size(); ++i)
            if (skins[i]->activeInHierarchy()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
};

enum class Op { Next, Previous, Index };
// index is read only for Op::Index; the other cases pass 0 as a filler.
struct WrapCase {
    const char* name;
    Tools from;
    Op op;
    int index;
    Tools expected;
};

class SwitchWrap : public ToolSwitcherTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(SwitchWrap, WrapsRoundTheToolKinds) {
    const WrapCase& c = GetParam();
    MakeRig(Vec3(0), c.from);
    // The expected values rest on four kinds: index 4 is the first one past the end, and Next from
    // Cutters has to wrap.
    ASSERT_EQ(rig.switcher->toolsCount, 4);
    switch (c.op) {
        case Op::Next:
            rig.switcher->SetNextTool();
            break;
        case Op::Previous:
            rig.switcher->SetPreviousTool();
            break;
        case Op::Index:
            rig.switcher->SetToolByIndex(c.index);
            break;
    }
    EXPECT_EQ(rig.switcher->currentTool, c.expected);
    // The expected tool must show exactly one skin, since both -1 and -2 fail the >= 0 test.
    for (Tools t : {Tools::Grinder, Tools::Laser, Tools::Hammer, Tools::Cutters})
        EXPECT_EQ(Shown(t) >= 0, t == c.expected) << ToolSwitcher::KindName(t);
}

// The two index cases start from Laser and end on Grinder or Cutters, so a call that left the tool
// unchanged would fail them.
INSTANTIATE_TEST_SUITE_P(
    ToolSwitcher, SwitchWrap,
    ::testing::Values(
        WrapCase{"NextFromLastIsGrinder", Tools::Cutters, Op::Next, 0, Tools::Grinder},
        WrapCase{"PreviousFromGrinderIsLast", Tools::Grinder, Op::Previous, 0, Tools::Cutters},
        WrapCase{"Next", Tools::Laser, Op::Next, 0, Tools::Hammer},
        WrapCase{"Previous", Tools::Hammer, Op::Previous, 0, Tools::Laser},
        WrapCase{"IndexPastTheLast", Tools::Laser, Op::Index, 4, Tools::Grinder},
        WrapCase{"IndexBelowZero", Tools::Laser, Op::Index, -1, Tools::Cutters}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolSwitcherTest, NotHidesEveryTool) {
    MakeRig(Vec3(0), Tools::Hammer);
    rig.switcher->SetToolByType(Tools::Not);
    // These are the direct children of the tools object, checked by their own flag. The detector,
    // expected to be active below, therefore cannot hang under any of them.
    for (platform::Transform* kind : rig.tools->transform().children())
        EXPECT_FALSE(kind->gameObject().activeSelf()) << kind->gameObject().name();
    for (Tools t : {Tools::Grinder, Tools::Laser, Tools::Hammer, Tools::Cutters})
        EXPECT_EQ(Shown(t), -1) << ToolSwitcher::KindName(t);
    // The detector stays: it is no tool.
    EXPECT_TRUE(rig.alarmDetector->activeInHierarchy());
}

// A stored index past the list is not clamped to the last skin. Grinder has skins 0 and 1, so a
// stored 2 shows nothing and gives -1.
struct SkinCase {
    Tools tool;
    int stored;  // "skin_" + kind
    int shown;   // -1: none
};

class StoredSkin : public ToolSwitcherTest, public ::testing::WithParamInterface<SkinCase> {};

TEST_P(StoredSkin, ShowsTheStoredSkinOrNothingPastTheList) {
    const SkinCase& c = GetParam();
    store_->SetInt(SkinManager::SkinKey(c.tool), c.stored);
    MakeRig(Vec3(0), c.tool);
    EXPECT_EQ(Shown(c.tool), c.shown);
    // The switcher's hammer and the control's hammer must both follow the skin on show, and both
    // must be null when the stored index shows none.
    if (c.tool == Tools::Hammer) {
        GameObject* expected = c.shown >= 0 ? Skins(Tools::Hammer)[c.shown] : nullptr;
        EXPECT_EQ(rig.switcher->currentHammer.Get(), expected);
        // hammerTool is a component, so its game object is what gets compared; the null test comes
        // first because there may be no hammer to ask.
        EXPECT_EQ(rig.control->hammerTool.Get() ? &rig.control->hammerTool->gameObject() : nullptr,
                  expected);
    }
    if (c.tool == Tools::Cutters && c.shown >= 0) {  // the head on show is the one that cuts
        EXPECT_EQ(&rig.control->cuttersTool->gameObject(), Skins(Tools::Cutters)[c.shown]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ToolSwitcher, StoredSkin,
    ::testing::Values(SkinCase{Tools::Grinder, 0, 0}, SkinCase{Tools::Grinder, 1, 1},
                      SkinCase{Tools::Grinder, 2, -1}, SkinCase{Tools::Laser, 2, 2},
                      SkinCase{Tools::Laser, 3, -1}, SkinCase{Tools::Hammer, 2, 2},
                      SkinCase{Tools::Hammer, 3, -1}, SkinCase{Tools::Cutters, 1, 1},
                      SkinCase{Tools::Cutters, 2, -1}),
    [](const auto& info) {
        // Kind plus stored index, such as Laser3, is distinct for each case, as gtest requires of
        // parameter names.
        return ToolSwitcher::KindName(info.param.tool) + std::to_string(info.param.stored);
    });

TEST_F(ToolSwitcherTest, UpdateSkinStoresTheChoiceAndShowsIt) {
    MakeRig(Vec3(0), Tools::Laser);
    rig.skins->UpdateSkin(Tools::Laser, 1);
    EXPECT_TRUE(log.Contains("UPDATE SKIN = Laser idx=1"));
    // The literal key pins the stored name, and the default of -1 tells a missing key from a
    // stored 0.
    EXPECT_EQ(store_->GetInt("skin_Laser", -1), 1);
    EXPECT_EQ(Shown(Tools::Laser), 1);

    rig.skins->UpdateSkin(Tools::Laser, 3);  // past the list: only the log line
    EXPECT_TRUE(log.Contains("UPDATE SKIN = Laser idx=3"));
    EXPECT_EQ(store_->GetInt("skin_Laser", -1), 1);
    EXPECT_EQ(Shown(Tools::Laser), 1);

    rig.skins->UpdateSkin(Tools::Hammer, 2);  // another tool's skin: kept for when it is chosen
    EXPECT_EQ(Shown(Tools::Laser), 1);
    // Choosing the hammer is what brings up skin 2, stored while the laser was still the current
    // tool.
    rig.switcher->SetToolByType(Tools::Hammer);
    EXPECT_EQ(Shown(Tools::Hammer), 2);
}

TEST_F(ToolSwitcherTest, HolderCarriesEverySkinOfEveryToolAndTheAlarmDetector) {
    MakeRig();
    const std::vector<std::pair<Tools, int>> expected = {
        {Tools::Grinder, 2}, {Tools::Laser, 3}, {Tools::Hammer, 3}, {Tools::Cutters, 2}};
    for (const auto& [tool, count] : expected) {
        EXPECT_EQ(ToolModels::SkinCount(tool), count);
        const auto skins = Skins(tool);
        ASSERT_EQ(static_cast<int>(skins.size()), count) << ToolSwitcher::KindName(tool);
        for (GameObject* s : skins) {
            // Starts false and is set only by the component that belongs to the tool, so a skin
            // carrying another tool's head fails.
            bool head = false;
            switch (tool) {
                case Tools::Grinder:
                    head = s->GetComponent<Gameplay::Tools::GrinderTool>() != nullptr;
                    break;
                case Tools::Laser:
                    head = s->GetComponent<Gameplay::Tools::LaserTool>() != nullptr;
                    break;
                case Tools::Hammer:
                    head = s->GetComponent<Gameplay::Tools::HammerTool>() != nullptr;
                    break;
                case Tools::Cutters:
                    head = s->GetComponent<Gameplay::Tools::CuttersTool>() != nullptr;
                    break;
                case Tools::Not:
                    break;
            }
            EXPECT_TRUE(head) << s->name();
        }
    }
    EXPECT_EQ(rig.alarmDetector->layer(), platform::Layers::NameToLayer("AlarmDetector"));
    auto* detector = rig.alarmDetector->GetComponent<platform::Collider>();
    // Stops the test here if there is no collider, since the next checks dereference it.
    ASSERT_TRUE(detector);
    EXPECT_TRUE(detector->isTrigger());
    // Traps' triggers are static: the detector needs a body to touch them.
    EXPECT_EQ(detector->attachedRigidbody(), rig.holder->GetComponent<platform::Rigidbody>());
}

// The level flow reaches the switcher through its links: each stage selects
// its tool, and the loot phase hides every tool.
TEST_F(ToolsTest, StagesSelectTheirToolAndTheLootPhaseHidesThem) {
    // Starts on Grinder, which no stage uses, so Laser can only come from the first stage.
    MakeRig(Vec3(0), Tools::Grinder);
    Voxelizer* first = MakeGrid(4, 4, Vec3(0));
    // Each grid is 4 units wide, so the first spans x from -2 to 2 and this one from 8 to 12, and
    // they do not touch.
    Voxelizer* second = MakeGrid(4, 4, Vec3(10, 0, 0));
    Gameplay::Game::Level* level = MakeLevel(first, Tools::Laser);
    Gameplay::Game::LevelLayer next;
    next.CheckDone = second;
    next.Tools = Tools::Hammer;
    // MakeLevel makes a single stage; the second is added before StartLevel so that the level has
    // both when it starts.
    level->layers.push_back(next);
    level->StartLevel();
    Frames(2);
    EXPECT_EQ(rig.switcher->currentTool, Tools::Laser);
    // The first stage waits on this grid, so finishing it moves the level on to the Hammer stage.
    first->ForceDone();
    Frames(3);
    EXPECT_EQ(rig.switcher->currentTool, Tools::Hammer);
    second->ForceDone();
    Frames(3);
    ASSERT_TRUE(level->IsRewardAvailable());
    for (platform::Transform* t : rig.tools->transform().children())
        EXPECT_FALSE(t->gameObject().activeSelf()) << t->gameObject().name();
}

}  // namespace
}  // namespace tools_test
