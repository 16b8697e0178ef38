/*
 * Builds a small playable scene for the level tests and records what the flow sends out of it.
 * SetUp first installs recorders for the flow links and analytics, then creates the scene; a test
 * then makes detached templates from StageSpec and LootSpec values and hands them to
 * MakeCatalogue, whose frame clones the current one. From there tests finish stages through
 * TestActivator, press keys or tap pieces, and compare the recorded lists. The recorders hold
 * pointers to the fixture, so TearDown removes them before the base fixture shuts down.
 */
#pragma once
// A game scene in code for the level-flow tests: settings, the game manager,
// the main camera, a tool holder, the HUD's score labels, the scene reloader
// and a level catalogue built from small templates. Every level runs in the
// real frame loop on virtual time; the parts above the level flow (screens,
// ads, analytics...) are recorded through the flow links.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "GameServicesFixture.h"
#include "foundation/Player.h"
#include "foundation/ReloadScene.h"
#include "foundation/Settings.h"
#include "level/BaseActivator.h"
#include "level/GameManager.h"
#include "level/Level.h"
#include "level/LevelFlowLinks.h"
#include "level/LevelManager.h"
#include "level/Loot.h"
#include "level/NoBounce.h"
#include "level/ScoreHolder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/RateDialog.h"
#include "platform/sdk/SdkEvents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdvModule.h"
#include "services/AnalyticsController.h"
#include "services/PauseStack.h"

namespace level_test {

// A stage activator the test finishes by hand (or ForceDone does).
class TestActivator : public Gameplay::Game::BaseActivator {
    BREAKIN_COMPONENT(TestActivator)
public:
    // MakeTemplate sets this on the template, while FinishStage sets it on the live clone, so
    // finishing a stage leaves the template unchanged for later levels.
    bool done = false;
    bool IsDone() override { return done; }
    void ForceDone() override { done = true; }
    // Progress has no steps in between: it jumps from 0 to 1 with the flag.
    float GetProgress() override { return done ? 1.f : 0.f; }
    static void Fields(platform::FieldTable<TestActivator>& t) {
        t.Add("done", &TestActivator::done);
    }
};

// One stage as MakeTemplate builds it. The defaults give an unfinished stage with a charge point,
// no lasers and no lines, seen from ten units in front of the origin.
struct StageSpec {
    bool done = false;
    platform::Vec3 camera{0, 0, -10};
    platform::Vec3 cameraEuler{0, 0, 0};
    platform::Vec3 tools{0, 0, -2};
    float toolsScale = 1;
    float timePolice = 10;
    int lines = 0;
    bool laserTrap = false;
    bool c4Place = true;  // a charge point in front of the lock
};

struct LootSpec {
    // Not explicit, so nested braces in a test become a piece: position (1, 0, 0) followed by 15
    // is a piece there worth 15. Having a constructor also means the remaining fields are set
    // after construction.
    LootSpec(platform::Vec3 at_ = {0, 0, 0}, int money_ = 10) : at(at_), money(money_) {}
    platform::Vec3 at;
    int money;
    bool gold = false;
    bool collection = false;
    std::string collectionId;
    bool glitter = false;  // a particle effect below the piece
};

// One call of the showWin link, with the fields in the order of its arguments. The first number is
// the level index from 0, unlike the level numbers in events, which start at 1.
struct WinCall {
    int levelNum, money;
    bool isWin, isNext;
    bool operator==(const WinCall&) const = default;
};

using Wins = std::vector<WinCall>;

// Lets a failed comparison print the calls in readable form instead of raw bytes.
inline std::ostream& operator<<(std::ostream& os, const WinCall& w) {
    return os << "ShowWin(" << w.levelNum << ", " << w.money << ", " << w.isWin << ", " << w.isNext
              << ")";
}

class LevelFlowTest : public GameServicesTest {
protected:
    using Level = Gameplay::Game::Level;
    using LevelManager = Gameplay::Game::LevelManager;
    using Loot = Gameplay::Game::Loot;
    using GameManager = Gameplay::GameManager;

