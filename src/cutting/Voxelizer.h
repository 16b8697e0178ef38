#pragma once
// A breakable object. When it starts it turns its mesh into a flat grid of
// small cube objects and hides the mesh; tools wear cubes down with HitCube.
// After every destroyed cube a region pass looks for groups of cubes that no
// longer touch the grid's border, and each such group falls as one body.
// Anchors (Handle) hold the cubes inside their boxes and fall once those are
// gone. As an activator the object is done when percentComplete percent of
// its cubes are gone.
//
// The region pass runs on a worker, at most one per grid at a time; requests
// made while one runs collapse into a single follow-up. The worker labels a
// copy of the grid's occupancy taken on the main thread when the pass is
// requested, so it sees the cubes present at that moment and never reads the
// grid itself. Its results travel through a small hand-off record (the lock,
// the result list and the running flag) that the grid and the running pass
// both own: a grid destroyed while its pass runs only drops its share, and
// the pass finishes into a record nobody reads any more. The pass's labels
// stay in its own copy; nothing on the main thread needs them.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "cutting/CubeMap.h"
#include "cutting/Handle.h"
#include "cutting/MeshVoxelizer.h"
#include "cutting/RegionLabeling.h"
#include "level/BaseActivator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Material;
class ParticleSystem;
}  // namespace platform

namespace Gameplay::CuttingSystem {

class Voxelizer final : public Gameplay::Game::BaseActivator {
    BREAKIN_COMPONENT(Voxelizer)
public:
    // Physics layer of every cube, and of the cubes left when the object is done.
    static constexpr int32_t cubeLayer = 9;
    static constexpr int32_t doneCubeLayer = 20;

    // ---- scene-set ----
    GridPos size{4, 4};           // columns (x) and rows (y)
    int32_t percentComplete = 0;  // share of cubes that must be gone, in percent
    std::vector<platform::Ref<Gameplay::Game::Handle>> handles;
    platform::Ref<Gameplay::Game::BaseActivator> activator;  // made done with this one
    std::vector<platform::Ref<platform::GameObject>> disableObjects;
    float healthCell = 1;      // starting health of every cube
    bool isDropFinal = false;  // when done, drop the whole object

    static void Fields(platform::FieldTable<Voxelizer>& t) {
        // A side of 256 cubes is far above any level's grid (docs/SCENES.md).
        t.Add("size", &Voxelizer::size)
            .Limit(1, 256)
            .Add("percentComplete", &Voxelizer::percentComplete)
            .Limit(0, 100)
            .Add("handles", &Voxelizer::handles)
            .Add("activator", &Voxelizer::activator)
            .Add("disableObjects", &Voxelizer::disableObjects)
            .Add("healthCell", &Voxelizer::healthCell)
            .Add("isDropFinal", &Voxelizer::isDropFinal);
    }

    void Start() override;
    void Update() override;

    // Damages the cube at pos by dt * power; a cube whose health runs out is
    // destroyed and a region pass is requested. Nothing at pos: no effect.
    void HitCube(GridPos pos, float dt, float power);
    // countCubes <= 0, or (1 - countCubes / countAllCubes) * 100 >= percentComplete.
    bool IsComplete() const;
    bool IsCube(GridPos pos) const { return FindCube(pos) != nullptr; }
    // Which of the eight cells round pos hold a cube, in the bits of
    // platform::MeshRenderer::NeighbourBit (the shader's corner darkening).
    uint32_t NeighbourMask(GridPos pos) const;
    void RemoveHandle(Gameplay::Game::Handle* handle);

    bool IsDone() override { return isDone_; }
    void Done() override;
    float GetProgress() override;
    // Removes every cube and anchor at once, then Done.
    void ForceDone() override;

    // World z of the first cube's centre, and the world x-y rectangle spanned
    // by all cube centres, as built; zero without cubes.
    float CubesZPos() const { return cubesZPos_; }
    platform::Rect CubesRect() const { return cubesRect_; }

    int32_t countAllCubes() const { return countAllCubes_; }
    int32_t countCubes() const { return countCubes_; }
    // The cube still in the grid at pos, or null.
    const CubeMap* FindCube(GridPos pos) const;
    // Cubes still in the grid, in creation order (row by row).
    std::vector<GridPos> CubePositions() const;
    bool isProcessRegionInfo() const;
    bool isWaitProcessRegionInfo() const { return isWaitProcessRegionInfo_; }
    // A cover of the set cells of a row-by-row map by rectangles: runs of a
    // row, merged with the run right below when both span the same columns.
    struct CellRect {
        int32_t x = 0, y = 0, width = 0, height = 0;
        bool operator==(const CellRect&) const = default;
    };
    static std::vector<CellRect> CoverRuns(const std::vector<uint8_t>& cells, int32_t columns,
                                           int32_t rows);
    // Region passes started so far (the follow-ups included).
    int32_t regionPassCount() const { return regionPassCount_; }

