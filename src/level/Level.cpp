#include "level/Level.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "feedback/DemoGirl.h"
#include "feedback/GameFeedback.h"
#include "foundation/DevMode.h"
#include "foundation/Settings.h"
#include "level/AlarmLightSwitch.h"
#include "level/GameManager.h"
#include "level/LayerActivator.h"
#include "level/LevelFlowLinks.h"
#include "level/LevelManager.h"
#include "level/Loot.h"
#include "level/LootCollector.h"
#include "level/StageAlarm.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "services/ProxyAnalytics.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::Level)

namespace Gameplay::Game {

namespace {

using platform::GameObject;
using platform::Tween;

constexpr float kMoveTime = 1.f;
// The longest the end waits on a taken piece that has not left the view.
constexpr float kMaxLootFlight = 1.5f;

GameObject* MainCamera() {
    platform::Camera* cam = platform::Camera::main();
    return cam ? &cam->gameObject() : nullptr;
}

GameObject* ToolHolder() {
    return LevelFlowLinks::Get().toolHolder.Get();
}

// Bodies of the objects directly under root.
template <class F>
void ForEachDirectBody(GameObject* root, F f) {
    if (!root) return;
    for (platform::Transform* child : root->transform().children())
        if (auto* rb = child->gameObject().GetComponent<platform::Rigidbody>()) f(*rb);
}

void SleepBodies(GameObject* root) {
    ForEachDirectBody(root, [](platform::Rigidbody& rb) { rb.Sleep(); });
}
void WakeBodies(GameObject* root) {
    ForEachDirectBody(root, [](platform::Rigidbody& rb) { rb.WakeUp(); });
}

void SetLineAlpha(platform::MeshRenderer& r, float alpha) {
    r.material()->SetColor("_Color", platform::Color(1, 1, 1, alpha));
}

int LevelNumber() {
    LevelManager* lm = LevelManager::instance.Get();
    return (lm ? lm->curLevelIndex : 0) + 1;
}

// How near the camera may come to a solid before the solid is cut away.
constexpr float kCameraClearance = 0.3f;

// Where along eye + t * (to - eye), t in 0..1, the segment enters b; < 0
// when it misses.
float SegmentEnters(const platform::Bounds& b, const platform::Vec3& eye,
                    const platform::Vec3& to) {
    const platform::Vec3 d = to - eye, lo = b.Min(), hi = b.Max();
    float t0 = 0, t1 = 1;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-6f) {
            if (eye[k] < lo[k] || eye[k] > hi[k]) return -1;
            continue;
        }
        float a = (lo[k] - eye[k]) / d[k], c = (hi[k] - eye[k]) / d[k];
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
        if (t0 > t1) return -1;
    }
    return t0;
}

// The solids of the level the camera would stand in, or fly through on its
// way from `from` to `to`, are hidden: the view never fills with the inside
// of a wall or shows a wall's faces striped over each other. The segment is
// tested whole, as a thin wall can lie between any two samples of a long
// flight. What is left of a finished grid is cleared cube by cube, a tunnel
// along the path; the cubes of grids still to be cut and the loot are what
// the player works on and stay.
void ClearCameraPath(GameObject* levelRoot, const platform::Vec3& from, const platform::Vec3& to) {
    if (!levelRoot) return;
    const int cubeLayer = platform::Layers::NameToLayer("Cube");
    for (platform::MeshRenderer* r : levelRoot->GetComponentsInChildren<platform::MeshRenderer>()) {
        GameObject& go = r->gameObject();
        if (!r->enabled() || go.layer() == cubeLayer || go.GetComponentInParent<Loot>()) continue;
        platform::Bounds b = r->bounds();
        b.extents += platform::Vec3(kCameraClearance);
        if (SegmentEnters(b, from, to) >= 0) r->SetEnabled(false);
    }
}

