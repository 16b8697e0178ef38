// The shipped shelf against the shipped levels: every piece a level drops
// has its place on the shelf, every shelf item is dropped by some level,
// and every set has pieces and a final item with a reward.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "GameServicesFixture.h"
#include "app/GameScene.h"
#include "content/MaterialLibrary.h"
#include "meta/CollectionFinalView.h"
#include "meta/CollectionManager.h"
#include "meta/CollectionView.h"
#include "platform/core/Files.h"
#include "platform/physics/Layers.h"
#include "platform/scene/SceneLoader.h"

namespace {

// The parser is called with exceptions off, so text that is not JSON gives a discarded value
// instead of a throw. Such a value is neither object nor array, so Drops finds nothing in it.
nlohmann::json ReadJson(const std::string& path) {
    std::string text;
    EXPECT_TRUE(platform::ReadTextFile(path, text)) << path;
    return nlohmann::json::parse(text, nullptr, false);
}

// Walks the whole tree, whatever the nesting, and adds the ids to `out`. The caller passes the
// same set for each level, so a piece dropped by several levels counts once.
void Drops(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        // An id counts only with the flag set to true; a missing flag reads as false. The object's
        // own members are still searched afterwards, whether it matched or not.
        if (j.value("isCollection", false) && j.contains("collectionId"))
            out.insert(j["collectionId"].get<std::string>());
        for (const auto& [k, v] : j.items())
            Drops(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j)
            Drops(v, out);
    }
}

class CollectionContentTest : public GameServicesTest {};

TEST_F(CollectionContentTest, ShelfAndLevelsAgreeBothWays) {
    const std::string assets = app::AssetDir();
    std::string error;
    ASSERT_TRUE(Content::MaterialLibrary::Load(assets + "/materials.json", error)) << error;
    platform::SceneLoaderConfig config;
    config.assetRoot = assets;
    config.layerByName = [](const std::string& n) { return platform::Layers::NameToLayer(n); };
    platform::SceneLoader loader(config);
    platform::SceneLoadResult shelf = loader.Load("prefabs/CollectionShelf.json");
    ASSERT_TRUE(shelf) << shelf.error;
    auto* manager = shelf.root->GetComponent<CollectionManager>();
    ASSERT_NE(manager, nullptr);

    // The map is keyed by id, so a second view with the same id is refused by emplace and
    // reported, while the first one stays.
    std::map<std::string, const CollectionView*> views;
    for (const CollectionView* v : shelf.root->GetComponentsInChildren<CollectionView>(true))
        EXPECT_TRUE(views.emplace(v->collectionId, v).second) << "two views of " << v->collectionId;

    // One set for all groups: a piece listed in two different groups fails just as one listed
    // twice in the same group does.
    std::set<std::string> pieces;
    for (const CollectionItemGroup& g : manager->collections) {
        EXPECT_FALSE(g.Items.empty())
            << g.FinalItem.id << ": a set with no pieces completes at once";
        for (const CollectionItem& item : g.Items) {
            EXPECT_TRUE(pieces.insert(item.id).second) << item.id;
            EXPECT_TRUE(views.count(item.id)) << item.id << " has no place on the shelf";
        }
        // These two checks are ASSERTs because the iterator and the component are dereferenced
        // right after them.
        auto it = views.find(g.FinalItem.id);
        ASSERT_NE(it, views.end()) << g.FinalItem.id << " has no place on the shelf";
        auto* final = it->second->gameObject().GetComponent<CollectionFinalView>();
        ASSERT_NE(final, nullptr) << g.FinalItem.id;
        EXPECT_FALSE(final->rewards.empty()) << g.FinalItem.id;
        EXPECT_FALSE(final->rewardId.empty()) << g.FinalItem.id;
    }
    // Each listed id was looked up above, so equal sizes mean no view is left over. Two sets of
    // three pieces, for instance, need 6 + 2 = 8 views. A final item that reused a piece's id
    // would also fail here, being counted twice on the right but once on the left.
    EXPECT_EQ(views.size(), pieces.size() + manager->collections.size()) << "a view of no item";

    const nlohmann::json catalogue = ReadJson(assets + "/levels/catalogue.json");
    std::set<std::string> dropped;
    for (const auto& file : catalogue["levels"])
        Drops(ReadJson(assets + "/" + file.get<std::string>()), dropped);
    // Final items are not in `pieces`, so a level that drops one directly fails here: they are
    // earned by completing a set.
    for (const std::string& id : dropped)
        EXPECT_TRUE(pieces.count(id)) << id << " is dropped by a level but not a shelf piece";
    for (const std::string& id : pieces)
        EXPECT_TRUE(dropped.count(id)) << id << " is on the shelf but no level drops it";
}

}  // namespace
