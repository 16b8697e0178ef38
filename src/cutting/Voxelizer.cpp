#include "cutting/Voxelizer.h"

#include "feedback/GameFeedback.h"
#include "level/Level.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <string>
#include <thread>
#include <utility>

#include "cutting/Box3.h"
#include "cutting/CubeId.h"
#include "cutting/FallingPiece.h"
#include "cutting/Handle.h"
#include "foundation/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace Gameplay::CuttingSystem {

using platform::GameObject;
using platform::Vec3;

namespace {

// The workers of every grid's region passes. Tasks queue up and run in
// order; a grid never has more than one task queued or running.
class RegionWorkers {
public:
    static RegionWorkers& Get() {
        static RegionWorkers workers;
        return workers;
    }

    void Submit(std::function<void()> task) {
        if constexpr (Gameplay::CuttingSystem::Voxelizer::RegionPassesRunInPlace()) {
            // No workers here: the pass runs at once, its result ready when
            // the grid next looks.
            task();
            return;
        }
        {
            std::lock_guard lock(mutex_);
            if (byWaiter_) {
                forWaiter_.push_back(std::move(task));
                return;
            }
            if (threads_.empty()) {
                const unsigned cores = std::thread::hardware_concurrency();
                const unsigned count = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
                for (unsigned i = 0; i < count; ++i)
                    threads_.emplace_back([this] { Run(); });
            }
            tasks_.push_back(std::move(task));
        }
        wake_.notify_one();
    }

    void WaitIdle() {
        std::unique_lock lock(mutex_);
        // Tasks kept for the waiter run here, in the order they came.
        while (!forWaiter_.empty()) {
            std::function<void()> task = std::move(forWaiter_.front());
            forWaiter_.pop_front();
            lock.unlock();
            task();
            task = nullptr;
            lock.lock();
        }
        idle_.wait(lock, [this] { return tasks_.empty() && running_ == 0; });
    }

    void SetByWaiter(bool on) {
        std::lock_guard lock(mutex_);
        byWaiter_ = on;
    }

    // Runs what is queued, then joins.
    ~RegionWorkers() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_)
            t.join();
    }

private:
    RegionWorkers() {
        // A pass may log; the log must outlive the workers, so it has to be
        // built before them (statics die in reverse order).
        platform::Log::RemoveListener(0);
    }

    void Run() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
                if (tasks_.empty()) return;
                task = std::move(tasks_.front());
                tasks_.pop_front();
                ++running_;
            }
            task();
            task = nullptr;  // its captures go before the pass counts as done
            {
                std::lock_guard lock(mutex_);
                --running_;
            }
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    int running_ = 0;
    std::deque<std::function<void()>> tasks_;
    std::deque<std::function<void()>> forWaiter_;
    std::vector<std::thread> threads_;
    bool stop_ = false;
    bool byWaiter_ = false;
};

std::function<void()>& PassHook() {
    static std::function<void()> hook;
    return hook;
}

std::atomic<bool> devStats{false};
std::atomic<int64_t> passMicros{0};

}  // namespace

void Voxelizer::SetDevelopmentStats(bool on) {
    devStats.store(on, std::memory_order_relaxed);
}

int64_t Voxelizer::regionPassMicros() {
    return passMicros.load(std::memory_order_relaxed);
}

void Voxelizer::SetRegionPassHook(std::function<void()> hook) {
    PassHook() = std::move(hook);
}

void Voxelizer::WaitForRegionPasses() {
    RegionWorkers::Get().WaitIdle();
}

void Voxelizer::SetRegionPassesRunByWaiter(bool on) {
    RegionWorkers::Get().SetByWaiter(on);
}

// ---- building -------------------------------------------------------------------

