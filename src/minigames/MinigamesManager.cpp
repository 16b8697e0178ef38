/*
 * Runs the rotation of bonus levels: it offers the first one that is neither won nor absent,
 * enters it, and returns to the main level when it is won or skipped. Progress is a string with
 * one character per slot, '0' for open and '1' for won, and its indices match BonusLevels.
 * entered_ names the level being shown and is negative when there is none, while currentLevelindex
 * is only the next candidate. The main level is held in its starting mode from the offer on, and
 * Update releases it once no bonus screen is left.
 */
#include "minigames/MinigamesManager.h"

#include <fmt/format.h>

#include <filesystem>

#include "foundation/DevMode.h"
#include "foundation/Player.h"
#include "level/GameManager.h"
#include "level/LevelFlowLinks.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneLoader.h"
#include "platform/tween/Tween.h"
#include "services/AdvModule.h"
#include "services/ProxyAnalytics.h"
#include "ui/UIManager.h"

BREAKIN_REGISTER_COMPONENT(MinigamesManager)

using Common::Analytics::ProxyAnalytics;
using platform::GameObject;
using platform::Log;

namespace {

void ShowObject(const platform::Ref<GameObject>& ref, bool on) {
    if (GameObject* go = ref.Get()) go->SetActive(on);
}

}  // namespace

// ---- the stored progress string ----

std::string MinigamesManager::UpkeepProgress(const std::string& stored, int count) {
    // The string only ever grows: "1" with a count of 4 becomes "1000", while "11111" with a count
    // of 4 stays as it is, so wins are kept if the scene has fewer levels.
    if (count < 0) count = 0;
    if (stored.empty()) return std::string(static_cast<size_t>(count), '0');
    std::string s = stored;
    if (s.size() < static_cast<size_t>(count)) s.append(static_cast<size_t>(count) - s.size(), '0');
    return s;
}

// Won slots and open slots without a level are passed over: "1000" with slot 1 absent gives 2. The
// result is -1 when nothing can be offered.
int MinigamesManager::FirstOpen(const std::string& progress, const std::vector<bool>& playable) {
    for (size_t i = 0; i < progress.size(); ++i) {
        if (progress[i] != '0') continue;
        // An open slot past the end of the list ends the search: "11110" with four levels logs an
        // error and gives -1.
        if (i >= playable.size()) {
            Log::Error(
                fmt::format("MinigamesManager: \"BonusLevelsProgress\" \"{}\" names bonus "
                            "level {} but the scene has {}; none is offered",
                            progress, i, playable.size()));
            return -1;
        }
        if (playable[i]) return static_cast<int>(i);
    }
    return -1;
}

std::string MinigamesManager::MarkWon(const std::string& progress, int index) {
    std::string s = progress;
    if (index < 0) return s;
    // A short string is padded up to the index first: "10" with index 3 becomes "1000" and then
    // "1001".
    if (s.size() <= static_cast<size_t>(index))
        s.append(static_cast<size_t>(index) + 1 - s.size(), '0');
    s[static_cast<size_t>(index)] = '1';
    return s;
}

// ---- scene files ----

void MinigamesManager::LoadBonusLevels(platform::SceneLoader& loader) {
    BonusLevels.clear();
    for (size_t i = 0; i < BonusLevelScenes.size(); ++i) {
        const std::string& path = BonusLevelScenes[i];
        const std::string full = loader.config().assetRoot + "/" + path;
        std::error_code ec;
        if (!std::filesystem::exists(full, ec)) {
            Log::Info(
                fmt::format("MinigamesManager: bonus level {} ({}) is absent; the rotation "
                            "passes over it",
                            i, path));
            // An absent or broken level still takes a slot, here and at the end of the loop.
            // Leaving it out would shift later levels against their progress characters and the
            // event numbers.
            BonusLevels.emplace_back(nullptr);
            continue;
        }
        platform::SceneLoadResult r = loader.Load(path, &transform());
        BonusLevel* level = r ? r.root->GetComponent<BonusLevel>() : nullptr;
        if (!r) {
            Log::Error(r.error);
        } else if (!level) {
            Log::Error(loader.DisplayName(path) + ": the top object has no BonusLevel component");
            platform::Engine::Get().Destroy(r.root);
        } else {
            // The level waits inactive under this object until RunCurrentMinigame activates it.
            r.root->SetActive(false);
        }
        BonusLevels.emplace_back(level);
    }
}