// The loot must be in sight from the loot camera: solids (walls the camera
// looks over, pieces that fell towards the viewer) standing well in front of
// a piece on the camera's line to it are hidden. What the loot rests on lies
// at the far end of that line and stays.
void ClearSightOfLoot(GameObject* levelRoot, GameObject* rewardRoot, const platform::Vec3& eye) {
    if (!levelRoot || !rewardRoot) return;
    std::vector<platform::Vec3> pieces;
    for (platform::Transform* child : rewardRoot->transform().children())
        if (child->gameObject().GetComponent<Loot>()) pieces.push_back(child->position());
    const int cubeLayer = platform::Layers::NameToLayer("Cube");
    for (platform::MeshRenderer* r : levelRoot->GetComponentsInChildren<platform::MeshRenderer>()) {
        GameObject& go = r->gameObject();
        if (!r->enabled() || go.layer() == cubeLayer || go.GetComponentInParent<Loot>()) continue;
        const platform::Bounds b = r->bounds();
        for (const platform::Vec3& p : pieces) {
            const float t = SegmentEnters(b, eye, p);
            if (t >= 0 && t < 0.6f) {
                r->SetEnabled(false);
                break;
            }
        }
    }
}

// Distance from p to the segment a-b.
float DistanceToSegment(const platform::Vec3& p, const platform::Vec3& a, const platform::Vec3& b) {
    const platform::Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-12f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return glm::distance(p, a + t * ab);
}

// What is left of a finished grid may fall or tip across a flight that was
// clear when it began (a grid that drops once done): while the camera moves,
// those cubes ("Done" layer) near the stretch just ahead of it are hidden.
void ClearFinishedCubesAhead(std::vector<platform::Ref<platform::MeshRenderer>>& cubes,
                             const platform::Vec3& eye, const platform::Vec3& ahead) {
    for (auto& ref : cubes) {
        platform::MeshRenderer* r = ref.Get();
        if (!r || !r->enabled()) continue;
        const platform::Bounds b = r->bounds();
        if (DistanceToSegment(b.center, eye, ahead) < kCameraClearance + glm::length(b.extents))
            r->SetEnabled(false);
    }
}

// onArrive runs when the camera's move ends (at once without a camera).
void MoveCameraAndTools(GameObject* cameraPlace, GameObject* toolsPlace,
                        GameObject* levelRoot = nullptr, std::function<void()> onArrive = {}) {
    GameObject* cam = MainCamera();
    GameObject* tools = ToolHolder();
    if (cam && cameraPlace) {
        ClearCameraPath(levelRoot, cam->transform().position(),
                        cameraPlace->transform().position());
        Tween::Move(cam, cameraPlace->transform().position(), kMoveTime)
            .SetOnComplete(std::move(onArrive));
        Tween::Rotate(cam, cameraPlace->transform().eulerAngles(), kMoveTime);
    } else if (onArrive) {
        onArrive();
    }
    if (tools && toolsPlace) Tween::Move(tools, toolsPlace->transform().position(), kMoveTime);
}

LayerActivator* StageLock(const LevelLayer& stage) {
    GameObject* root = stage.Layer.Get();
    return root ? root->GetComponent<LayerActivator>() : nullptr;
}

void CancelCameraAndToolTweens() {
    if (GameObject* cam = MainCamera()) Tween::Cancel(cam);
    if (GameObject* tools = ToolHolder()) Tween::Cancel(tools);
}

}  // namespace

bool Level::StageIsDone(const LevelLayer& stage) {
    // A stage whose activator is gone has nothing left to wait on.
    BaseActivator* a = stage.CheckDone.Get();
    return !a || a->IsDone();
}

int Level::RewardPiecesLeft(const GameObject* rewardRoot) {
    return rewardRoot ? static_cast<int>(rewardRoot->transform().childCount()) : 0;
}

platform::Transform* Level::DebrisParent(const platform::GameObject& object) {
    for (const platform::Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<Level>()) return const_cast<platform::Transform*>(t);
    return nullptr;
}