    void SetUp() override {
        // The base comes first, since the steps below use the engine and services it sets up.
        GameServicesTest::SetUp();
        platform::sdk::RateDialog::ResetSession();
        platform::sdk::RateDialog::SetRules({});
        Player::Instance().LevelScore = 0;
        // A static value, set anew for each test; the cooldown tests choose their waits around
        // these 10 seconds.
        Gameplay::Settings::InterstitialDefaultCD = 10;
        // Has to run before BuildScene: it resets the whole link table, which would wipe the tool
        // holder that BuildScene stores there.
        RecordLinks();
        RecordEvents();
        BuildScene();
    }

    void TearDown() override {
        // The registered provider keeps a raw pointer to this fixture, so it has to go before the
        // fixture does.
        Common::Analytics::AnalyticsController::Shutdown();
        platform::sdk::AdMediation::Reset();
        Common::PauseStack::Reset();
        // The link functions capture this fixture, and a call after its end would reach a dead
        // object.
        Gameplay::LevelFlowLinks::Reset();
        platform::sdk::RateDialog::ResetSession();
        GameServicesTest::TearDown();
    }

    // ---- the scene ----

    void RecordLinks() {
        auto& links = Gameplay::LevelFlowLinks::Get();
        // Starts from an empty table, so links set by an earlier test do not carry over.
        links = {};
        links.showWin = [this](int l, int m, bool w, bool n) { wins.push_back({l, m, w, n}); };
        links.isMinigamesLeft = [this] { return minigamesLeft; };
        links.showBonusLevelDialog = [this] { ++bonusDialogs; };
        links.addGold = [this] { ++goldBars; };
        links.getCollectionItem = [this](const std::string& id) { items.push_back(id); };
    }

    // The analytics events the flow sends, as the providers receive them.
    class EventRecorder : public Common::Analytics::IAnalyticProvider {
    public:
        explicit EventRecorder(LevelFlowTest* t) : t_(t) {}
        void Send(const std::string& name, const Common::Analytics::AnalyticsData& d,
                  int) override {
            // Events without a level number are skipped here. A level_start lands both in this
            // list and in the shorter one below, so a test can check either the full sequence or
            // the starts alone.
            if (d.is_object() && d.contains("level"))
                t_->levelEvents.emplace_back(name, d["level"].get<int>());
            if (name == "level_start") t_->levelStarts.push_back(d["level"].get<int>());
            // Reads both numbers directly, so an event with this name has to carry a level and a
            // layer.
            if (name == "layer_complete")
                t_->layersDone.emplace_back(d["level"].get<int>(), d["layer"].get<int>());
        }
        void SendPurchase(const std::string&, const std::string&, float, int32_t,
                          const std::string&) override {}
        void SetUserProperty(const std::string&, const std::string&) override {}
        void OnApplicationPause(bool) override {}

    private:
        LevelFlowTest* t_;
    };
    void RecordEvents() {
        // Clears the previous analytics state first, so that events reach this recorder alone.
        Common::Analytics::AnalyticsController::Shutdown();
        Common::Analytics::AnalyticsController::providers.push_back(
            std::make_unique<EventRecorder>(this));
    }

    // The advertisement module on the local back end: loads at once,
    // interstitials closable at once. Ready after a few frames.
    AdvModule* AttachAds() {
        platform::sdk::SdkEvents::Attach(engine());
        platform::sdk::AdMediation::Reset();
        // Configured before the module is created, so its first load already takes no time.
        platform::sdk::AdMediation::SetConfig({.loadSeconds = 0, .interstitialSeconds = 0});
        AdvModule* ads = engine().CreateObject("AdvModule")->AddComponent<AdvModule>();
        // Gives the module frames to start up and finish loading its first advertisement.
        Frames(3);
        return ads;
    }

    void BuildScene() {
        settings = engine().CreateObject("Settings")->AddComponent<Gameplay::Settings>();
        gm = engine().CreateObject("GameManager")->AddComponent<GameManager>();
        platform::GameObject* camObj = engine().CreateObject("Main Camera");
        // The tag marks this as the main camera, so the game code can find it without a pointer
        // from the fixture.
        camObj->SetTag("MainCamera");
        camera = camObj->AddComponent<platform::Camera>();
        tools = engine().CreateObject("Tools");
        Gameplay::LevelFlowLinks::Get().toolHolder = tools;
        reload = engine().CreateObject("Reload")->AddComponent<ReloadScene>();

        platform::GameObject* canvasObj = engine().CreateObject("UICanvas");
        canvasObj->AddComponent<platform::ui::Canvas>();
        platform::GameObject* holderObj = engine().CreateObject("Scores", &canvasObj->transform());
        platform::ui::RequireRect(*holderObj);
        holder = holderObj->AddComponent<Gameplay::Game::ScoreHolder>();
        platform::GameObject* counter = engine().CreateObject("Money", &holderObj->transform());
        holder->scoresTextRT = &platform::ui::RequireRect(*counter);
        // Detached because it serves as a pattern for score labels and should not be seen as one
        // itself.
        platform::GameObject* label = engine().CreateDetached("Plus");
        platform::ui::RequireRect(*label);
        label->AddComponent<platform::ui::Text>();
        holder->scoresTemplate = label;
    }