void Voxelizer::Start() {
    auto* filter = gameObject().GetComponent<platform::MeshFilter>();
    auto* source = gameObject().GetComponent<platform::MeshRenderer>();
    if (!filter || !source) {
        filter = gameObject().GetComponentInChildren<platform::MeshFilter>();
        source = gameObject().GetComponentInChildren<platform::MeshRenderer>();
    }
    if (!filter || !source) return;
    source->SetEnabled(false);
    const platform::MeshPtr mesh = filter->sharedMesh();
    if (!mesh) return;

    const platform::Bounds meshBounds = mesh->bounds();
    const Box3 bounds(meshBounds.Min(), meshBounds.Max());
    voxelizer = std::make_unique<MeshVoxelizer>(size.x, size.y, 1);
    voxelizer->Voxelize(mesh->vertices(), mesh->triangles(), bounds);

    const Vec3 cell(bounds.Width() / static_cast<float>(size.x),
                    bounds.Height() / static_cast<float>(size.y), bounds.Depth());
    BuildCubes(cell, bounds.Min, source->sharedMaterial());
    ConnectHandles();
}

void Voxelizer::BuildCubes(const Vec3& cell, const Vec3& origin,
                           const platform::MaterialPtr& material) {
    columns_ = voxelizer->Width();
    rows_ = voxelizer->Height();
    cell_ = cell;
    origin_ = origin;
    const size_t cellCount = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    cells_.assign(cellCount, CubeMap{});
    occupancy_.assign(cellCount, 0);

    auto& engine = platform::Engine::Get();
    const platform::MeshPtr& cubeMesh = platform::Mesh::Cube();
    platform::Transform& parent = transform();
    Vec3 lo(std::numeric_limits<float>::max());
    Vec3 hi(std::numeric_limits<float>::lowest());

    for (int32_t y = 0; y < rows_; ++y) {
        for (int32_t x = 0; x < columns_; ++x) {
            if (voxelizer->Voxel(x, y, 0) != 1) continue;
            // Built outside the world with every field set, then attached
            // once: each component registers with physics and drawing a
            // single time, already in its final place and batch.
            GameObject* cube = engine.CreateDetached("Cube");
            cube->SetLayer(cubeLayer);
            platform::Transform& t = cube->transform();
            t.SetLocalPosition(Vec3(origin.x + cell.x * static_cast<float>(x) + cell.x / 2.f,
                                    origin.y + cell.y * static_cast<float>(y) + cell.y / 2.f,
                                    origin.z + cell.z / 2.f));
            t.SetLocalScale(cell);
            cube->AddComponent<platform::MeshFilter>()->SetSharedMesh(cubeMesh);
            auto* renderer = cube->AddComponent<platform::MeshRenderer>();
            renderer->SetSharedMaterial(material);
            renderer->SetShadowCastingMode(platform::ShadowCastingMode::Off);
            auto* collider = cube->AddComponent<platform::BoxCollider>();
            auto* id = cube->AddComponent<CubeId>();
            id->Voxelizer = this;
            id->pos = {x, y};
            engine.Attach(cube, &parent);

            CubeMap& entry = cells_[Index({x, y})];
            entry.pos = {x, y};
            entry.obj = cube;
            entry.BoxCollider = collider;
            entry.renderer = renderer;
            entry.health = healthCell;
            occupancy_[Index({x, y})] = 1;
            ++countAllCubes_;

            const Vec3 p = t.position();
            if (countAllCubes_ == 1) cubesZPos_ = p.z;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    countCubes_ = countAllCubes_;
    for (const CubeMap& c : cells_)
        if (c.obj.Get()) RefreshNeighbours(c.pos);
    if (countAllCubes_ > 0) cubesRect_ = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void Voxelizer::ConnectHandles() {
    if (handles.empty()) return;
    for (auto& ref : handles)
        if (Gameplay::Game::Handle* h = ref.Get()) h->SetVoxelizer(this);
    for (CubeMap& cube : cells_) {
        GameObject* obj = cube.obj.Get();
        if (!obj) continue;
        const Vec3 p = obj->transform().position();
        for (auto& ref : handles) {
            Gameplay::Game::Handle* h = ref.Get();
            if (!h || !h->GetBounds().Contains(p)) continue;
            h->AddConnect(cube.pos);
            cube.connect = h;
        }
    }
}

// ---- queries --------------------------------------------------------------------

const CubeMap* Voxelizer::FindCube(GridPos pos) const {
    if (pos.x < 0 || pos.y < 0 || pos.x >= columns_ || pos.y >= rows_) return nullptr;
    const size_t i = Index(pos);
    return occupancy_[i] ? &cells_[i] : nullptr;
}

CubeMap* Voxelizer::CubeAt(GridPos pos) {
    return const_cast<CubeMap*>(static_cast<const Voxelizer*>(this)->FindCube(pos));
}

std::vector<GridPos> Voxelizer::CubePositions() const {
    std::vector<GridPos> out;
    out.reserve(static_cast<size_t>(countCubes_));
    for (size_t i = 0; i < cells_.size(); ++i)
        if (occupancy_[i]) out.push_back(cells_[i].pos);
    return out;
}

bool Voxelizer::isProcessRegionInfo() const {
    return handOff_->isProcessRegionInfo.load(std::memory_order_acquire);
}

bool Voxelizer::IsComplete() const {
    if (countCubes_ <= 0) return true;
    const float gone = 1.f - static_cast<float>(countCubes_) / static_cast<float>(countAllCubes_);
    return gone * 100.f >= static_cast<float>(percentComplete);
}

float Voxelizer::GetProgress() {
    if (countAllCubes_ == 0) return 0.f;
    // A threshold of zero is met from the start; dividing by it would give
    // the HUD NaN or infinity.
    if (percentComplete <= 0) return 1.f;
    const float gone = 1.f - static_cast<float>(countCubes_) / static_cast<float>(countAllCubes_);
    return gone / (static_cast<float>(percentComplete) / 100.f);
}

// ---- damage ---------------------------------------------------------------------

void Voxelizer::HitCube(GridPos pos, float dt, float power) {
    CubeMap* cube = CubeAt(pos);
    if (!cube) return;
    if (auto* renderer = cube->renderer.Get()) {
        // The batch follows the swap incrementally: the cube moves from its
        // material's batch to the burnt one, nobody else is touched.
        if (auto* settings = Gameplay::Settings::Instance.Get();
            settings && settings->BurntCubeMaterial)
            renderer->SetSharedMaterial(settings->BurntCubeMaterial);
    }
    cube->health -= dt * power;
    if (const double now = platform::Time::time();
        now - lastPuff_ >= kPuffEvery || now < lastPuff_) {
        lastPuff_ = now;
        if (!wearDust_.Get())
            wearDust_ =
                FallingPiece::MakeWearDust(Gameplay::Game::Level::DebrisParent(gameObject()));
        const Vec3 c = CellCentre(pos);
        FallingPiece::Puff(*wearDust_.Get(), transform().TransformPoint(Vec3(c.x, c.y, origin_.z)));
    }
    if (cube->health > 0) return;
    if (Gameplay::Game::Handle* h = cube->connect.Get()) h->RemoveConnect(pos);
    if (GameObject* obj = cube->obj.Get()) platform::Destroy(obj);
    Forget(*cube);
    RequestRegionPass();
    if (!isDone_ && IsComplete()) Done();
}

void Voxelizer::Forget(CubeMap& cube) {
    const GridPos pos = cube.pos;
    occupancy_[Index(pos)] = 0;
    cube = CubeMap{};
    --countCubes_;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) RefreshNeighbours({pos.x + dx, pos.y + dy});
}

uint32_t Voxelizer::NeighbourMask(GridPos pos) const {
    uint32_t mask = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx != 0 || dy != 0) && FindCube({pos.x + dx, pos.y + dy}))
                mask |= platform::MeshRenderer::NeighbourBit(dx, dy);
    return mask;
}