void Level::StartLevel() {
    for (size_t i = 0; i < layers.size(); ++i) {
        LevelLayer& stage = layers[i];
        stage.index = static_cast<int32_t>(i);
        SleepBodies(stage.Layer.Get());
        HideLines(stage);
        ActivateLaserAlarm(stage.Layer.Get(), false);
    }
    if (!layers.empty()) {
        const LevelLayer& last = layers.back();
        if (BaseActivator* a = last.CheckDone.Get())
            lastLayerPosition_ = a->transform().position();
        else if (GameObject* root = last.Layer.Get())
            lastLayerPosition_ = root->transform().position();
    }
    SleepBodies(rewardLayer.Get());
    UpdateLayers(true, false);
    gameObject().AddComponent<LootCollector>()->Init(this);
    rewardsCollectedProgress = 0;
    rewardsCount = RewardPiecesLeft(rewardLayer.Get());
}

void Level::UpdateLayers(bool isFirstUpdate, bool isForceDone) {
    bool firstStage = true;
    while (!layers.empty()) {
        LevelLayer& stage = layers.front();
        const bool ends = StageIsDone(stage) || (firstStage && isForceDone);
        firstStage = false;
        if (!ends) break;
        Common::Analytics::ProxyAnalytics::EventCompleteLayer(LevelNumber(), stage.index);
        platform::Log::Info(fmt::format("Stage {} done at frame {}", stage.index + 1,
                                        platform::Time::frameCount()));
        ActivateLaserAlarm(stage.Layer.Get(), false);
        if (auto& layerDone = LevelFlowLinks::Get().layerDone)
            layerDone(stage.Tools == Gameplay::Tools::Tools::Not ? 4 + stage.GetLockType()
                                                                 : static_cast<int>(stage.Tools));
        // A finished stage's guide lines would otherwise hang where its
        // object was.
        HideLines(stage);
        layers.erase(layers.begin());
    }
    if (layers.empty()) return;
    MakeCurrent(layers.front(), isFirstUpdate);
}

void Level::MakeCurrent(LevelLayer& stage, bool isFirstUpdate) {
    CancelCameraAndToolTweens();
    GameObject* cam = MainCamera();
    GameObject* tools = ToolHolder();
    if (isFirstUpdate) {
        if (cam && stage.CameraPos) {
            const platform::Vec3 at = stage.CameraPos->transform().position();
            ClearCameraPath(&gameObject(), at, at);
            cam->transform().SetPositionAndRotation(at, stage.CameraPos->transform().rotation());
        }
        if (tools && stage.ToolsPos)
            tools->transform().SetPosition(stage.ToolsPos->transform().position());
        if (LayerActivator* lock = StageLock(stage)) lock->Active();
        if (!isPolice) ActivateLaserAlarm(stage.Layer.Get(), true);
    } else {
        // The lock starts once the camera shows it. The stage is looked up
        // again then: it may have been finished during the flight.
        platform::Ref<Level> self(this);
        platform::Ref<GameObject> root = stage.Layer;
        MoveCameraAndTools(
            stage.CameraPos.Get(), stage.ToolsPos.Get(), &gameObject(), [self, root] {
                Level* level = self.Get();
                GameObject* r = root.Get();
                if (!level || !r || level->layers.empty() || level->layers.front().Layer.Get() != r)
                    return;
                if (LayerActivator* lock = StageLock(level->layers.front())) lock->Active();
                // Armed on arrival, not before the flight: the tool holder flies
                // from wherever the last stage left it and could cross a beam of
                // this stage on the way, an alarm nobody could avoid.
                if (!level->isPolice) ActivateLaserAlarm(r, true);
            });
    }
    if (tools) tools->transform().SetLocalScale(platform::Vec3(stage.ToolsScale));
    auto& links = LevelFlowLinks::Get();
    if (links.endToolDrag) links.endToolDrag();
    if (links.selectTool) links.selectTool(static_cast<int>(stage.Tools));
    WakeBodies(stage.Layer.Get());
    ShowLines(stage);
}

