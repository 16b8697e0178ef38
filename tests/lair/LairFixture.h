/*
 * Puts up a complete lair for a test without any scene file. SetUp builds three detached model
 * trees, and RestartLair hands them to a new Lair as its levels 0, 1 and 2, together with price
 * and factor lists of the same length. RestartLair replaces only the Lair object and leaves the
 * store and the clock alone, so a second call stands for a restart of the program. A test
 * therefore writes its stored values first, then calls RestartLair, and only after that goes
 * through Manager or Stand, which read the lair pointer.
 */
#pragma once
// A lair of three levels beside a live level and a booster keeper. Each
// model is a small tree made in code, kept out of the world as a prefab is:
// a safe of one renderer with two banknote objects, labels and buttons, and
// a gold stand of three places. Prices 0 / 1500 / 4000, factors 1 / 2 / 3.
#include <string>

#include "foundation/Player.h"
#include "foundation/Store.h"
#include "meta/ButtonUpgradeLair.h"
#include "meta/GoldStand.h"
#include "meta/Lair.h"
#include "meta/LairManager.h"
#include "meta/MetaFixture.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

namespace lair_test {

using platform::GameObject;

class LairTest : public meta_test::MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        Player::Instance().SetMoney(0);
        for (int i = 0; i < 3; ++i)
            models[i] = MakeModel("Model" + std::to_string(i), 3);
    }
    void TearDown() override {
        // A test may end without ever making a lair, hence the check. The lair goes before the
        // base tears down what it set up.
        if (lair) engine().DestroyImmediate(&lair->gameObject());
        MetaTest::TearDown();
    }

    static void StoreIndex(int index) { Common::Store::Get().SetInt("level_index", index); }

    GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* go = engine().CreateDetached(name, &parent->transform());
        return go;
    }
    platform::MeshRenderer* Renderer(GameObject* go) {
        go->AddComponent<platform::MeshFilter>()->SetSharedMesh(platform::Mesh::Cube());
        return go->AddComponent<platform::MeshRenderer>();
    }
    platform::ui::Text* Label(GameObject* parent, const std::string& name) {
        return Child(parent, name)->AddComponent<platform::ui::Text>();
    }
    // A label under an object that is already in the world.
    platform::ui::Text* LiveLabel(GameObject* parent, const std::string& name) {
        return engine()
            .CreateObject(name, &parent->transform())
            ->AddComponent<platform::ui::Text>();
    }

    // Fills in by hand the fields a scene file would give. The lair shows a clone of this tree, so
    // a change to a model reaches only the lairs made after it.
    GameObject* MakeModel(const std::string& name, int places) {
        GameObject* root = engine().CreateDetached(name);
        auto* m = root->AddComponent<LairManager>();
        m->safeTime = Label(root, "SafeTime");
        m->textLockedSafe = Label(root, "SafeLocked");
        m->textLockedGoldStand = Label(root, "StandLocked");
        GameObject* take = Child(root, "ButtonGetSafeMoney");
        m->buttonSafeGetMoney = take;
        m->textButtonReward = Label(take, "Label");
        m->buttonGoldStand = Child(root, "StandButton");
        GameObject* safe = Child(root, "Safe");
        m->safeModel = safe;
        Renderer(safe)->SetSharedMaterial(steel);
        for (int i = 0; i < 2; ++i)
            m->banknotes.emplace_back(Child(safe, "Notes" + std::to_string(i)));
        m->safeTransparentMaterial = glass;
        GameObject* standObj = Child(root, "Stand");
        auto* stand = standObj->AddComponent<GoldStand>();
        stand->renderers.emplace_back(Renderer(Child(standObj, "Body")));
        stand->renderers.back()->SetSharedMaterial(steel);
        stand->transparentMaterial = glass;
        stand->goldMaterial = gold;
        // The stand's body and its empty bars share one glass material, so a locked body and an
        // emptied place are both recognised by the same pointer.
        stand->goldMaterialTransparent = glass;
        // Bars and effects are added in pairs, so index i means the same place in both lists.
        // Their number is the stand's cap: with 3 places, five gold bars count as 3.
        for (int i = 0; i < places; ++i) {
            stand->goldRenderers.emplace_back(Renderer(Child(standObj, "Bar" + std::to_string(i))));
            stand->goldEffects.emplace_back(Child(standObj, "Shine" + std::to_string(i)));
        }
        m->goldStand = stand;
        return root;
    }

    // The lair made anew, as after the game was closed and started again.
    Lair* RestartLair() {
        // Destroyed at once, so that the old lair is gone before the new one is made within this
        // same call.
        if (lair) engine().DestroyImmediate(&lair->gameObject());
        GameObject* go = engine().CreateObject("Lair");
        // Kept switched off until the lists are filled, so that the component comes alive with its
        // levels, prices and factors in place.
        go->SetActive(false);
        lair = go->AddComponent<Lair>();
        for (GameObject* m : models)
            lair->Lairs.emplace_back(m);
        // Both lists are indexed by lair level: going from level 0 to 1 costs 1500 and raises the
        // factor from 1 to 2.
        lair->costUpgrade = {0, 1500, 4000};
        lair->upgradeFactor = {1, 2, 3};
        go->SetActive(true);
        Frames(1);
        return lair;
    }

    // Ask again after an upgrade or a restart, because the model and its manager are replaced
    // then.
    LairManager* Manager() const { return lair->LairManager.Get(); }
    GoldStand* Stand() const { return Manager()->goldStand.Get(); }
    // An empty reference counts as not shown. Only the object's own switch is read, so an object
    // under a hidden parent still counts as shown.
    static bool Shown(const platform::Ref<GameObject>& go) { return go && go->activeSelf(); }
    template <class C>
    static bool Shown(const platform::Ref<C>& c) {
        return c && c->gameObject().activeSelf();
    }
    int Boosters() const {
        using meta_test::BoosterType;
        return keeper->GetBoosterCount(BoosterType::c4) +
               keeper->GetBoosterCount(BoosterType::laser) +
               keeper->GetBoosterCount(BoosterType::timer);
    }

    platform::MaterialPtr steel = platform::Material::Create("Steel");
    platform::MaterialPtr glass = platform::Material::Create("Glass");
    platform::MaterialPtr gold = platform::Material::Create("Gold");
    GameObject* models[3] = {};
    // Null until a lair is made. A test that builds its own must store it here, or TearDown will
    // not destroy it.
    Lair* lair = nullptr;
};

}  // namespace lair_test