    // Runs on the worker at the start of every region pass started after it
    // is set; a throw counts as a failed pass. Lets tools and tests hold or
    // fail a pass. Main thread only.
    static void SetRegionPassHook(std::function<void()> hook);
    // Blocks until no region pass of any grid is queued or running (tests,
    // benchmarks, shutdown).
    // True where there are no worker threads (a page built without them):
    // a pass then runs inside the frame that asks for it.
    static constexpr bool RegionPassesRunInPlace() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        return true;
#else
        return false;
#endif
    }
    static void WaitForRegionPasses();
    // While on, passes wait in a queue for WaitForRegionPasses, which runs
    // them on its own thread: for runs that wait for every pass at the end
    // of each frame anyway, where handing a pass to a worker and waking up
    // again for its end costs far more than the pass. Main thread only.
    static void SetRegionPassesRunByWaiter(bool on);

    // Development mode only: keep the cells the last region pass detached and
    // sum the workers' pass time. Off in a normal run, where it costs one
    // flag test per pass.
    static void SetDevelopmentStats(bool on);
    const std::vector<GridPos>& lastDetached() const {
        return lastDetached_;
    }
    // The grid as built: columns, rows, a cell's size and a cell's centre
    // in the object's local space (whether or not a cube is left there).
    int32_t columns() const {
        return columns_;
    }
    int32_t rows() const {
        return rows_;
    }
    platform::Vec3 cellSize() const {
        return cell_;
    }
    platform::Vec3 CellCentre(GridPos pos) const {
        return origin_ + cell_ * platform::Vec3(static_cast<float>(pos.x) + 0.5f,
                                                static_cast<float>(pos.y) + 0.5f, 0.5f);
    }
    // Worker time of every region pass ended since stats were switched on.
    static int64_t regionPassMicros();

private:
    // Shared by the grid and its running pass (see the top of this file).
    struct RegionHandOff {
        std::mutex lockDeleteRegion;
        RegionList deleteRegions;  // guarded by lockDeleteRegion
        std::atomic<bool> isProcessRegionInfo{false};
    };

    CubeMap* CubeAt(GridPos pos);
    size_t Index(GridPos pos) const {
        return static_cast<size_t>(pos.y) * static_cast<size_t>(columns_) +
               static_cast<size_t>(pos.x);
    }
    void BuildCubes(const platform::Vec3& cell, const platform::Vec3& origin,
                    const std::shared_ptr<platform::Material>& material);
    void ConnectHandles();
    // Takes the cube out of the grid (map, hashMap, occupancy, count) and
    // lets the cubes around it know (their shading's neighbour masks).
    void Forget(CubeMap& cube);
    // Hands the cube at pos the mask of its occupied neighbours.
    void RefreshNeighbours(GridPos pos);
    void RequestRegionPass();
    void DeleteRegion(const std::vector<GridPos>& region);
    // Swaps the cubes' colliders for a few boxes covering the same cells
    // (rows of equal runs merged), on one child object.
    void MergeColliders();
    static void Drop(platform::GameObject& object);

    std::unique_ptr<MeshVoxelizer> voxelizer;
    // map and hashMap in one: a cell per grid position, row by row, which is
    // also the creation order. occupancy_ marks the cells that hold a cube.
    std::vector<CubeMap> cells_;
    std::vector<uint8_t> occupancy_;
    int32_t columns_ = 0;
    int32_t rows_ = 0;

    int32_t countAllCubes_ = 0;
    int32_t countCubes_ = 0;
    bool isDone_ = false;
    bool isWaitProcessRegionInfo_ = false;
    int32_t regionPassCount_ = 0;
    std::shared_ptr<RegionHandOff> handOff_ = std::make_shared<RegionHandOff>();
    RegionList deleteRegionsWork;

    platform::Vec3 cell_{0};    // size of one cube, in the grid's local space
    platform::Vec3 origin_{0};  // local corner of cell (0, 0)
    float cubesZPos_ = 0;
    platform::Rect cubesRect_{};
    std::vector<GridPos> lastDetached_;  // development stats only
    // Dust where a cube is being cut, a puff at most every kPuffEvery s.
    static constexpr double kPuffEvery = 0.06;
    platform::Ref<platform::ParticleSystem> wearDust_;
    double lastPuff_ = -1;
};

}  // namespace Gameplay::CuttingSystem