void Voxelizer::RefreshNeighbours(GridPos pos) {
    CubeMap* cube = CubeAt(pos);
    if (!cube) return;
    if (auto* renderer = cube->renderer.Get()) renderer->SetNeighbourMask(NeighbourMask(pos));
}

// ---- region passes --------------------------------------------------------------

void Voxelizer::RequestRegionPass() {
    RegionHandOff& h = *handOff_;
    if (h.isProcessRegionInfo.load(std::memory_order_acquire)) {
        isWaitProcessRegionInfo_ = true;
        return;
    }
    h.isProcessRegionInfo.store(true, std::memory_order_release);
    ++regionPassCount_;
    RegionWorkers::Get().Submit([shared = handOff_, cells = occupancy_, width = columns_,
                                 height = rows_, hook = PassHook()]() mutable {
        RegionList regions;
        std::string failure;
        try {
            if (hook) hook();
            const bool timed = devStats.load(std::memory_order_relaxed);
            const auto t0 =
                timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
            if (!FindDetachedRegions(cells, width, height, regions))
                failure = "Region pass: the occupancy map does not fit the grid";
            if (timed)
                passMicros.fetch_add(std::chrono::duration_cast<std::chrono::microseconds>(
                                         std::chrono::steady_clock::now() - t0)
                                         .count(),
                                     std::memory_order_relaxed);
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "Region pass: unknown failure";
        }
        if (!failure.empty()) {
            platform::Log::Error(failure);
        } else if (!regions.empty()) {
            std::lock_guard lock(shared->lockDeleteRegion);
            for (auto& r : regions)
                shared->deleteRegions.push_back(std::move(r));
        }
        shared->isProcessRegionInfo.store(false, std::memory_order_release);
    });
}