// ---- lifecycle ----

void MinigamesManager::Awake() {
    if (!Instance) Instance = this;
    // A duplicate stops here, before it can replace the callbacks of the first manager.
    if (Instance.Get() != this) return;
    platform::Ref<MinigamesManager> self(this);
    auto& links = Gameplay::LevelFlowLinks::Get();
    links.isMinigamesLeft = [self] {
        MinigamesManager* m = self.Get();
        return m && m->IsMinigamesLeft();
    };
    links.isLevelHeld = [] { return HoldsLevel(); };
    // Hiding the dialog and entering the level happen in one call, so Update sees no gap between
    // them in which it would release the main level. If no level can be entered, the next Update
    // does release it.
    AdvModule::SetBenefit("BonusLevel", [self](platform::Component*) {
        MinigamesManager* m = self.Get();
        if (!m) return;
        if (auto* ui = Gameplay::GUI::UIManager::Instance.Get())
            ShowObject(ui->BonusLevelDialog, false);
        m->RunCurrentMinigame();
    });
}

void MinigamesManager::Start() {
    if (Instance.Get() != this) {
        platform::Engine::Get().Destroy(&gameObject());
        return;
    }
    if (platform::Camera* cam = platform::Camera::main()) mainCam = &cam->gameObject();
    Player& player = Player::Instance();
    const std::string stored = player.BonusLevelsProgress();
    const std::string kept = UpkeepProgress(stored, static_cast<int>(BonusLevels.size()));
    // Written back only when padding changed it, so an unchanged string causes no store.
    if (kept != stored) player.SetBonusLevelsProgress(kept);

    // The offer holds the level underneath until the bonus level is left;
    // it takes the place of the plain dialog switch.
    platform::Ref<MinigamesManager> self(this);
    Gameplay::LevelFlowLinks::Get().showBonusLevelDialog = [self] {
        if (MinigamesManager* m = self.Get()) m->ShowOffer();
    };
}

void MinigamesManager::OnDestroy() {
    // A duplicate being destroyed must not unhook the links and the benefit that the live manager
    // set.
    if (Instance.Get() != this) return;
    Instance.Reset();
    auto& links = Gameplay::LevelFlowLinks::Get();
    links.isMinigamesLeft = nullptr;
    links.isLevelHeld = nullptr;
    links.showBonusLevelDialog = nullptr;
    AdvModule::SetBenefit("BonusLevel", nullptr);
}

void MinigamesManager::Update() {
    if (Common::DevMode::Enabled() && platform::Input::GetKeyDown(platform::Key::B)) ExitMinigame();

    // Set by HoldLevel; without it Update would touch the game mode of levels that were never
    // held.
    if (!held_) return;
    auto* gm = Gameplay::GameManager::Instance.Get();
    if (!gm) return;
    if (HoldsLevel()) {
        // Whatever put the game into play (the shop closing) under the
        // offer or a bonus level is taken back before the level acts.
        if (gm->IsPlaying()) gm->SetModeStarting();
    } else {
        held_ = false;
        // Only a level still in its starting mode is put into play, so one that has moved on to
        // another mode is left alone.
        if (gm->mode() == Gameplay::GameManager::GameMode::game_starting) gm->SetModePlay();
    }
}

// ---- the rotation ----

std::vector<bool> MinigamesManager::Playable() const {
    std::vector<bool> out;
    out.reserve(BonusLevels.size());
    for (const auto& level : BonusLevels)
        out.push_back(level.Get() != nullptr);
    return out;
}