    // A level template kept out of the world, as a prefab is.
    Level* MakeTemplate(const std::string& name, const std::vector<StageSpec>& stages,
                        const std::vector<LootSpec>& loot = {}) {
        using platform::GameObject;
        GameObject* root = engine().CreateDetached(name);
        Level* level = root->AddComponent<Level>();
        for (size_t i = 0; i < stages.size(); ++i) {
            const StageSpec& s = stages[i];
            const std::string n = std::to_string(i);
            GameObject* layer = engine().CreateDetached("Stage" + n, &root->transform());
            GameObject* lock = engine().CreateDetached("Lock" + n, &layer->transform());
            // Stages sit one unit apart along x. The charge point below shares the lock's x but
            // has z 0.5 against 1, which is nearer to the default camera at z -10.
            lock->transform().SetPosition({static_cast<float>(i), 0, 1});
            lock->AddComponent<TestActivator>()->done = s.done;
            // The camera and tool markers hang from the root and not from the stage object, so
            // they do not depend on what happens to that object.
            GameObject* cam = engine().CreateDetached("Cam" + n, &root->transform());
            cam->transform().SetPosition(s.camera);
            cam->transform().SetEulerAngles(s.cameraEuler);
            GameObject* tool = engine().CreateDetached("ToolsAt" + n, &root->transform());
            tool->transform().SetPosition(s.tools);
            Gameplay::Game::LevelLayer record;
            record.CheckDone = lock->GetComponent<TestActivator>();
            record.CameraPos = cam;
            record.ToolsPos = tool;
            record.ToolsScale = s.toolsScale;
            record.Layer = layer;
            record.timePolice = s.timePolice;
            record.isLaserTrap = s.laserTrap;
            // Without a charge point, the record's c4position keeps its default value.
            if (s.c4Place) {
                GameObject* c4 = engine().CreateDetached("C4At" + n, &layer->transform());
                c4->transform().SetPosition({static_cast<float>(i), 0, 0.5f});
                record.c4position = c4;
            }
            // Lines of one stage share a name, so they are told apart by their place in the record
            // and not by a search.
            for (int k = 0; k < s.lines; ++k) {
                GameObject* line = engine().CreateDetached("Line" + n, &layer->transform());
                line->AddComponent<platform::MeshFilter>()->SetSharedMesh(platform::Mesh::Cube());
                line->AddComponent<platform::MeshRenderer>();
                record.Lines.emplace_back(line);
            }
            // The record is copied into the list, so it has to be complete by now.
            level->layers.push_back(record);
        }
        // Created even when there is no loot, so a level without pieces still has a reward layer
        // to search.
        GameObject* reward = engine().CreateDetached("Reward", &root->transform());
        level->rewardLayer = reward;
        for (size_t j = 0; j < loot.size(); ++j) {
            const LootSpec& l = loot[j];
            // Pieces are named by their place in the loot list, Loot0, Loot1 and so on, which is
            // the name Piece looks up.
            GameObject* piece =
                engine().CreateDetached("Loot" + std::to_string(j), &reward->transform());
            piece->SetLayer(platform::Layers::NameToLayer("Loot"));
            piece->transform().SetPosition(l.at);
            piece->transform().SetLocalScale(platform::Vec3(0.5f));
            piece->AddComponent<platform::MeshFilter>()->SetSharedMesh(platform::Mesh::Cube());
            piece->AddComponent<platform::MeshRenderer>();
            piece->AddComponent<platform::BoxCollider>();
            // Without gravity a piece stays where its spec put it, so tests can rely on its
            // position.
            piece->AddComponent<platform::Rigidbody>()->SetUseGravity(false);
            piece->AddComponent<Gameplay::Game::NoBounce>();
            Loot* lc = piece->AddComponent<Loot>();
            lc->money = l.money;
            lc->isGold = l.gold;
            lc->isCollection = l.collection;
            lc->collectionId = l.collectionId;
            if (l.glitter) {
                GameObject* fx = engine().CreateDetached("Glitter", &piece->transform());
                platform::ParticleSystem::ApplyPreset(*fx->AddComponent<platform::ParticleSystem>(),
                                                      platform::ParticlePreset::Glitter);
            }
        }
        GameObject* rewardCam = engine().CreateDetached("CamReward", &root->transform());
        rewardCam->transform().SetPosition({0, 0, -9});
        level->CameraPosReward = rewardCam;
        GameObject* rewardTools = engine().CreateDetached("ToolsReward", &root->transform());
        rewardTools->transform().SetPosition({0, -3, -2});
        level->ToolsPosReward = rewardTools;
        return level;
    }