void Level::ActivateLaserAlarm(GameObject* root, bool on) {
    if (!root) return;
    for (StageAlarm* alarm : root->GetComponentsInChildren<StageAlarm>(true))
        alarm->SetStageActive(on);
}

void Level::CheckWin() {
    if (winChecked_ || !layers.empty()) return;
    // Runs once, also for a level whose stages were all done at its start.
    winChecked_ = true;
    CancelCameraAndToolTweens();
    MoveCameraAndTools(CameraPosReward.Get(), ToolsPosReward.Get(), &gameObject());
    if (GameObject* place = CameraPosReward.Get())
        ClearSightOfLoot(&gameObject(), rewardLayer.Get(), place->transform().position());
    platform::Log::Info("WIN");
    if (auto& hide = LevelFlowLinks::Get().disableAllTools) hide();
    WakeBodies(rewardLayer.Get());
    isRewardAvailable_ = true;
    if (!isDemo) {
        if (GameObject* root = rewardLayer.Get())
            for (platform::Transform* child : root->transform().children())
                if (Loot* loot = child->gameObject().GetComponent<Loot>()) loot->Activate();
    } else if (DemoGirl* demo = gameObject().GetComponentInChildren<DemoGirl>(true)) {
        demo->Activate();
    }
    Settings* settings = Settings::Instance.Get();
    if (GameObject* fx = settings ? settings->LastDoorOpenedFX.Get() : nullptr) {
        // Under the level, so the effect goes when the level is replaced.
        platform::Engine::Get().Instantiate(*fx, lastLayerPosition_, platform::Quat(1, 0, 0, 0),
                                            &transform());
    }
}

void Level::HideLines(LevelLayer& stage) {
    for (auto& line : stage.Lines)
        if (GameObject* go = line.Get()) go->SetActive(false);
}

void Level::ShowLines(LevelLayer& stage) {
    linesRenderers.clear();
    curAlpha = 0;
    for (auto& line : stage.Lines) {
        GameObject* go = line.Get();
        if (!go) continue;
        for (platform::MeshRenderer* r :
             go->GetComponentsInChildren<platform::MeshRenderer>(true)) {
            linesRenderers.emplace_back(r);
            SetLineAlpha(*r, 0.f);
        }
        go->SetActive(true);
    }
}

void Level::FadeLines() {
    if (linesRenderers.empty()) return;
    if (curAlpha < 1.f) {
        Settings* settings = Settings::Instance.Get();
        const float speed = settings ? settings->speedLineFade : 0.5f;
        curAlpha = std::clamp(curAlpha + platform::Time::deltaTime() * speed, 0.f, 1.f);
        for (auto& ref : linesRenderers)
            if (platform::MeshRenderer* r = ref.Get()) SetLineAlpha(*r, curAlpha);
    }
    if (curAlpha >= 1.f) linesRenderers.clear();
}

void Level::Update() {
    using platform::Input;
    using platform::Key;
    const bool dev = Common::DevMode::Enabled();
    if (!layers.empty()) {
        if (dev && Input::GetKeyDown(Key::L)) {
            // Development shortcut: skip the current stage.
            if (GameObject* root = layers.front().Layer.Get()) root->SetActive(false);
            UpdateLayers(false, true);
            CheckWin();
            return;
        }
        if (StageIsDone(layers.front())) UpdateLayers(false, false);
    }
    CheckWin();
    FadeLines();
    NoteMomentsInView();
    ClearFlightAhead();

    if (!isDone_) {
        if (isRewardAvailable_ && RewardPiecesLeft(rewardLayer.Get()) == 0 && LootInFlight() &&
            lootFlightWait_ < kMaxLootFlight) {
            // The end card waits until the last pieces have left the view;
            // taps meanwhile land on nothing.
            lootFlightWait_ += platform::Time::deltaTime();
        } else if (isRewardAvailable_ && RewardPiecesLeft(rewardLayer.Get()) == 0) {
            SetDone();
            if (GameManager* gm = GameManager::Instance.Get()) gm->OnLevelCompleted();
        } else if (isPolice && !IsHeld()) {
            // The timer tutorial holds the countdown while it runs, and a
            // bonus level over the level holds it too.
            auto& timerTutorial = LevelFlowLinks::Get().isTutorialTimer;
            const float dt = timerTutorial && timerTutorial() ? 0.f : platform::Time::deltaTime();
            if (isStopPolice) {
                timeStopPolice -= dt;
                if (timeStopPolice <= 0) {
                    isStopPolice = false;
                    SetAlarmLight(true);
                }
            } else {
                timePolice -= dt;
                GameFeedback::PoliceCountdown(timePolice);
            }
            if (timePolice <= 0) {
                SetDone();
                if (GameManager* gm = GameManager::Instance.Get()) gm->OnPlayerDeath();
            }
        }
    }

    if (dev && Input::GetKeyDown(Key::N)) Police();
}

