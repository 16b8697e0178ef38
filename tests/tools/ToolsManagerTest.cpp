// Tool levels: the table look-ups, missing tools, what is stored, and the
// game's own progression table.
#include <string>

#include "ToolsFixture.h"

namespace tools_test {
namespace {

using Gameplay::Tools::ToolInfo;
using Gameplay::Tools::ToolInfoItem;
using Gameplay::Tools::ToolsManager;

// Checks tool levels against small hand-made tables and against the default progression.
// MakeManager attaches a manager with its table already filled, and the tests then compare its
// answers with the table and with the keys in the store. The store outlives a manager, so a level
// set through one can be read by the next. Some tests need no manager at all and call the static
// functions directly.
class ToolsManagerTest : public ToolsTest {
protected:
    // A manager built outside the world and then attached, as a scene
    // brings it: its table is there when it is created.
    ToolsManager* MakeManager(std::vector<ToolInfo> tools) {
        GameObject* go = engine().CreateDetached("ToolsManager");
        auto* m = go->AddComponent<ToolsManager>();
        m->tools = std::move(tools);
        engine().Attach(go);
        return m;
    }
    static ToolInfo Info(Tools type, std::vector<ToolInfoItem> levels) {
        ToolInfo info;
        info.type = type;
        info.levels = std::move(levels);
        return info;
    }
    static std::vector<ToolInfo> DefaultTools() {
        std::vector<ToolInfo> out;
        for (Tools t : {Tools::Grinder, Tools::Laser, Tools::Hammer, Tools::Cutters})
            out.push_back(Info(t, ToolsManager::DefaultLevels(t)));
        return out;
    }
};

// The expected cost is that of the next level, not of the current one: at level 0 it is 100, taken
// from row 1, and at the last level it is 0.
struct LookupCase {
    const char* name;
    int storedGrinderLevel;
    Tools asked;
    float power;
    int level;
    int cost;
    bool max;
};

class Lookups : public ToolsManagerTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(Lookups, AreTableLookUpsWithSafeAnswersOutsideTheTable) {
    const LookupCase& c = GetParam();
    // Stored before the manager is made, so the level is already there when the manager comes into
    // the world.
    store_->SetInt("tool_level_Grinder", c.storedGrinderLevel);
    // Each row starts with its cost and then its power, so level 0 has power 2 and level 1 costs
    // 100 and has power 3.
    ToolsManager* m = MakeManager({Info(Tools::Grinder, {{0, 2.f, {}, {}}, {100, 3.f, {}, {}}})});
    EXPECT_FLOAT_EQ(m->GetPower(c.asked), c.power);
    EXPECT_EQ(m->GetLevel(c.asked), c.level);
    EXPECT_EQ(m->GetCost(c.asked), c.cost);
    EXPECT_EQ(m->IsMaxLevel(c.asked), c.max);
}

// A stored level of 5 in a table of two rows is reported as 5, not clamped, but its power is the
// same 10 as for a missing tool and it counts as the maximum.
INSTANTIATE_TEST_SUITE_P(
    ToolsManager, Lookups,
    ::testing::Values(LookupCase{"FirstLevel", 0, Tools::Grinder, 2, 0, 100, false},
                      LookupCase{"LastLevel", 1, Tools::Grinder, 3, 1, 0, true},
                      LookupCase{"StoredPastTheTable", 5, Tools::Grinder, 10, 5, 0, true},
                      LookupCase{"MissingTool", 0, Tools::Cutters, 10, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolsManagerTest, WithoutAManagerEveryToolIsMissing) {
    EXPECT_FLOAT_EQ(ToolsManager::PowerOf(Tools::Laser), ToolsManager::kMissingPower);
    EXPECT_EQ(ToolsManager::LevelOf(Tools::Laser), 0);
}

TEST_F(ToolsManagerTest, SetLevelStoresEveryToolsLevelAndANewManagerReadsThem) {
    ToolsManager* m = MakeManager(DefaultTools());
    m->SetLevel(Tools::Laser, 3, false);
    // The default of -1 shows that a 0 was really written for the tools whose level did not
    // change.
    for (Tools t : {Tools::Grinder, Tools::Hammer, Tools::Cutters})
        EXPECT_EQ(store_->GetInt(ToolsManager::LevelKey(t), -1), 0) << ToolsManager::LevelKey(t);
    EXPECT_EQ(store_->GetInt("tool_level_Laser", -1), 3);
    EXPECT_FLOAT_EQ(m->GetPower(Tools::Laser), ToolsManager::DefaultLevels(Tools::Laser)[3].power);

    // The first manager still exists here, so this also checks that the newer one takes over the
    // shared instance.
    ToolsManager* again = MakeManager(DefaultTools());
    EXPECT_EQ(ToolsManager::instance.Get(), again);  // the last one made
    EXPECT_EQ(again->GetLevel(Tools::Laser), 3);
    EXPECT_EQ(again->GetLevel(Tools::Grinder), 0);
}

TEST_F(ToolsManagerTest, SetLevelOfAnUnknownToolChangesNothing) {
    ToolsManager* m =
        MakeManager({Info(Tools::Grinder, ToolsManager::DefaultLevels(Tools::Grinder))});
    // The table holds only Grinder, so Hammer must neither gain a key in the store nor report a
    // level other than 0.
    m->SetLevel(Tools::Hammer, 2, false);
    EXPECT_FALSE(store_->HasKey("tool_level_Hammer"));
    EXPECT_EQ(m->GetLevel(Tools::Hammer), 0);
}

TEST_F(ToolsManagerTest, ProgressionClimbsEveryLevelForEveryTool) {
    for (Tools t : {Tools::Grinder, Tools::Laser, Tools::Hammer, Tools::Cutters}) {
        const auto levels = ToolsManager::DefaultLevels(t);
        // Stops before levels[0] is read if the table has the wrong size.
        ASSERT_EQ(levels.size(), 10u);
        EXPECT_EQ(levels[0].cost, 0);
        // Starts at 1 because each row is compared with the one before it; equal costs or powers
        // fail too.
        for (size_t i = 1; i < levels.size(); ++i) {
            EXPECT_GT(levels[i].cost, levels[i - 1].cost) << static_cast<int>(t) << " level " << i;
            EXPECT_GT(levels[i].power, levels[i - 1].power)
                << static_cast<int>(t) << " level " << i;
        }
    }
    EXPECT_TRUE(ToolsManager::DefaultLevels(Tools::Not).empty());
}

}  // namespace
}  // namespace tools_test
