/*
 * Builds the scene that the bonus level tests run in, on top of the running level from
 * LevelFlowTest. SetUp starts only physics and a one-stage level; the screens, roots and manager
 * stay null until a test calls Build. Build makes the canvas and screens first, then the roots,
 * and hands the roots to the manager last. A derived fixture then fills the Game object of one
 * inactive root and starts it through the manager. Results are read back through the player's
 * progress string and the recorded level events.
 */
#pragma once
// A live one-stage level with the bonus rotation beside it: four bonus
// level roots (plain, or with a game put in by the test), the three bonus
// screens on a screen manager, and the complete screen's list.
#include <string>
#include <vector>

#include "level/LevelFixture.h"
#include "minigames/BonusLevel.h"
#include "minigames/BonusLevelComplete.h"
#include "minigames/MinigamesManager.h"
#include "platform/physics/Physics.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIManager.h"

namespace bonus_test {

using platform::GameObject;
using platform::Vec3;

class BonusTest : public level_test::LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        platform::Physics::Attach(engine());
        level_test::StageSpec stage;
        stage.timePolice = 10;
        MakeCatalogue({MakeTemplate("L", {stage})});
        Frames(2);
    }

    // The Instance handles are static and outlast a test's objects, so they are cleared before the
    // base class takes the level down. A fixture whose game has its own Instance clears that one
    // first, then calls this.
    void TearDown() override {
        MinigamesManager::Instance.Reset();
        BonusLevelComplete::Instance.Reset();
        Gameplay::GUI::UIManager::Instance.Reset();
        LevelFlowTest::TearDown();
    }

    // Needs canvas to be set already, as the screen is made under it. It comes back hidden; Build
    // turns only the HUD on again.
    GameObject* Screen(const std::string& name) {
        GameObject* go = engine().CreateObject(name, &canvas->transform());
        platform::ui::RequireRect(*go);
        go->SetActive(false);
        return go;
    }

    // The screens and the rotation; `present[i]` false leaves place i empty
    // (its scene file absent).
    void Build(std::vector<bool> present = {true, true, true, true}) {
        canvas = engine().CreateObject("Canvas");
        ui = engine().CreateObject("UIManager")->AddComponent<Gameplay::GUI::UIManager>();
        ui->MainUI = Screen("HUD");
        ui->MainUI->SetActive(true);
        ui->BonusUI = Screen("BonusUI");
        ui->BonusCompleteUI = Screen("BonusComplete");
        ui->BonusLevelDialog = Screen("BonusLevelDialog");
        GameObject* list = engine().CreateObject("RewardList", &ui->BonusCompleteUI->transform());
        platform::ui::RequireRect(*list);

        GameObject* m = engine().CreateObject("Minigames");
        complete = m->AddComponent<BonusLevelComplete>();
        complete->RewardList = list;
        for (size_t i = 0; i < present.size(); ++i) {
            // The null entry keeps indexes and places in step, so roots[3] is place 3 even when an
            // earlier place is absent.
            if (!present[i]) {
                roots.push_back(nullptr);
                continue;
            }
            GameObject* root = engine().CreateObject("Bonus" + std::to_string(i), &m->transform());
            // Places stand 100 units apart along x: place 0 at 100, place 3 at 400.
            root->transform().SetPosition(Vec3(100.f * static_cast<float>(i + 1), 0, 0));
            GameObject* mark = engine().CreateObject("CameraMark", &root->transform());
            mark->transform().SetLocalPosition(Vec3(0, 1, -5));
            mark->transform().SetLocalEulerAngles(Vec3(5, 0, 0));
            GameObject* game = engine().CreateObject("Game", &root->transform());
            auto* bonus = root->AddComponent<BonusLevel>();
            bonus->MyCameraTransform = mark;
            bonus->MyMinigame = game;
            // Left inactive so that a test can add its game and fill in the fields before the
            // rotation runs the level.
            root->SetActive(false);
            roots.push_back(bonus);
        }
        manager = m->AddComponent<MinigamesManager>();
        for (BonusLevel* b : roots)
            manager->BonusLevels.emplace_back(b);
        Frames(1);
    }

    void Offer() { Gameplay::LevelFlowLinks::Get().showBonusLevelDialog(); }
    std::string Progress() { return Player::Instance().BonusLevelsProgress(); }
    // Counts exact name matches over the whole test so far, so a test can check that an event was
    // not sent twice.
    int Events(const std::string& name) {
        int n = 0;
        for (auto& e : levelEvents)
            n += e.first == name ? 1 : 0;
        return n;
    }

    GameObject* canvas = nullptr;
    Gameplay::GUI::UIManager* ui = nullptr;
    BonusLevelComplete* complete = nullptr;
    MinigamesManager* manager = nullptr;
    std::vector<BonusLevel*> roots;
};

}  // namespace bonus_test
