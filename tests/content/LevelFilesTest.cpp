// The shipped content as the game loads it: the two scenes, the material
// library and every level of the catalogue, built into a world the way the
// catalogue builds them. Catches broken files, stages that point at nothing,
// grids that make no cubes, tools placed off their work surface and work the
// tools cannot reach on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "app/GameScene.h"
#include "content/MaterialLibrary.h"
#include "cutting/Handle.h"
#include "cutting/Voxelizer.h"
#include "foundation/Player.h"
#include "level/DestroyActivator.h"
#include "level/GameManager.h"
#include "level/LayerActivator.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "level/LockActivator.h"
#include "level/Loot.h"
#include "platform/core/Time.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/RendererComponent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "tools/ToolControl.h"
#include "tools/ToolsManager.h"
#include "traps/AlarmTrigger.h"
#include "traps/ElectroAlarm.h"
#include "traps/LaserAlarm.h"
#include "traps/RotatingBeamTrap.h"
#include "ui/UIManager.h"

namespace {

using Gameplay::CuttingSystem::Voxelizer;
using Gameplay::Game::Level;
using Gameplay::Game::LevelManager;
using platform::Vec3;

class LevelFilesTest : public CatalogueTest {};

TEST_F(LevelFilesTest, ScenesAndMaterialsLoadWithoutAnError) {
    std::string error;
    EXPECT_TRUE(content_->LoadMaterials(error)) << error;
    for (const char* scene : {"scenes/start-up.json", "scenes/Game.json"}) {
        platform::SceneLoadResult r = content_->loader().Load(scene);
        EXPECT_TRUE(r) << r.error;
    }
    // Leaving off the first letter matches both "Error" and "error", since the search is for a
    // piece of text with its case as written.
    EXPECT_FALSE(log.Contains("rror")) << "a scene logged an error";
}

TEST_F(LevelFilesTest, BurntCubesLookHotAndStillThereNotLikeHoles) {
    // A cube the tool has touched but not cut through must not read as the
    // dark of a hole: lit like a surface, glowing, with the scorched detail.
    std::string error;
    ASSERT_TRUE(content_->LoadMaterials(error)) << error;
    platform::MaterialPtr burnt = platform::Material::FindAsset("Burnt Cube");
    ASSERT_NE(burnt, nullptr);
    // The weights add up to 1, so a grey keeps its own value: a grey of 0.2 just passes the test
    // below. A pure red needs far more, as 0.5 of red alone counts for about 0.11.
    auto luma = [](platform::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    EXPECT_GE(luma(burnt->color()), 0.2f) << "as dark as a hole";
    EXPECT_GT(luma(burnt->GetColor("_EmissionColor")), 0.02f) << "no heat";
    EXPECT_EQ(burnt->GetInt("_Pattern"), static_cast<int>(Content::SurfacePattern::scorched));
}

TEST_F(LevelFilesTest, StartUpSceneShowsTheTitleClearOfTheVaultDoor) {
    std::string error;
    ASSERT_TRUE(content_->LoadMaterials(error)) << error;
    // The scene is loaded by its name, so the scenes have to be registered first. The materials
    // come before both, and the frames that follow run before anything is measured on screen.
    content_->RegisterScenes(engine());
    engine().LoadSceneNow("start-up");
    Frames(2);
    platform::Camera* cam = platform::Camera::main();
    platform::GameObject* door = engine().Find("Vault Door");
    platform::GameObject* title = engine().Find("Title");
    ASSERT_TRUE(cam && door && title);
    const platform::Bounds b = door->GetComponent<platform::RendererComponent>()->bounds();
    // Starts far below any screen height, so the first corner replaces it.
    float top = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the number pick the signs of a corner: 5 is binary 101 and gives (1,
        // -1, 1). All eight are projected because under perspective either a near or a far corner
        // can be the highest on screen.
        const Vec3 e((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
        top = std::max(top, cam->WorldToScreenPoint(b.center + b.extents * e).y);
    }
    const platform::Rect words = title->GetComponent<platform::ui::RectTransform>()->ScreenRect();
    // Screen heights grow upwards here, so the door is clear of the words when its highest point
    // is below their lower edge. The next check keeps the words themselves under the top of the
    // screen.
    EXPECT_LT(top, words.yMin()) << "the door's top reaches into the title";
    EXPECT_LT(words.yMax(), static_cast<float>(platform::Screen::height()));
}

TEST_F(LevelFilesTest, EveryCatalogueLevelBuildsPlayableStages) {
    std::vector<std::string> files;
    std::string error;
    ASSERT_TRUE(content_->ReadCatalogue(files, error)) << error;
    LevelManager* lm = LoadGame();
    ASSERT_NE(lm, nullptr);
    // The loop below names level i after file i, so the two lists must be equally long before one
    // index can serve both.
    ASSERT_EQ(lm->levels.size(), files.size()) << "a level file failed to load";
    platform::Camera* cam = platform::Camera::main();
    ASSERT_NE(cam, nullptr);

    // Both start at values that fail the limits at the end, so a catalogue in which no stage is a
    // grid cannot pass by having nothing to compare.
    int smallest = 1 << 30, largest = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        Level* tmpl = lm->levels[i].Get();
        ASSERT_NE(tmpl, nullptr);
        ASSERT_FALSE(tmpl->layers.empty()) << "no stages";
        // The checks run on a copy, switched on by hand, and the template in the manager's list
        // stays as it was loaded.
        Level* level = engine().Instantiate(*tmpl);
        level->gameObject().SetActive(true);
        Frames(1);  // grids build their cubes when they start

        ASSERT_NE(level->rewardLayer.Get(), nullptr) << "no reward area";
        EXPECT_NE(level->CameraPosReward.Get(), nullptr) << "no reward camera";
        EXPECT_FALSE(level->rewardLayer->GetComponentsInChildren<Gameplay::Game::Loot>().empty())
            << "no loot";
        // An anchor that holds no cube falls at the first piece cut loose
        // anywhere on its grid, and whatever hangs from it with it.
        for (Voxelizer* grid : level->gameObject().GetComponentsInChildren<Voxelizer>())
            for (const auto& ref : grid->handles) {
                // Nothing is known about the cubes an anchor holds until the frame above has run,
                // so this check must stay behind it.
                const Gameplay::Game::Handle* anchor = ref.Get();
                ASSERT_NE(anchor, nullptr) << grid->gameObject().name() << ": a missing anchor";
                EXPECT_FALSE(anchor->Connects().empty())
                    << grid->gameObject().name() << ": the anchor " << anchor->gameObject().name()
                    << " holds no cube";
            }
        for (size_t s = 0; s < level->layers.size(); ++s) {
            SCOPED_TRACE("stage " + std::to_string(s + 1));
            const Gameplay::Game::LevelLayer& stage = level->layers[s];
            ASSERT_NE(stage.CheckDone.Get(), nullptr) << "no activator";
            ASSERT_NE(stage.CameraPos.Get(), nullptr) << "no camera place";
            ASSERT_NE(stage.ToolsPos.Get(), nullptr) << "no tool place";
            EXPECT_NE(stage.Layer.Get(), nullptr) << "no stage root";

            if (auto* parts =
                    dynamic_cast<Gameplay::Game::DestroyActivator*>(stage.CheckDone.Get())) {
                // Struck, not pushed: a free body drifts out of the hammer's reach.
                std::vector<platform::GameObject*> targets{parts->view.Get()};
                // The view object is tested together with the parts, so it needs a frozen body
                // too. A part left empty in the file arrives here as null and stops the test.
                for (const auto& p : parts->parts)
                    targets.push_back(p.Get());
                for (platform::GameObject* t : targets) {
                    ASSERT_NE(t, nullptr) << "a hammer target that is not there";
                    auto* rb = t->GetComponent<platform::Rigidbody>();
                    // Either way of holding the body still is enough. A target with no body at all
                    // fails as well, because the null pointer ends the condition before its state
                    // is read.
                    EXPECT_TRUE(rb &&
                                (rb->isKinematic() || rb->constraints() == platform::kFreezeAll))
                        << t->name() << ": hammer target without a frozen body";
                }
            }
            // The activator of a cutting stage is the grid itself. Stages finished in another way
            // end here, and what follows can rely on having cubes.
            auto* grid = dynamic_cast<Voxelizer*>(stage.CheckDone.Get());
            if (!grid) continue;
            EXPECT_GT(grid->countAllCubes(), 0) << "the grid made no cubes";
            // Sizes are compared as cells in the face of the grid, width times height, without
            // regard to its proportions: 8 x 32 counts the same as 16 x 16.
            smallest = std::min(smallest, grid->size.x * grid->size.y);
            largest = std::max(largest, grid->size.x * grid->size.y);
            using Gameplay::Tools::Tools;
            if (stage.Tools != Tools::Grinder && stage.Tools != Tools::Laser) continue;
            // Grinder and laser work on the plane of the cube centres...
            EXPECT_NEAR(stage.ToolsPos->transform().position().z, grid->CubesZPos(), 0.1f)
                << "tool place off the grid's surface";
            // ...and can only go where the stage camera shows them.
            cam->transform().SetPosition(stage.CameraPos->transform().position());
            cam->transform().SetRotation(stage.CameraPos->transform().rotation());
            const platform::Rect r = grid->CubesRect();
            // The rectangle of the cubes has no depth of its own. Its centre gets the z of the
            // cube centres, the same plane the tool place was held against.
            const Vec3 v = cam->WorldToViewportPoint(Vec3(r.center(), grid->CubesZPos()));
            using Gameplay::Tools::ToolControl;
            // The depth is part of the test because a point behind the camera can also project to
            // x and y within the limits.
            EXPECT_TRUE(v.x >= ToolControl::kViewportMinX && v.x <= ToolControl::kViewportMaxX &&
                        v.y >= ToolControl::kViewportMinY && v.y <= ToolControl::kViewportMaxY &&
                        v.z > 0)
                << "grid centre outside the tool's reach on screen: " << v.x << ", " << v.y;
        }
        // The copy goes before the next one is made, so that the levels do not pile up in one
        // world.
        engine().Destroy(&level->gameObject());
        Frames(1);
    }
    EXPECT_FALSE(log.Contains("rror")) << "building the levels logged an error";
    // The catalogue's spread of grid sizes, from first walls to vault doors.
    EXPECT_GE(files.size(), 30u);
    // Together these ask for one grid of at most 256 cells and one of at least 9216.
    EXPECT_LE(smallest, 16 * 16);
    EXPECT_GE(largest, 96 * 96);
}

// Where a stage's traps can reach: beams along their whole slide, a turning
// cross's ring, fences. The tool's alarm detector is a 0.4 x 0.4 box (times
// the stage's tool scale) round the tool holder.
struct TrapReach {
    // A straight beam flattened to the xy plane, with half its thickness. Depth plays no part in
    // any of these tests.
    struct Segment {
        platform::Vec2 a, b;
        float radius;
    };
    std::vector<Segment> beams;           // lasers along their slide, crosses at rest
    std::vector<platform::Bounds> boxes;  // fences
    // The band between two distances from the turning centre, which stands for each angle the
    // cross can take.
    struct Ring {
        platform::Vec2 centre;
        float inner, outer;
    };
    std::vector<Ring> rings;  // turning crosses

    explicit TrapReach(platform::GameObject& root) {
        using namespace Gameplay::Traps;
        for (LaserAlarm* l : root.GetComponentsInChildren<LaserAlarm>(true)) {
            const Vec3 p = l->transform().position();
            const platform::Vec2 dir = platform::Vec2(l->transform().forward());
            // The slide is stood for by 21 copies of the beam, from the place at rest to the full
            // offset. An offset of 2 gives copies 0.1 apart, and a laser that does not slide gives
            // 21 equal ones.
            for (int i = 0; i <= 20; ++i) {
                const platform::Vec2 a = platform::Vec2(p) + l->animOffset * (i / 20.f);
                beams.push_back({a, a + dir * LaserAlarm::kBeamLength, 0.03f});
            }
        }
        for (ElectroAlarm* f : root.GetComponentsInChildren<ElectroAlarm>(true))
            if (auto* c = f->gameObject().GetComponent<platform::Collider>())
                boxes.push_back(c->bounds());
        for (RotatingBeamTrap* r : root.GetComponentsInChildren<RotatingBeamTrap>(true)) {
            // The ring starts inside out, inner huge and outer zero, so the first beam sets both.
            // If no beam has a capsule it stays that way and Touches finds nothing in it.
            Ring ring{platform::Vec2(r->transform().position()), 1e9f, 0};
            for (auto& ref : r->MyBeams) {
                auto* cap = ref ? ref->GetComponent<platform::CapsuleCollider>() : nullptr;
                if (!cap) continue;
                // The capsule is taken to lie along the local x axis of its object, so turning
                // that axis gives the direction of the beam in the world.
                const Vec3 axis = ref->transform().rotation() * Vec3(1, 0, 0);
                const float half = cap->height() * 0.5f;
                const platform::Vec2 c(cap->bounds().center);
                beams.push_back({c - platform::Vec2(axis) * half, c + platform::Vec2(axis) * half,
                                 cap->radius()});
                const float d = glm::length(c - ring.centre);
                // No point on the beam's middle line is nearer than d - half or farther than d +
                // half, whichever way it points. A beam of length 1.2 centred 1 away from the
                // middle gives 0.4 to 1.6. One centred on the middle gives a negative inner
                // distance, so the whole disc counts as swept.
                ring.inner = std::min(ring.inner, d - half);
                ring.outer = std::max(ring.outer, d + half);
            }
            // A cross that stands still blocks only where its beams lie, and those are in the list
            // already.
            if (r->RotationSpeed != 0) rings.push_back(ring);
        }
    }
    // The detector at p touches a beam at rest or a fence.
    bool TouchesAtRest(platform::Vec2 p, float half) const {
        // Two boxes overlap when their centres are closer than the sum of their half sizes on both
        // axes. Boxes that just meet at an edge do not count.
        for (const platform::Bounds& b : boxes)
            if (std::abs(p.x - b.center.x) < b.extents.x + half &&
                std::abs(p.y - b.center.y) < b.extents.y + half)
                return true;
        for (const Segment& s : beams)
            for (int i = 0; i <= 200; ++i) {
                // The beam is walked in 201 points, each taken as a small square as wide as the
                // beam. Squares reach a little further at the corners than a round beam, so the
                // test leans towards reporting a touch.
                const platform::Vec2 q = s.a + (s.b - s.a) * (i / 200.f);
                if (std::abs(q.x - p.x) < half + s.radius && std::abs(q.y - p.y) < half + s.radius)
                    return true;
            }
        return false;
    }
    // ...or anything a turning cross sweeps.
    bool Touches(platform::Vec2 p, float half) const {
        for (const Ring& r : rings) {
            // The detector is treated as a circle through its corners: 1.42 is just above the
            // square root of 2, the ratio of half diagonal to half side. With a half side of 0.22
            // that is about 0.31. It touches when this span around d overlaps the ring.
            const float d = glm::length(p - r.centre);
            if (d + half * 1.42f > r.inner && d - half * 1.42f < r.outer) return true;
        }
        return TouchesAtRest(p, half);
    }
    // The rings need no question of their own, since a ring with any reach has also put its beams
    // in the list.
    bool empty() const { return beams.empty() && boxes.empty(); }
};

TEST_F(LevelFilesTest, TrapsAndLocksKeepTheirRules) {
    using Gameplay::Game::LevelLayer;
    LevelManager* lm = LoadGame();
    ASSERT_NE(lm, nullptr);
    // The first two count levels, however many stages of the kind a level has. The two lock kinds
    // are counted stage by stage, and the counters below count objects.
    int trapLevels = 0, lockLevels = 0, codeLocks = 0, dialLocks = 0;
    int lasers = 0, fences = 0, heldCrosses = 0;
    for (size_t i = 0; i < lm->levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        Level* level = engine().Instantiate(*lm->levels[i].Get());
        level->gameObject().SetActive(true);
        Frames(1);
        bool traps = false, locks = false;
        for (size_t s = 0; s < level->layers.size(); ++s) {
            SCOPED_TRACE("stage " + std::to_string(s + 1));
            const LevelLayer& stage = level->layers[s];
            EXPECT_NE(stage.c4position.Get(), nullptr) << "no place for the C4 charge";
            platform::GameObject* root = stage.Layer.Get();
            ASSERT_NE(root, nullptr);
            auto* lock = dynamic_cast<Gameplay::Game::LockActivator*>(stage.CheckDone.Get());
            const TrapReach reach(*root);
            if (lock) {
                locks = true;
                (lock->LockType() == 1 ? codeLocks : dialLocks)++;
                EXPECT_EQ(stage.Tools, Gameplay::Tools::Tools::Not) << "a lock stage has no tool";
                auto* starter = root->GetComponent<Gameplay::Game::LayerActivator>();
                ASSERT_NE(starter, nullptr) << "nothing starts the lock";
                // The starter must point at this very lock in one of its two places. A link to
                // some other lock would leave this stage without a start.
                EXPECT_TRUE(starter->digitalLock.Get() == lock || starter->limbLock.Get() == lock);
            }
            if (!reach.empty()) traps = true;
            // Neither on a first stage (it would start behind the shop or an
            // offer) nor in the first three levels.
            if (s == 0 || i < 3) {
                EXPECT_EQ(lock, nullptr) << "a lock on a first stage or an early level";
                EXPECT_TRUE(reach.empty()) << "a trap on a first stage or an early level";
            }
            for (auto* zone : root->GetComponentsInChildren<Gameplay::Traps::AlarmTrigger>(true)) {
                // A zone that is not a beam would stay live while its beams
                // are switched off with their stage.
                auto* base = zone->MyBase.Get();
                ASSERT_NE(base, nullptr) << zone->gameObject().name();
                bool onBeam = false;
                // Climbs from the zone to the root, so the zone may sit on the beam object itself
                // or anywhere below it. Empty beam entries are passed over.
                for (auto& b : base->MyBeams)
                    for (platform::Transform* t = &zone->transform(); t; t = t->parent())
                        onBeam = onBeam || (b && t == &b->transform());
                EXPECT_TRUE(onBeam) << zone->gameObject().name() << " is not on a beam";
            }
            lasers += static_cast<int>(
                root->GetComponentsInChildren<Gameplay::Traps::LaserAlarm>(true).size());
            fences += static_cast<int>(
                root->GetComponentsInChildren<Gameplay::Traps::ElectroAlarm>(true).size());
            // Counts anchors that sit on or below a rotating trap, so a cross held by two anchors
            // adds two.
            for (auto* h : root->GetComponentsInChildren<Gameplay::Game::Handle>(true))
                if (h->gameObject().GetComponentInParent<Gameplay::Traps::RotatingBeamTrap>())
                    ++heldCrosses;
            if (reach.empty()) continue;
            // The tool holder's flight from the last stage's tool place, and
            // the place it lands on, keep clear of every beam and fence.
            const float half = 0.2f * stage.ToolsScale + 0.02f;
            const platform::Vec2 to(stage.ToolsPos->transform().position());
            // The landing place must also be clear of the whole ring of a turning cross, because
            // the tool stays there while the cross turns. The flight below is held only against
            // beams at rest and fences.
            EXPECT_FALSE(reach.Touches(to, half)) << "the tool lands in a trap's reach";
            if (s > 0) {
                const platform::Vec2 from(level->layers[s - 1].ToolsPos->transform().position());
                int crossing = -1;
                // Tests 101 places along the straight line, both ends included, against the traps
                // of the stage being entered. It stops at the first touch, so k is the percentage
                // of the way that the message reports.
                for (int k = 0; k <= 100 && crossing < 0; ++k)
                    if (reach.TouchesAtRest(from + (to - from) * (k / 100.f), half)) crossing = k;
                EXPECT_EQ(crossing, -1)
                    << "the flight between stages crosses a trap at " << crossing << "% of the way";
            }
        }
        trapLevels += traps ? 1 : 0;
        lockLevels += locks ? 1 : 0;
        engine().Destroy(&level->gameObject());
        Frames(1);
    }
    // The rules above hold trivially for a catalogue without traps or locks. These minimums make
    // sure there was something to check.
    EXPECT_GE(trapLevels, 8);
    EXPECT_GE(lockLevels, 4);
    EXPECT_GT(codeLocks, 0);
    EXPECT_GT(dialLocks, 0);
    EXPECT_GT(lasers, 0);
    EXPECT_GT(fences, 0);
    EXPECT_GT(heldCrosses, 0) << "no rotating cross held by an anchor";
}

TEST_F(LevelFilesTest, TheShopSellsUpgradesAndPlayStartsTheLevel) {
    // The index counts from zero. It is stored before LoadGame, as is the money, so the game comes
    // up at this level with a full wallet.
    store_->SetInt("level_index", 3);  // the fourth level: the first with the shop
    Player::Instance().SetMoney(1000);
    LevelManager* lm = LoadGame();
    ASSERT_NE(lm, nullptr);
    auto* ui = Gameplay::GUI::UIManager::Instance.Get();
    auto* tools = Gameplay::Tools::ToolsManager::instance.Get();
    auto* gm = Gameplay::GameManager::Instance.Get();
    ASSERT_TRUE(ui && tools && gm);
    ASSERT_TRUE(ui->IsShopShown());
    EXPECT_TRUE(gm->IsLoading() || gm->IsStarting()) << "no tool may act behind the shop";
    ui->FakeUI->SetActive(false);  // past the loading cover
    using Gameplay::Tools::Tools;
    // Read before the purchase, so the sums below use the price that was asked for the first
    // upgrade.
    const int cost = tools->GetCost(Tools::Grinder);
    Frames(1);

    // A failed ASSERT in here leaves only the lambda, not the test. A missing button is then
    // reported by its path, and the checks after the call fail in their turn.
    auto tapOn = [&](const std::string& path) {
        platform::GameObject* go = engine().Find(path);
        ASSERT_NE(go, nullptr) << path;
        auto* rect = go->GetComponent<platform::ui::RectTransform>();
        ASSERT_NE(rect, nullptr);
        // The tap is booked for the current frame at the middle of the button on screen. The
        // frames after it let the game handle the tap before the caller looks at the result.
        input_->Tap(input_->frame(), rect->ScreenRect().center());
        Frames(3);
    };
    const std::string upgrades = "Game/UICanvas/Screens/Shop/Panel/Upgrades/";
    tapOn(upgrades + "Grinder");
    EXPECT_EQ(tools->GetLevel(Tools::Grinder), 1);
    EXPECT_EQ(Player::Instance().Money(), 1000 - cost);
    EXPECT_EQ(engine().Find("Game/UICanvas/Scores/Money")->GetComponent<platform::ui::Text>()->text,
              std::to_string(1000 - cost))
        << "the wallet shows what is left to spend";
    EXPECT_TRUE(gm->IsStarting()) << "a purchase must not start the level";

    // The cutters are locked before level 8: a tap buys nothing.
    tapOn(upgrades + "Cutters");
    EXPECT_EQ(tools->GetLevel(Tools::Cutters), 0);

    // Comes last because it closes the shop, and the upgrade buttons are needed before that.
    tapOn("Game/UICanvas/Screens/Shop/Play");
    EXPECT_FALSE(ui->IsShopShown());
    EXPECT_TRUE(gm->IsPlaying());
    EXPECT_FALSE(log.Contains("rror")) << "the shop logged an error";
}

}  // namespace