void Level::ClearFlightAhead() {
    GameObject* cam = MainCamera();
    if (!cam) return;
    const platform::Vec3 eye = cam->transform().position();
    const platform::Vec3 step = eye - lastCameraPosition_;
    lastCameraPosition_ = eye;
    if (!Tween::IsTweening(cam)) {
        flightCubes_.clear();
        return;
    }
    // Gathered every few frames: a grid finished by another (a door that
    // opens once its lock is done) joins during the flight.
    if (flightCubes_.empty() || platform::Time::frameCount() % 8 == 0) {
        flightCubes_.clear();
        const int done = platform::Layers::NameToLayer("Done");
        for (platform::MeshRenderer* r :
             gameObject().GetComponentsInChildren<platform::MeshRenderer>())
            if (r->gameObject().layer() == done && r->enabled()) flightCubes_.emplace_back(r);
        if (flightCubes_.empty()) flightCubes_.emplace_back();  // none yet
    }
    // About a quarter of a second of the flight ahead, and never less than
    // a stride: the flight slows down at its end while a slab still falls.
    const float stride = glm::length(step);
    if (stride > 1e-5f)
        ClearFinishedCubesAhead(flightCubes_, eye,
                                eye + step / stride * std::max(stride * 15.f, 0.6f));
}

void Level::NoteMomentsInView() {
    if (isDone_) return;
    GameManager* gm = GameManager::Instance.Get();
    GameObject* cam = MainCamera();
    // In view: play has begun (no shop or start card over it) and the camera
    // has come to rest at the stage's place.
    if (!gm || !gm->IsPlaying() || (cam && Tween::IsTweening(cam))) return;
    if (!layers.empty()) {
        // Stages are numbered from the level's first; one finished during its
        // camera flight is never in view and is passed over.
        const int number = layers.front().index + 1;
        const int total = layers.front().index + static_cast<int>(layers.size());
        if (number > stagesInView_) {
            stagesInView_ = number;
            platform::Log::Info(fmt::format("Stage {} of {} in view at frame {}", number, total,
                                            platform::Time::frameCount()));
        }
    } else if (isRewardAvailable_ && !lootInView_) {
        lootInView_ = true;
        platform::Log::Info(fmt::format("Loot in view at frame {}", platform::Time::frameCount()));
    }
}

bool Level::IsHeld() const {
    auto& held = LevelFlowLinks::Get().isLevelHeld;
    return held && held();
}

bool Level::LootInFlight() const {
    for (platform::Transform* child : transform().children())
        if (const Loot* loot = child->gameObject().GetComponent<Loot>(); loot && loot->IsInFlight())
            return true;
    return false;
}

void Level::SetDone() {
    if (isDone_) return;
    isDone_ = true;
    if (isPolice) SetAlarmLight(false);
}

void Level::SetAlarmLight(bool on) {
    alarmLight_ = on;
    // A scene without an alarm light still runs its countdown.
    if (AlarmLightSwitch* light = AlarmLightSwitch::current.Get()) light->ActiveAlarm(on);
}

