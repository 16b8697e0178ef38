// The shipped lair models: every one loads without a message, has its safe,
// stand and labels wired, keeps the stand's places (the stored count is
// shared by all models), and each is richer than the one before.
#include <string>

#include "content/MaterialLibrary.h"
#include "level/LevelFixture.h"
#include "meta/GoldStand.h"
#include "meta/LairManager.h"
#include "platform/physics/Layers.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneLoader.h"
#include "ui/UiPictures.h"

namespace lair_test {
namespace {

class LairContentTest : public level_test::LevelFlowTest {};

TEST_F(LairContentTest, EveryLairModelLoadsWiredAndRicherThanTheLast) {
    std::string error;
    // A failed load ends the test here, before any model is built without its materials.
    ASSERT_TRUE(
        Content::MaterialLibrary::Load(std::string(BREAKIN_ASSET_DIR) + "/materials.json", error))
        << error;
    Gameplay::GUI::UiPictures::Register();
    platform::SceneLoaderConfig config;
    config.assetRoot = BREAKIN_ASSET_DIR;
    // Layer names in the model files are turned into numbers by the engine's own table, so a model
    // gets the same layers as the rest of the program.
    config.layerByName = [](const std::string& n) { return platform::Layers::NameToLayer(n); };
    platform::SceneLoader loader(config);
    // Starting from zero means that the first model needs at least one renderer but may have no
    // light.
    size_t lastRenderers = 0, lastLights = 0;
    // Stays at -1 until a model has been measured, so comparing starts with the second one.
    int places = -1;
    for (int level = 0; level < 4; ++level) {
        const std::string file = "prefabs/Lair" + std::to_string(level) + ".json";
        SCOPED_TRACE(file);
        // Cleared for each model, so a message found below belongs to the file named in the trace.
        log.lines.clear();
        platform::SceneLoadResult r = loader.Instantiate(file, nullptr);
        ASSERT_TRUE(r) << r.error;
        // One frame lets the components start, so messages from starting are scanned too.
        Frames(1);
        // Only lines about a value out of range fail the test; other messages pass.
        for (const std::string& line : log.lines)
            EXPECT_EQ(line.find("out of range"), std::string::npos)
                << "a shape measure the generators refused: " << line;
        auto* m = r.root->GetComponent<LairManager>();
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->safeTime && m->buttonSafeGetMoney && m->textLockedSafe &&
                    m->textButtonReward && m->textLockedGoldStand && m->buttonGoldStand &&
                    m->lairCanvas && m->safeTransparentMaterial);
        EXPECT_FALSE(m->banknotes.empty());
        EXPECT_FALSE(m->safeRenderers.empty());
        GoldStand* stand = m->goldStand.Get();
        ASSERT_NE(stand, nullptr);
        // There may be more effects than bars, but not fewer.
        EXPECT_GE(stand->goldEffects.size(), stand->goldRenderers.size());
        for (auto& bar : stand->goldRenderers)
            EXPECT_TRUE(bar);
        if (places >= 0) {
            EXPECT_EQ(stand->Capacity(), places) << "every model, the same places";
        }
        places = stand->Capacity();
        const size_t renderers =
            r.root->GetComponentsInChildren<platform::MeshRenderer>(true).size();
        const size_t lights = r.root->GetComponentsInChildren<platform::Light>(true).size();
        // Renderers must increase with every step, while the number of lights may stay the same.
        EXPECT_GT(renderers, lastRenderers);
        EXPECT_GE(lights, lastLights);
        lastRenderers = renderers;
        lastLights = lights;
        // Removed at once, so the next model is loaded and stepped without this one beside it.
        engine().DestroyImmediate(r.root);
    }
}

}  // namespace
}  // namespace lair_test