// More than a query: on success it also stores the slot in currentLevelindex, which
// RunCurrentMinigame reads. On failure the old index stays, so check the result before using it.
bool MinigamesManager::IsMinigamesLeft() {
    Player& player = Player::Instance();
    const std::string progress =
        UpkeepProgress(player.BonusLevelsProgress(), static_cast<int>(BonusLevels.size()));
    const int current = FirstOpen(progress, Playable());
    if (current < 0) {
        Log::Info("No more minigames left");
        return false;
    }
    currentLevelindex = current;
    return true;
}

void MinigamesManager::ShowOffer() {
    auto* ui = Gameplay::GUI::UIManager::Instance.Get();
    if (!ui || !ui->BonusLevelDialog) return;
    ShowObject(ui->BonusLevelDialog, true);
    HoldLevel();
}

// Play is not resumed here; Update notices that nothing holds the level any more and does it.
void MinigamesManager::DeclineOffer() {
    if (auto* ui = Gameplay::GUI::UIManager::Instance.Get())
        ShowObject(ui->BonusLevelDialog, false);
}

bool MinigamesManager::HoldsLevel() {
    const MinigamesManager* m = Instance.Get();
    if (!m) return false;
    if (m->IsInBonusLevel()) return true;
    const auto* ui = Gameplay::GUI::UIManager::Instance.Get();
    auto shown = [](const platform::Ref<GameObject>& r) {
        const GameObject* go = r.Get();
        return go && go->activeInHierarchy();
    };
    // The complete screen counts as well, so after a win the main level stays held until that
    // screen is closed, although the bonus level has already been left.
    return ui && (shown(ui->BonusLevelDialog) || shown(ui->BonusUI) || shown(ui->BonusCompleteUI));
}

void MinigamesManager::HoldLevel() {
    held_ = true;
    auto* gm = Gameplay::GameManager::Instance.Get();
    // May be called again during a hold, as happens when an accepted offer leads into the level:
    // the mode changes only if the game is playing.
    if (gm && gm->IsPlaying()) gm->SetModeStarting();
}

void MinigamesManager::RequestAD() {
    AdvModule* ads = AdvModule::Instance.Get();
    if (!ads || !ads->IsRewardedReady()) return;  // the dialog stays up
    // The same name under which Awake registers the benefit that starts the bonus level.
    ads->ShowRewardedAd("BonusLevel");
}

void MinigamesManager::RunCurrentMinigame() {
    if (IsInBonusLevel()) return;  // one bonus level at a time
    GameObject* cam = mainCam.Get();
    if (!cam)
        if (platform::Camera* c = platform::Camera::main()) mainCam = cam = &c->gameObject();
    if (cam) {
        // Saved before the camera moves to the bonus level. The check at the top keeps a second
        // call from overwriting this with the bonus level's own camera place.
        mainCamInitPosition = cam->transform().position();
        mainCamInitRotation = cam->transform().rotation();
    }
    // Picks the slot anew, since progress may have changed since the offer.
    if (!IsMinigamesLeft()) return;
    BonusLevel* level = BonusLevels[static_cast<size_t>(currentLevelindex)].Get();
    if (!level) return;
    // Set before the level is activated, because CurrentBonusLevel and the win check in BonusLevel
    // depend on it.
    entered_ = currentLevelindex;
    HoldLevel();
    if (auto* ui = Gameplay::GUI::UIManager::Instance.Get()) {
        // The shop waits under the bonus level and comes back after it.
        shopWasShown_ = ui->IsShopShown();
        if (shopWasShown_) ShowObject(ui->Shop, false);
        ui->SwitchUI(false);
    }
    // This runs BonusLevel::OnEnable, which clears the win and fail flags and the reward list and
    // hides the minigame. ActivateCurrentMinigame has to come after it, or the minigame would be
    // hidden again.
    level->gameObject().SetActive(true);
    if (GameObject* mark = level->MyCameraTransform.Get(); mark && cam) {
        // A stage move still running would pull the camera back.
        platform::Tween::Cancel(cam);
        cam->transform().SetPositionAndRotation(
            mark->transform().position(), platform::EulerToQuat(mark->transform().eulerAngles()));
    }
    Log::Info(fmt::format("MinigamesManager: bonus level {} ({}) entered", entered_,
                          level->gameObject().name()));
    // The game starts as soon as it is shown: the screen has no start control.
    ActivateCurrentMinigame();
}