    // The catalogue, built from `templates`, with the stored index given.
    void MakeCatalogue(std::vector<Level*> templates, int storedIndex = -1) {
        // A negative value leaves the stored index alone, so a test can set it beforehand or start
        // with none. The write comes before the frame, because that is when the level is chosen.
        if (storedIndex >= 0) store_->SetInt("level_index", storedIndex);
        lm = engine().CreateObject("Levels")->AddComponent<LevelManager>();
        for (Level* t : templates)
            lm->levels.emplace_back(t);
        engine().Frame();  // the catalogue starts and builds the current level
    }

    Level* Live() const { return lm->GetCurLevel(); }
    TestActivator* Stage(size_t i) const {
        // The cast is valid because MakeTemplate gives each stage a TestActivator. An index past
        // the list throws from at() instead of reading beyond it.
        return static_cast<TestActivator*>(Live()->layers.at(i).CheckDone.Get());
    }
    // Only sets the flag; the level reacts during a later frame, so callers run one before
    // checking.
    void FinishStage(size_t i = 0) { Stage(i)->done = true; }
    platform::GameObject* Piece(const std::string& name) const {
        platform::Transform* t = Live()->rewardLayer->transform().Find(name);
        // Gives null when no piece of that name is left under the reward layer.
        return t ? &t->gameObject() : nullptr;
    }

    // Turns seconds into frames at 60 per second, rounding up. The small subtraction keeps a
    // product slightly above a whole number from adding a frame: 9.9 s gives 594 frames, and 0 s
    // gives none.
    void Seconds(float s) { Frames(static_cast<int>(std::ceil(s * 60.f - 1e-3f))); }
    void PressKey(platform::Key k) {
        input_->KeyPress(input_->frame(), k);
        engine().Frame();  // down: the shortcut acts
        engine().Frame();  // up
    }
    // A tap on the screen where the object is seen.
    void Tap(const platform::GameObject* go) {
        // Depth is dropped, so the object has to be in the camera's view with nothing in front of
        // it. The pointer must not be null, so check a result of Piece first.
        const platform::Vec3 p = camera->WorldToScreenPoint(go->transform().position());
        input_->Tap(input_->frame(), {p.x, p.y});
        engine().Frame();  // down: the piece is taken
        engine().Frame();  // up
    }

    Gameplay::Settings* settings = nullptr;
    GameManager* gm = nullptr;
    platform::Camera* camera = nullptr;
    platform::GameObject* tools = nullptr;
    ReloadScene* reload = nullptr;
    Gameplay::Game::ScoreHolder* holder = nullptr;
    // Null until MakeCatalogue or the test itself creates a manager, so Live and the helpers built
    // on it may be used only after that.
    LevelManager* lm = nullptr;

    // What the flow handed to the parts above it.
    bool minigamesLeft = true;
    // Grows over the whole test; tests that compare single screens clear it first.
    std::vector<WinCall> wins;
    int bonusDialogs = 0;
    std::vector<int> levelStarts;
    std::vector<std::pair<std::string, int>> levelEvents;  // every event with a level
    std::vector<std::pair<int, int>> layersDone;
    int goldBars = 0;
    std::vector<std::string> items;
};

// Compares the distance between the points, not each axis on its own, and a distance of exactly
// eps counts as too far.
inline bool Near(const platform::Vec3& a, const platform::Vec3& b, float eps = 1e-3f) {
    return glm::length(a - b) < eps;
}

}  // namespace level_test
