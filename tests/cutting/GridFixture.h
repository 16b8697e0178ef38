#pragma once
// A breakable grid in a live engine: meshes to build it from, a scene-wide
// Settings with the burnt material, and ways to let its region passes run
// out, hold them, or see them fail.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "cutting/GeometryTestMeshes.h"
#include "cutting/Handle.h"
#include "cutting/Voxelizer.h"
#include "foundation/Settings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

// Readable failures: GridPos lives in the global namespace.
inline void PrintTo(const GridPos& pos, std::ostream* out) {
    *out << "(" << pos.x << ", " << pos.y << ")";
}

namespace cutting_test {

using Gameplay::CuttingSystem::Voxelizer;
using Gameplay::Game::Handle;
using platform::GameObject;

inline platform::MeshPtr ToMesh(const Mesh& m) {
    auto mesh = std::make_shared<platform::Mesh>("Wall");
    mesh->SetVertices(m.vertices);
    mesh->SetTriangles(m.indices);
    return mesh;
}

// A slab whose bounds the grid's cells tile exactly: cell (x, y) is the unit
// square [x, x + 1] × [y, y + 1], half a unit deep.
inline platform::MeshPtr Slab(int columns, int rows) {
    return ToMesh(
        BoxMesh(Vec3(0.f), Vec3(static_cast<float>(columns), static_cast<float>(rows), 0.5f)));
}

// Holds every region pass started while it is set, until released. The
// passes run on a worker, so the gate is a monitor.
class PassGate {
public:
    PassGate() {
        Voxelizer::SetRegionPassHook([this] {
            std::unique_lock lock(mutex_);
            ++entered_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
        });
    }
    ~PassGate() {
        Open();
        Voxelizer::SetRegionPassHook(nullptr);
        Voxelizer::WaitForRegionPasses();
    }
    // Returns once a held pass is waiting at the gate.
    void WaitUntilHeld() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return entered_ > 0; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Passes requested from now on run freely (a held one stays held).
    void Detach() { Voxelizer::SetRegionPassHook(nullptr); }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int entered_ = 0;
    bool open_ = false;
};

class GridTest : public EngineTest {
protected:
    GridTest() {
        platform::PhysicsWorld::For(engine());
        GameObject* s = engine().CreateObject("Settings");
        settings_ = s->AddComponent<Gameplay::Settings>();
        burnt_ = platform::Material::Create("Burnt");
        settings_->BurntCubeMaterial = burnt_;
        material_ = platform::Material::Create("Brick");
    }
    ~GridTest() override { Voxelizer::WaitForRegionPasses(); }

    // A grid object "Wall" over the mesh (no mesh components when null),
    // started by one frame. setup runs before the start.
    Voxelizer* MakeGrid(GridPos size, const platform::MeshPtr& mesh,
                        const std::function<void(Voxelizer&)>& setup = {},
                        platform::Vec3 position = platform::Vec3(0)) {
        GameObject* wall = engine().CreateObject("Wall");
        wall->transform().SetPosition(position);
        if (mesh) {
            wall->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
            wall->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(material_);
        }
        auto* grid = wall->AddComponent<Voxelizer>();
        grid->size = size;
        grid->percentComplete = 100;
        if (setup) setup(*grid);
        engine().Frame();
        return grid;
    }

    // An anchor whose box spans the cells [x0, x1] × [y0, y1] of a Slab grid
    // at the origin.
    Handle* MakeHandle(const std::string& name, int x0, int y0, int x1, int y1) {
        GameObject* go = engine().CreateObject(name);
        go->transform().SetPosition(
            platform::Vec3((x0 + x1 + 1) * 0.5f, (y0 + y1 + 1) * 0.5f, 0.25f));
        go->AddComponent<platform::BoxCollider>()->SetSize(platform::Vec3(
            static_cast<float>(x1 - x0) + 0.9f, static_cast<float>(y1 - y0) + 0.9f, 1.f));
        return go->AddComponent<Handle>();
    }

    // Destroys the cube at each position with one hit.
    static void Cut(Voxelizer& grid, const std::vector<GridPos>& cells) {
        for (GridPos p : cells)
            grid.HitCube(p, 1.f, 1000.f);
    }

    // Lets passes and follow-ups run out, one frame after each, until a frame
    // starts none: every region found so far has then been deleted.
    void Settle(Voxelizer& grid) {
        for (int guard = 0; guard < 1000; ++guard) {
            Voxelizer::WaitForRegionPasses();
            const int before = grid.regionPassCount();
            engine().Frame();
            if (grid.regionPassCount() == before && !grid.isWaitProcessRegionInfo()) return;
        }
        FAIL() << "region passes never settled";
    }

    Gameplay::Settings* settings_ = nullptr;
    platform::MaterialPtr burnt_;
    platform::MaterialPtr material_;
};

// Positions of the square ring from (lo, lo) to (hi, hi).
inline std::vector<GridPos> Ring(int lo, int hi) {
    std::vector<GridPos> out;
    for (int y = lo; y <= hi; ++y)
        for (int x = lo; x <= hi; ++x)
            if (x == lo || x == hi || y == lo || y == hi) out.push_back({x, y});
    return out;
}

}  // namespace cutting_test