void Voxelizer::Update() {
    {
        std::lock_guard lock(handOff_->lockDeleteRegion);
        for (auto& r : handOff_->deleteRegions)
            deleteRegionsWork.push_back(std::move(r));
        handOff_->deleteRegions.clear();
    }
    if (!deleteRegionsWork.empty()) {
        // A pass and its follow-up can name the same region; the cells
        // kept are the ones that really fell (DeleteRegion).
        if (devStats.load(std::memory_order_relaxed)) lastDetached_.clear();
        for (const auto& region : deleteRegionsWork)
            DeleteRegion(region);
        deleteRegionsWork.clear();
        for (size_t i = 0; i < handles.size();) {
            Gameplay::Game::Handle* h = handles[i].Get();
            // A fallen anchor leaves the list, so the same index is next.
            if (h && h->CheckAttach() && i < handles.size() && handles[i] != h) continue;
            ++i;
        }
    }
    if (isWaitProcessRegionInfo_ && !isProcessRegionInfo()) {
        isWaitProcessRegionInfo_ = false;
        RequestRegionPass();
    }
}

void Voxelizer::DeleteRegion(const std::vector<GridPos>& region) {
    if (region.empty()) return;
    GameObject* body = nullptr;
    Vec3 sum(0);
    int32_t count = 0;
    for (GridPos pos : region) {
        CubeMap* cube = CubeAt(pos);
        if (!cube) continue;  // gone since the pass
        if (GameObject* obj = cube->obj.Get()) {
            if (!body) {
                body = platform::CreateObject("Region",
                                              Gameplay::Game::Level::DebrisParent(gameObject()));
                body->transform().SetPosition(Vec3(0));
                body->transform().SetRotation(platform::Quat(1, 0, 0, 0));
            }
            sum += obj->transform().position();
            obj->transform().SetParent(&body->transform(), true);
            if (auto* c = cube->BoxCollider.Get()) c->SetEnabled(false);
        }
        if (devStats.load(std::memory_order_relaxed)) lastDetached_.push_back(pos);
        Forget(*cube);
        ++count;
    }
    if (count == 0) return;
    platform::Log::Info("Delete region [" + std::to_string(count) + "]");
    Gameplay::GameFeedback::PieceFalls(count);
    if (body) {
        auto* rb = body->AddComponent<platform::Rigidbody>();
        const Vec3 centre = sum / static_cast<float>(count);
        rb->SetCenterOfMass(centre);
        FallingPiece::Launch(*rb, count);
        body->AddComponent<FallingPiece>();  // shrinks away after its fall
        FallingPiece::Dust(centre, body->transform().parent(), count);
    }
    if (!isDone_ && IsComplete()) Done();
}

// ---- anchors and completion -----------------------------------------------------

void Voxelizer::RemoveHandle(Gameplay::Game::Handle* handle) {
    auto it = std::find(handles.begin(), handles.end(), handle);
    if (it != handles.end()) handles.erase(it);
}

void Voxelizer::Drop(GameObject& object) {
    auto* rb = object.GetComponent<platform::Rigidbody>();
    if (!rb) rb = object.AddComponent<platform::Rigidbody>();
    rb->AddForce(Vec3(0, 0, -2), platform::ForceMode::Impulse);
    // What dropped whole stays pointed at by the level: switched off, not
    // destroyed, once it has fallen or when the camera comes to it.
    if (!object.GetComponent<FallingPiece>()) {
        auto* piece = object.AddComponent<FallingPiece>();
        piece->lifeSeconds = 4;
        piece->destroyAtEnd = false;
    }
}

