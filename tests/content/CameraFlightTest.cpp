// Every catalogue level played stage by stage in the game scene, frame by
// frame through each camera flight (stage to stage, a stage's second place,
// the last stage to the loot): the camera never stands inside anything that
// is still drawn. A grid's stage is ended with all its cubes still there, the
// worst a player can leave behind, so a flight through what is left of an
// obstacle has to clear its own way.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CatalogueFixture.h"
#include "app/GameScene.h"
#include "cutting/Voxelizer.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace {

using Gameplay::CuttingSystem::Voxelizer;
using Gameplay::Game::Level;
using Gameplay::Game::LevelManager;
using platform::Vec3;

// The near plane sits this far in front of the eye: a surface nearer than
// that cuts the view open.
constexpr float kNear = 0.1f;

std::string PathOf(const platform::GameObject& go) {
    std::string path = go.name();
    for (const platform::Transform* t = go.transform().parent(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<Level>()) break;
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

// The first drawn renderer of the level that the eye stands in, or null.
const platform::MeshRenderer* DrawnAround(Level& level, const Vec3& eye) {
    for (platform::MeshRenderer* r :
         level.gameObject().GetComponentsInChildren<platform::MeshRenderer>()) {
        if (!r->enabled() || !r->gameObject().activeInHierarchy()) continue;
        const auto& mat = r->sharedMaterial();
        if (mat && mat->name() == "Guide Line") continue;
        const platform::Bounds b = r->bounds();
        const Vec3 d = glm::abs(eye - b.center) - b.extents;
        if (d.x < kNear && d.y < kNear && d.z < kNear) return r;
    }
    return nullptr;
}

class CameraFlightTest : public CatalogueTest {
protected:
    // Steps through a camera flight, reporting each solid the eye enters.
    void Fly(Level& level, const platform::Camera& cam, const std::string& flight) {
        std::string last;
        for (int f = 0; f < 66; ++f) {
            engine().Frame();
            const platform::MeshRenderer* r = DrawnAround(level, cam.transform().position());
            const std::string what = r ? PathOf(r->gameObject()) : "";
            if (r && what != last)
                ADD_FAILURE() << flight << ": the camera passes through " << what;
            last = what;
        }
    }
};

TEST_F(CameraFlightTest, NoCameraFlightPassesThroughWhatIsDrawn) {
    LevelManager* lm = LoadGame();
    ASSERT_NE(lm, nullptr);
    platform::Camera* cam = platform::Camera::main();
    ASSERT_NE(cam, nullptr);
    const int count = static_cast<int>(lm->levels.size());
    for (int i = 0; i < count; ++i) {
        lm->curLevelIndex = i;
        lm->RestartLevel();
        Frames(2);
        Level* level = lm->GetCurLevel();
        ASSERT_NE(level, nullptr);
        const std::string name = "level " + std::to_string(i + 1);
        SCOPED_TRACE(name);
        if (const platform::MeshRenderer* r = DrawnAround(*level, cam->transform().position()))
            ADD_FAILURE() << name << ": the first view stands in " << PathOf(r->gameObject());
        for (int stage = 1; !level->layers.empty(); ++stage) {
            const std::string at = name + ", after stage " + std::to_string(stage);
            if (level->IsCameraAdditionalPos()) {
                level->CurLayerCameraMoveAdditional({});
                Fly(*level, *cam, at + "'s second place");
            }
            Gameplay::Game::BaseActivator* done = level->layers.front().CheckDone.Get();
            ASSERT_NE(done, nullptr);
            // A grid ends with its cubes standing; anything else as it would.
            if (dynamic_cast<Voxelizer*>(done))
                done->Done();
            else
                done->ForceDone();
            Fly(*level, *cam, at);
        }
    }
}

}  // namespace
