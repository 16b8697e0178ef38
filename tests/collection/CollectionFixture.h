/*
 * Wires a working collection out of single components, so that tests need no prefab. SetUp builds
 * what outlives the shelf, namely the booster keeper, the camera and its overview point, and then
 * calls Restart, which builds everything else under one root object and refills the shared
 * pointers. The store and the keeper's counts carry over a Restart, while pointers to the old
 * shelf's parts are dead after it. Tests act through the manager, the views and Drag, and read the
 * outcome through Stored and Boosters.
 */
#pragma once
// A small shelf built in code: two sets (a, b: two items each; c: one item)
// with their final items, the collection camera with its stations and a
// booster keeper, on the in-memory store. Restart() makes the shelf anew
// from the store, as after the game was closed and started again.
#include <string>
#include <vector>

#include "GameServicesFixture.h"
#include "foundation/Store.h"
#include "meta/BoosterManager.h"
#include "meta/CameraCollection.h"
#include "meta/CollectionBoosters.h"
#include "meta/CollectionFinalView.h"
#include "meta/CollectionManager.h"
#include "meta/CollectionView.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace collection_test {

using Gameplay::Boosters::BoosterManager;
using Gameplay::Boosters::BoosterType;
using platform::GameObject;
using platform::Vec3;

class CollectionTest : public GameServicesTest {
protected:
    // The base comes first because the engine is used at once, and Restart comes last because it
    // hands `overview` to the manager.
    void SetUp() override {
        GameServicesTest::SetUp();
        GameObject* keeperGo = engine().CreateObject("Boosters");
        keeper = keeperGo->AddComponent<BoosterManager>();
        for (BoosterType t : {BoosterType::c4, BoosterType::laser, BoosterType::timer}) {
            Gameplay::Boosters::Booster b;
            b.Type = t;
            // Starting from zero lets a test read a booster count directly as the amount that was
            // paid.
            b.defaultCount = 0;
            b.timeAddMinutes = 60;
            keeper->boosters.push_back(b);
        }
        GameObject* camGo = engine().CreateObject("CameraCollection");
        // Kept inactive while its components are added, so that the collection camera wakes with
        // the Camera already beside it.
        camGo->SetActive(false);
        camGo->AddComponent<platform::Camera>();
        camera = camGo->AddComponent<CameraCollection>();
        camGo->SetActive(true);
        overview = engine().CreateObject("Overview");
        overview->transform().SetPosition(Vec3(0, 2, -6));
        Restart();
    }

    // The shelf made anew from the store.
    CollectionManager* Restart() {
        // Null on the first call, from SetUp. The stations, the effect and the views are children
        // of the shelf, so destroying the root takes them along.
        if (shelf) engine().DestroyImmediate(shelf);
        shelf = engine().CreateObject("Shelf");
        shelf->SetActive(false);  // woken once set up, as a loaded file is
        top = engine().CreateObject("ShelfTop", &shelf->transform());
        // The slide runs between these two heights: camPos 0 stands at y = 3 and camPos 1 at y =
        // 1.
        top->transform().SetPosition(Vec3(0, 3, -3));
        bottom = engine().CreateObject("ShelfBottom", &shelf->transform());
        bottom->transform().SetPosition(Vec3(0, 1, -3));
        manager = shelf->AddComponent<CollectionManager>();
        manager->collections = {Group({"a1", "a2"}, "a_final"), Group({"b1", "b2"}, "b_final"),
                                Group({"c1"}, "c_final")};
        manager->TransparentMaterial = platform::Material::Create("ghost");
        GameObject* fx = engine().CreateObject("EffectNew", &shelf->transform());
        fx->SetActive(false);
        manager->effectNew = fx;
        manager->cameraOverview = overview;
        manager->shelfTop = top;
        manager->shelfBottom = bottom;
        // The old pointers went with the destroyed shelf, so both lists are emptied before they
        // are refilled.
        views.clear();
        // Runs on through both loops, half a unit a step: a1 stands at 0.5, a2 at 1, b1 at 1.5,
        // and the finals at 3, 3.5 and 4. Tests compare positions with these numbers, so a new id
        // put in the middle moves the ones after it.
        float x = 0;
        for (const char* id : {"a1", "a2", "b1", "b2", "c1"})
            views.push_back(View(id, Vec3(x += 0.5f, 2, 0)));
        finals.clear();
        for (const char* id : {"a_final", "b_final", "c_final"}) {
            // A final item carries two components on one object: the plain view, which holds its
            // id, and the final view, which holds its rewards.
            CollectionView* v = View(id, Vec3(x += 0.5f, 2.5f, 0));
            auto* f = v->gameObject().AddComponent<CollectionFinalView>();
            f->rewardId = "Icon";
            finals.push_back(f);
        }
        // Two rewards in the first list let a test check the order of payment. The third set's
        // final keeps an empty list.
        finals[0]->rewards = {{BoosterType::c4, 2}, {BoosterType::timer, 1}};
        finals[1]->rewards = {{BoosterType::laser, 1}};
        shelf->SetActive(true);
        Frames(2);
        return manager;
    }

    static CollectionItemGroup Group(std::vector<std::string> ids, std::string finalId) {
        CollectionItemGroup g;
        for (auto& id : ids)
            g.Items.push_back({id});
        g.FinalItem.id = std::move(finalId);
        return g;
    }

    // Gives each item a material of its own, so that a found piece can be told from one wearing
    // the manager's shared ghost material. It hangs the object under the current shelf, so it
    // needs `shelf` to be set; a test may also call it later to add a view that no set lists.
    CollectionView* View(const std::string& id, Vec3 at) {
        GameObject* go = engine().CreateObject(id, &shelf->transform());
        go->transform().SetPosition(at);
        GameObject* model = engine().CreateObject("Model", &go->transform());
        model->AddComponent<platform::MeshFilter>()->SetSharedMesh(platform::Mesh::Cube());
        auto* r = model->AddComponent<platform::MeshRenderer>();
        r->SetSharedMaterial(platform::Material::Create(id + "_look"));
        auto* v = go->AddComponent<CollectionView>();
        v->collectionId = id;
        return v;
    }

    // A missing key also reads as 0, so a check for 0 does not tell "never written" from "written
    // as 0".
    static int Stored(const std::string& key) { return Common::Store::Get().GetInt(key, 0); }
    int Boosters(BoosterType t) const { return keeper->GetBoosterCount(t); }

    // A press at p, moves through `path`, a release at the last point.
    void Drag(platform::Vec2 p, const std::vector<platform::Vec2>& path) {
        // Each event is stamped with the current frame and followed by one frame, so that press,
        // moves and release are handled one by one. With an empty path the release falls on the
        // press point, which makes a plain tap.
        input_->PointerDown(input_->frame(), p);
        Frames(1);
        for (platform::Vec2 q : path) {
            input_->PointerMove(input_->frame(), q);
            Frames(1);
        }
        input_->PointerUp(input_->frame(), path.empty() ? p : path.back());
        Frames(1);
    }

    BoosterManager* keeper = nullptr;
    CameraCollection* camera = nullptr;
    GameObject* overview = nullptr;
    GameObject* shelf = nullptr;
    GameObject* top = nullptr;
    GameObject* bottom = nullptr;
    CollectionManager* manager = nullptr;
    // In the order built: 0 is a1, 1 is a2, 2 is b1, 3 is b2 and 4 is c1. In `finals`, 0 to 2 are
    // the sets a, b and c.
    std::vector<CollectionView*> views;
    std::vector<CollectionFinalView*> finals;
};

}  // namespace collection_test