void MinigamesManager::ActivateCurrentMinigame() {
    BonusLevel* level = CurrentBonusLevel();
    if (!level) return;
    level->Activate();
    const int at = Player::Instance().CurrentLevel();
    // The numbers are slots in BonusLevels, so reordering the scene list would send the wrong
    // events. A slot beyond 3 starts without one.
    switch (entered_) {
        case 0:
            ProxyAnalytics::EventBonusPuzzleStart(at);
            break;
        case 1:
            ProxyAnalytics::EventBonusPinataStart(at);
            break;
        case 2:
            ProxyAnalytics::EventBonusRopesStart(at);
            break;
        case 3:
            ProxyAnalytics::EventBonusVasesStart(at);
            break;
        default:
            break;
    }
}

void MinigamesManager::SetCurrentMinigameWon() {
    if (!IsInBonusLevel()) {
        Log::Info("MinigamesManager: no bonus level is shown; nothing is marked won");
        return;
    }
    Player& player = Player::Instance();
    const std::string progress =
        UpkeepProgress(player.BonusLevelsProgress(), static_cast<int>(BonusLevels.size()));
    // Marks entered_ and not currentLevelindex, which IsMinigamesLeft can change while a level is
    // running. The mark also has to precede ExitMinigame, which resets entered_.
    player.SetBonusLevelsProgress(MarkWon(progress, entered_));
    Log::Info(fmt::format("MinigamesManager: bonus level {} won; progress \"{}\"", entered_,
                          player.BonusLevelsProgress()));
    ExitMinigame();
}

void MinigamesManager::ExitMinigame() {
    // B or a late call with nothing shown would park the camera at a stale
    // place.
    if (!IsInBonusLevel()) return;
    const int left = entered_;
    // Cleared before the interface and the level are switched, so a call back into this method
    // during the exit finds nothing to leave; the local copy still names the level to hide.
    entered_ = -1;
    if (auto* ui = Gameplay::GUI::UIManager::Instance.Get()) {
        ui->SwitchUI(true);
        // The shop returns only if it was open on entry, and the flag is then cleared for the next
        // one.
        if (shopWasShown_) ui->ShowShop();
    }
    shopWasShown_ = false;
    if (GameObject* cam = mainCam.Get()) {
        platform::Tween::Cancel(cam);
        // The stage's own camera rotation comes back with its position.
        cam->transform().SetPositionAndRotation(mainCamInitPosition, mainCamInitRotation);
    }
    if (BonusLevel* level = BonusLevels[static_cast<size_t>(left)].Get())
        level->gameObject().SetActive(false);
}

void MinigamesManager::OnSkip() {
    if (!IsInBonusLevel()) return;
    const int at = Player::Instance().CurrentLevel();
    switch (entered_) {
        case 0:
            ProxyAnalytics::EventBonusPuzzleSkip(at);
            break;
        case 1:
            ProxyAnalytics::EventBonusPinataSkip(at);
            break;
        case 2: {
            ProxyAnalytics::EventBonusRopesSkip(at);
            // Loaded levels are children of this object, so the search reaches the ropes game,
            // even in inactive objects.
            auto* fall = gameObject().GetComponentInChildren<BonusFallReport>(true);
            if (fall && fall->IsFall()) ProxyAnalytics::EventBonusRopesSkipAfterFail(at);
            break;
        }
        case 3:
            ProxyAnalytics::EventBonusVasesSkip(at);
            break;
        default:
            break;
    }
}

void MinigamesManager::SkipMinigame() {
    // The report comes first, since it needs entered_ and ExitMinigame clears it. Progress is not
    // marked, so a skipped level stays open and can be offered again.
    OnSkip();
    ExitMinigame();
}

BonusLevel* MinigamesManager::CurrentBonusLevel() const {
    // Gives null when no level is shown, and also when the level's object no longer exists, so
    // callers must check the result.
    if (entered_ < 0 || static_cast<size_t>(entered_) >= BonusLevels.size()) return nullptr;
    return BonusLevels[static_cast<size_t>(entered_)].Get();
}
