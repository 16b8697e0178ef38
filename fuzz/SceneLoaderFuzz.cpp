// libFuzzer target over the scene and level loader: any text, taken as a
// level file, is parsed, built into the world with every component type of
// the game registered (so creation callbacks run on what the file set), and
// removed again. It must come back with a tree or a message, never crash,
// leak, hang or run the memory out. Prefab paths in the text resolve
// against the shipped assets.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/GameScene.h"
#include "content/MaterialLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneLoader.h"
#include "platform/sequence/Sequence.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UI.h"

namespace {

struct World {
    std::unique_ptr<platform::KeyValueStore> store = platform::KeyValueStore::OpenInMemory();
    platform::Engine engine{std::make_unique<platform::VirtualClock>(),
                            platform::EngineConfig{.fixedFrameDelta = 1.0 / 60}};
    std::unique_ptr<platform::SceneLoader> loader;

    World() {
        platform::Log::SetEcho(false);
        platform::KeyValueStore::SetCurrent(store.get());
        platform::Tween::Init(2000);
        platform::Tween::Attach(engine);
        platform::Sequences::Attach(engine);
        platform::Input::Attach(engine);
        platform::Physics::Attach(engine);
        platform::ui::UI::Attach(engine);
        platform::Screen::SetSize(540, 960);
        const std::string assets = app::AssetDir();
        std::string error;
        Content::MaterialLibrary::Load(assets + "/materials.json", error);
        platform::SceneLoaderConfig config;
        config.assetRoot = assets;
        config.layerByName = [](const std::string& n) { return platform::Layers::NameToLayer(n); };
        loader = std::make_unique<platform::SceneLoader>(config);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::SceneLoadResult r = world.loader->LoadText(text, "levels/fuzz.json");
    if (r) world.engine.DestroyImmediate(r.root);
    // Prefab templates are kept by the loader; drop them so runs stay independent.
    world.loader->ClearPrefabs();
    return 0;
}