float Level::GetLayerProgress() const {
    if (layers.empty()) return 1.f;
    BaseActivator* a = layers.front().CheckDone.Get();
    // A code lock says -1 before it has a code; a display shows none of it.
    return a ? std::max(0.f, a->GetProgress()) : 1.f;
}

void Level::LayerDone() {
    if (layers.empty()) return;
    platform::Log::Info("LayerDone");
    if (BaseActivator* a = layers.front().CheckDone.Get()) a->ForceDone();
}

void Level::Police() {
    if (isPolice) return;
    // Alarms and locks live on stages; without a stage (the N shortcut in the
    // loot phase) there is no countdown length to start with.
    if (layers.empty()) return;
    isPolice = true;
    timePolice = startTimePolice = layers.front().timePolice;
    SetAlarmLight(true);
    GameFeedback::PoliceStarted();
    if (auto& hurry = LevelFlowLinks::Get().showTextHurry) hurry();
}

void Level::StopPolice() {
    isStopPolice = true;
    Settings* settings = Settings::Instance.Get();
    timeStopPolice = settings ? settings->timeStopPolice : 5.f;
    SetAlarmLight(false);
    if (auto& look = LevelFlowLinks::Get().stopPolice) look();
}

void Level::ResetPolicy() {
    isPolice = false;
    // A pause still running would otherwise hold a later countdown at once.
    isStopPolice = false;
    LaserDeactivate();
    if (auto& hide = LevelFlowLinks::Get().hidePolice) hide();
}

float Level::GetPoliceTime() const {
    if (!isPolice) return 0.f;
    return startTimePolice > 0 ? 1.f - timePolice / startTimePolice : 1.f;
}

float Level::GetPoliceTimeLeft() const {
    return startTimePolice > 0 ? timePolice / startTimePolice : 0.f;
}

void Level::LaserDeactivate() {
    if (layers.empty()) return;
    layers.front().isLaserTrap = false;
    // Fences stay live: only lasers and beams listen to Deactivate.
    if (GameObject* root = layers.front().Layer.Get())
        for (StageAlarm* alarm : root->GetComponentsInChildren<StageAlarm>(true))
            alarm->Deactivate();
}

void Level::UseC4() {
    if (!layers.empty()) layers.front().isUseC4 = true;
}

bool Level::IsCameraAdditionalPos() const {
    return !layers.empty() && layers.front().CameraPos2;
}

void Level::CurLayerCameraMoveAdditional(std::function<void()> onComplete) {
    GameObject* cam = MainCamera();
    GameObject* place = layers.empty() ? nullptr : layers.front().CameraPos2.Get();
    if (!cam || !place) {
        // Nowhere to go: whatever waits on the move goes on at once.
        if (onComplete) onComplete();
        return;
    }
    Tween::Cancel(cam);
    ClearCameraPath(&gameObject(), cam->transform().position(), place->transform().position());
    Tween::Move(cam, place->transform().position(), kMoveTime);
    Tween::Rotate(cam, place->transform().eulerAngles(), kMoveTime)
        .SetOnComplete(std::move(onComplete));
}

void Level::CountRewards() {
    rewardsCount = RewardPiecesLeft(rewardLayer.Get());
}

float Level::GetRewardsProgress() {
    const int left = RewardPiecesLeft(rewardLayer.Get());
    rewardsCollectedProgress =
        rewardsCount > 0 ? 100.f - static_cast<float>(left) / rewardsCount * 100.f : 100.f;
    return rewardsCollectedProgress;
}

void Level::RewardCheat() {
    GameObject* root = rewardLayer.Get();
    if (!root) return;
    while (root->transform().childCount() > 0) {
        platform::Transform* first = root->transform().GetChild(0);
        if (Loot* loot = first->gameObject().GetComponent<Loot>()) loot->GetScore();
        // Counting detaches the piece; anything else under the reward area
        // is moved out too, so the loop always ends.
        if (first->parent() == &root->transform()) first->SetParent(nullptr);
    }
}

}  // namespace Gameplay::Game