std::vector<Voxelizer::CellRect> Voxelizer::CoverRuns(const std::vector<uint8_t>& cells,
                                                      int32_t columns, int32_t rows) {
    std::vector<CellRect> done;
    std::vector<CellRect> open;  // runs of the row before, still growing
    std::vector<CellRect> next;
    for (int32_t y = 0; y < rows; ++y) {
        next.clear();
        size_t o = 0;  // open runs are ordered by x
        for (int32_t x = 0; x < columns;) {
            if (!cells[static_cast<size_t>(y) * static_cast<size_t>(columns) +
                       static_cast<size_t>(x)]) {
                ++x;
                continue;
            }
            int32_t end = x;
            while (end < columns && cells[static_cast<size_t>(y) * static_cast<size_t>(columns) +
                                          static_cast<size_t>(end)])
                ++end;
            while (o < open.size() && open[o].x < x)
                done.push_back(open[o++]);
            if (o < open.size() && open[o].x == x && open[o].width == end - x) {
                CellRect r = open[o++];
                ++r.height;
                next.push_back(r);
            } else {
                next.push_back({x, y, end - x, 1});
            }
            x = end;
        }
        for (; o < open.size(); ++o)
            done.push_back(open[o]);
        open.swap(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    return done;
}

void Voxelizer::MergeColliders() {
    if (countCubes_ <= 0) return;
    const std::vector<CellRect> rects = CoverRuns(occupancy_, columns_, rows_);
    GameObject* holder = platform::CreateObject("Colliders", &transform());
    holder->SetLayer(doneCubeLayer);
    holder->transform().SetLocalPosition(Vec3(0));
    holder->transform().SetLocalRotation(platform::Quat(1, 0, 0, 0));
    holder->transform().SetLocalScale(Vec3(1));
    for (const CellRect& r : rects) {
        auto* box = holder->AddComponent<platform::BoxCollider>();
        const Vec3 size(cell_.x * static_cast<float>(r.width),
                        cell_.y * static_cast<float>(r.height), cell_.z);
        box->SetSize(size);
        box->SetCenter(Vec3(origin_.x + cell_.x * static_cast<float>(r.x) + size.x / 2.f,
                            origin_.y + cell_.y * static_cast<float>(r.y) + size.y / 2.f,
                            origin_.z + cell_.z / 2.f));
    }
    for (size_t i = 0; i < cells_.size(); ++i)
        if (occupancy_[i])
            if (auto* c = cells_[i].BoxCollider.Get()) c->SetEnabled(false);
}

void Voxelizer::Done() {
    if (isDone_) return;
    isDone_ = true;
    for (CubeMap& cube : cells_)
        if (GameObject* obj = cube.obj.Get()) obj->SetLayer(doneCubeLayer);
    if (isDropFinal) {
        // Falling as one body with a collider per cube would make every step
        // of the rest of the level test thousands of boxes; the merged boxes
        // fill the same cells, so the body weighs and turns the same.
        MergeColliders();
        Drop(gameObject());
        for (auto& ref : disableObjects)
            if (GameObject* o = ref.Get()) Drop(*o);
    } else {
        for (auto& ref : disableObjects)
            if (GameObject* o = ref.Get()) o->SetActive(false);
    }
    if (Gameplay::Game::BaseActivator* next = activator.Get()) next->Done();
}

void Voxelizer::ForceDone() {
    for (size_t i = 0; i < cells_.size(); ++i) {
        if (!occupancy_[i]) continue;
        if (GameObject* obj = cells_[i].obj.Get()) platform::Destroy(obj);
        Forget(cells_[i]);
    }
    if (!handles.empty()) {
        for (auto& ref : handles)
            if (Gameplay::Game::Handle* h = ref.Get()) platform::Destroy(&h->gameObject());
        handles.clear();
    }
    Done();
}

}  // namespace Gameplay::CuttingSystem

BREAKIN_REGISTER_COMPONENT(Gameplay::CuttingSystem::Voxelizer)
