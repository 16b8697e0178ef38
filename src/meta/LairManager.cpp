/*
 * Runs the lair's two sources of reward: a safe that refills with time and a gold stand filled by
 * loot. The safe goes from locked to full, then between waiting and full; Update moves it on and
 * keeps the labels in step. A click only asks for a rewarded advertisement. The payout comes later
 * through TakeRewardSafe or TakeGoldStand, which Lair registers as benefits and which check the
 * state again. Awake loads the safe's state, and Start must have gathered the renderers before
 * their materials are swapped.
 */
#include "meta/LairManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "foundation/DateForms.h"
#include "foundation/Player.h"
#include "foundation/Store.h"
#include "level/LevelFlowLinks.h"
#include "meta/BoosterManager.h"
#include "meta/CameraCollection.h"
#include "meta/CollectionManager.h"
#include "meta/GoldStand.h"
#include "meta/Lair.h"
#include "meta/MoneyFlight.h"
#include "meta/RewardFlight.h"
#include "meta/RewardsManager.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "services/AdvModule.h"
#include "services/ProxyAnalytics.h"
#include "ui/UiLinks.h"

BREAKIN_REGISTER_COMPONENT(LairManager)

using Gameplay::Boosters::BoosterManager;

void LairManager::Fields(platform::FieldTable<LairManager>& t) {
    t.Add("timeSafeAddMinutes", &LairManager::timeSafeAddMinutes)
        .Add("levelUnlockSafe", &LairManager::levelUnlockSafe)
        .Add("rewardFactor", &LairManager::rewardFactor)
        .Add("safeTime", &LairManager::safeTime)
        .Add("buttonSafeGetMoney", &LairManager::buttonSafeGetMoney)
        .Add("textLockedSafe", &LairManager::textLockedSafe)
        .Add("textButtonReward", &LairManager::textButtonReward)
        .Add("safeModel", &LairManager::safeModel)
        .Add("safeTransparentMaterial", &LairManager::safeTransparentMaterial)
        .Add("banknotes", &LairManager::banknotes)
        .Add("goldStand", &LairManager::goldStand)
        .Add("levelUnlockGoldStand", &LairManager::levelUnlockGoldStand)
        .Add("textLockedGoldStand", &LairManager::textLockedGoldStand)
        .Add("buttonGoldStand", &LairManager::buttonGoldStand)
        .Add("rewardGoldStandTemplateName", &LairManager::rewardGoldStandTemplateName)
        .Add("lairCanvas", &LairManager::lairCanvas)
        .Add("safeLabels", &LairManager::safeLabels)
        .Add("safeLabelAnchor", &LairManager::safeLabelAnchor)
        .Add("standLabels", &LairManager::standLabels)
        .Add("standLabelAnchor", &LairManager::standLabelAnchor);
}

namespace {

// Called every frame from Update, so it touches the object only when its state really changes; an
// empty reference is skipped.
void Show(const platform::Ref<platform::GameObject>& ref, bool on) {
    if (platform::GameObject* go = ref.Get(); go && go->activeSelf() != on) go->SetActive(on);
}

// The same for a reference to a component, switching the object that carries it.
template <class C>
void ShowObjectOf(const platform::Ref<C>& ref, bool on) {
    if (C* c = ref.Get(); c && c->gameObject().activeSelf() != on) c->gameObject().SetActive(on);
}

}  // namespace

// Static, so the gold stand can test its lock against the same stored value without having a
// manager at hand.
int32_t LairManager::StoredLevelIndex() {
    return Common::Store::Get().GetInt(kLevelIndexKey, 0);
}

double LairManager::Now() {
    return platform::Engine::Get().clock().UtcSeconds();
}

// The flag and the date belong together: a stored flag of 0 beside an old date would refill the
// safe at the next Update.
void LairManager::Save() const {
    auto& store = Common::Store::Get();
    store.SetInt(kSafeActiveKey, isActiveSafe ? 1 : 0);
    store.SetString(kSafeTimeKey, std::to_string(Common::Dates::PackLocal(rewardSafeDate)));
}

void LairManager::Load() {
    auto& store = Common::Store::Get();
    isActiveSafe = store.GetInt(kSafeActiveKey, 0) == 1;
    rewardSafeDate = Common::Dates::ReadPackedOrPast(store.GetString(kSafeTimeKey, "0"),
                                                     platform::Engine::Get().clock(), kSafeTimeKey);
}

void LairManager::Awake() {
    rewardSafeDate = Now();
    Load();
    if (platform::ui::Text* t = textLockedSafe.Get())
        t->SetText(fmt::format(kLockedText, levelUnlockSafe));
    if (platform::ui::Text* t = textLockedGoldStand.Get())
        t->SetText(fmt::format(kLockedText, levelUnlockGoldStand));
    // Hidden until Update finds the stand full.
    Show(buttonGoldStand, false);
}

void LairManager::Start() {
    safeRenderers.clear();
    safeNormalMaterials.clear();
    if (platform::GameObject* model = safeModel.Get()) {
        // Renderers and materials share one index, which UpdateSafeMaterial relies on. They are
        // gathered before CheckUnlock below, which may put the see-through material on.
        for (platform::MeshRenderer* r :
             model->GetComponentsInChildren<platform::MeshRenderer>(true)) {
            safeRenderers.emplace_back(r);
            safeNormalMaterials.push_back(r->sharedMaterial());
        }
    }
    if (GoldStand* stand = goldStand.Get()) {
        platform::ui::Text* notice = textLockedGoldStand.Get();
        // The stand gets its unlock level from here, so the number in the lock notice and the real
        // lock agree.
        stand->Init(levelUnlockGoldStand, notice ? &notice->gameObject() : nullptr);
    }
    // Passing true keeps the full or waiting state that Awake loaded; false would fill an unlocked
    // safe at every start.
    CheckUnlock(true);
    ShowCanvas();
}

void LairManager::Update() {
    ShowCanvas();
    GoldStand* stand = goldStand.Get();
    // This only ever switches the button on; TakeGoldStand switches it off after the payout.
    if (platform::GameObject* b = buttonGoldStand.Get();
        b && !b->activeSelf() && stand && stand->IsFull())
        b->SetActive(true);

    if (isLocked) {
        if (StoredLevelIndex() >= levelUnlockSafe) {
            isLocked = false;
            // The first safe is full as soon as it unlocks, with no wait. UpdateSafeMaterial sets
            // all the labels, so the rest of the frame can be skipped.
            isActiveSafe = true;
            UpdateBanknotes();
            UpdateSafeMaterial();
            return;
        }
    } else if (isActiveSafe) {
        ShowObjectOf(safeTime, false);
        Show(buttonSafeGetMoney, true);
        // Refreshed each frame because the amount follows the stored level and the lair's factor,
        // and both can change while the safe is full.
        RefreshTakeLabel();
    } else {
        // The wait is an end date and not a countdown, so it also runs while the game is closed.
        if (rewardSafeDate < Now()) {
            isActiveSafe = true;
            UpdateBanknotes();
            Save();
        }
        // Tested again because the lines above may just have filled the safe; the button then
        // appears in the same frame.
        if (isActiveSafe) {
            ShowObjectOf(safeTime, false);
            Show(buttonSafeGetMoney, true);
            RefreshTakeLabel();
        } else {
            if (platform::ui::Text* t = safeTime.Get()) {
                ShowObjectOf(safeTime, true);
                t->SetText(GetSafeTime());
            }
            Show(buttonSafeGetMoney, false);
        }
    }
    ShowObjectOf(textLockedSafe, isLocked);
}

void LairManager::ShowCanvas() {
    // The labels belong to the lair's picture: only while its camera shows it.
    platform::GameObject* cam = lairCamera.Get();
    // Without a camera handed over by Lair, the shared collection camera decides.
    if (!cam)
        if (CameraCollection* c = CameraCollection::instance.Get()) cam = &c->gameObject();
    const CameraCollection* control = cam ? cam->GetComponent<CameraCollection>() : nullptr;
    // A camera without a CameraCollection counts as the overview. With one, the labels are hidden
    // at the collection and while isBlockMove is set.
    const bool overview = !control || (!control->IsCollection() && !control->isBlockMove);
    Show(lairCanvas, cam && cam->activeInHierarchy() && overview);
}

void LairManager::PlaceLabels() {
    platform::GameObject* canvas = lairCanvas.Get();
    platform::GameObject* camObj = lairCamera.Get();
    // A hidden canvas is not laid out. Unlike ShowCanvas, this needs lairCamera itself and has no
    // fallback.
    if (!canvas || !canvas->activeInHierarchy() || !camObj) return;
    const auto* cam = camObj->GetComponent<platform::Camera>();
    auto* root = canvas->GetComponent<platform::ui::RectTransform>();
    if (!cam || !root) return;
    const platform::Vec2 size = root->size();
    auto place = [&](const platform::Ref<platform::GameObject>& group,
                     const platform::Ref<platform::GameObject>& anchor) {
        platform::GameObject* g = group.Get();
        platform::GameObject* a = anchor.Get();
        auto* rt = g ? g->GetComponent<platform::ui::RectTransform>() : nullptr;
        if (!rt || !a) return;
        // The same placing as the reward icons: viewport x canvas size,
        // from the canvas centre.
        const platform::Vec3 v = cam->WorldToViewportPoint(a->transform().position());
        // Kept whole on screen: a lock notice is wider than the safe.
        const float margin = std::min(size.x * 0.5f, 135.f);
        // On a canvas 1080 by 1920, a viewport point (0.05, 0.5) gives x = 54 - 540 = -486, which
        // is held at -540 + 135 = -405, and y = 0. Only x is held within the screen.
        const float x = std::clamp(v.x * size.x - size.x * 0.5f, -size.x * 0.5f + margin,
                                   size.x * 0.5f - margin);
        rt->SetAnchoredPosition({x, v.y * size.y - size.y * 0.5f});
    };
    place(safeLabels, safeLabelAnchor);
    place(standLabels, standLabelAnchor);
}

void LairManager::CheckUnlock(bool isFirstCheck) {
    // The lock only ever opens here; a lower stored level does not close it again.
    if (StoredLevelIndex() >= levelUnlockSafe) {
        isLocked = false;
        if (!isFirstCheck) {
            isActiveSafe = true;
            UpdateBanknotes();
        }
    }
    UpdateSafeMaterial();
}

void LairManager::UpdateSafeMaterial() {
    // The countdown, the take button and the lock notice exclude one another: isLocked and
    // isActiveSafe together pick exactly one.
    ShowObjectOf(safeTime, !isLocked && !isActiveSafe);
    Show(buttonSafeGetMoney, !isLocked && isActiveSafe);
    RefreshTakeLabel();
    ShowObjectOf(textLockedSafe, isLocked);
    for (size_t i = 0; i < safeRenderers.size(); ++i) {
        platform::MeshRenderer* r = safeRenderers[i].Get();
        if (!r) continue;
        // Without a see-through material, a locked safe keeps its normal look.
        r->SetSharedMaterial(isLocked && safeTransparentMaterial ? safeTransparentMaterial
                                                                 : safeNormalMaterials[i]);
    }
    UpdateBanknotes();
}

void LairManager::UpdateBanknotes() {
    // The notes have no steps between: all show for a full safe and none otherwise.
    const bool full = !isLocked && isActiveSafe;
    for (auto& note : banknotes)
        Show(note, full);
}

int32_t LairManager::SafeAmount() const {
    Lair* lair = Lair::instance.Get();
    const int32_t factor = lair ? lair->GetFactor() : 1;
    // Level index 12, rewardFactor 10 and a lair factor of 2 give 240. At level index 0 the safe
    // is worth nothing.
    return StoredLevelIndex() * rewardFactor * factor;
}

void LairManager::RefreshTakeLabel() {
    if (platform::ui::Text* t = textButtonReward.Get())
        t->SetText(fmt::format("Get {}", SafeAmount()));
}

std::string LairManager::GetSafeTime() const {
    return BoosterManager::FormatSpan(rewardSafeDate - Now());
}

void LairManager::SafeClick() {
    // No money moves on a click: it only opens the way to the advertisement, and only from a full
    // safe.
    if (isLocked || !isActiveSafe) return;
    OnGetSaveMoney();
}

void LairManager::OnGetSaveMoney() {
    // The tenth level's hand on the take button has done its job.
    if (auto& end = Gameplay::GUI::UiLinks::Get().deactivateTutorialStep) end(7);
    // The name must match the one Lair passes to SetBenefit, or the advertisement would not lead
    // to TakeRewardSafe. Without an ad module nothing happens and the safe stays full.
    if (AdvModule* ads = AdvModule::Instance.Get()) ads->ShowRewardedAd("Safe");
}

void LairManager::TakeRewardSafe() {
    // Paid only from a full safe: a late or repeated payout must not mint money.
    if (isLocked || !isActiveSafe) {
        platform::Log::Info("Safe payout ignored: the safe is not full");
        return;
    }
    // Worked out at payout time, so it can differ from the label if the level or the factor
    // changed during the advertisement.
    const int32_t amount = SafeAmount();
    platform::Log::Info(fmt::format("Safe reward: {}", amount));
    Player& player = Player::Instance();
    Common::Analytics::ProxyAnalytics::EventGetLairMoney(player.CurrentLevel());
    // Straight into the stored money: the run's score is banked only when a
    // level is next loaded, and a player who quits from the lair would lose it.
    player.SetMoney(player.Money() + amount);
    if (auto& f = Gameplay::LevelFlowLinks::Get().updateMoney) f();
    // From here a repeated payout is turned away by the check at the top.
    isActiveSafe = false;
    UpdateBanknotes();
    // The date is in seconds: 30 minutes add 1800.
    rewardSafeDate = Now() + timeSafeAddMinutes * 60.0;
    ShowObjectOf(safeTime, true);
    if (platform::ui::Text* t = safeTime.Get()) t->SetText(GetSafeTime());
    Show(buttonSafeGetMoney, false);
    // Stored only after both the flag and the date are set, or a restart would bring back the old
    // pair and with it a full safe.
    Save();
    // Only for show and therefore last: the money is already in the player's account.
    FlySafeMoney();
}

void LairManager::FlySafeMoney() {
    // From the banknotes inside the safe (they have just been hidden).
    platform::Vec3 from = transform().position();
    // The first note gives the starting point; without one it is the safe's model, and failing
    // that this object.
    if (!banknotes.empty() && banknotes.front())
        from = banknotes.front()->transform().position();
    else if (platform::GameObject* model = safeModel.Get())
        from = model->transform().position();
    const platform::Camera* cam = nullptr;
    if (platform::GameObject* c = lairCamera.Get()) cam = c->GetComponent<platform::Camera>();
    MoneyFlight::FromWorld(from, cam);
}

void LairManager::AddGold() {
    if (GoldStand* stand = goldStand.Get()) stand->AddGold();
}

void LairManager::OnGetGoldStand() {
    GoldStand* stand = goldStand.Get();
    // The stand's own tap has checked this already, but the check here covers other callers too.
    if (!stand || !stand->IsFull()) return;
    if (AdvModule* ads = AdvModule::Instance.Get()) ads->ShowRewardedAd("GetGoldStand");
}

void LairManager::TakeGoldStand() {
    GoldStand* stand = goldStand.Get();
    if (!stand || !stand->IsFull()) {
        platform::Log::Info("Gold stand payout ignored: the stand is not full");
        return;
    }
    // Emptied before the boosters are given, so a second payout finds the stand not full and stops
    // above.
    stand->Reset();
    Show(buttonGoldStand, false);
    // The boosters first: a quit during the flight must not lose them.
    GiveRewardStand();
    FlyStandReward();
}

void LairManager::GiveRewardStand() {
    // One booster of each of the three kinds for a full stand.
    platform::Log::Info("Stand reward");
    using Gameplay::Rewards::RewardsManager;
    // Through the reward payer, which keeps boosters won while no stock
    // keeper is alive until the next one loads.
    for (auto type :
         {RewardsManager::RewardType::LaserBooster, RewardsManager::RewardType::C4Booster,
          RewardsManager::RewardType::TimerBooster})
        RewardsManager::GiveReward({type, 1});
    Common::Analytics::ProxyAnalytics::EventGetLairBooster(Player::Instance().CurrentLevel());
}

void LairManager::FlyStandReward() {
    const platform::Camera* cam = nullptr;
    if (platform::GameObject* c = lairCamera.Get()) cam = c->GetComponent<platform::Camera>();
    const GoldStand* stand = goldStand.Get();
    // The flight starts at the stand, or at this object when there is no stand.
    RewardFlight::FromWorld(rewardGoldStandTemplateName,
                            stand ? stand->transform().position() : transform().position(), cam);
}

void LairManager::Open() {
    // Opening the screen only refreshes the look: filling the safe here
    // would pay it again at every visit.
    CheckUnlock(true);
    // Repaints the bars from the current count and lock; the count itself does not change.
    if (GoldStand* stand = goldStand.Get()) stand->Open();
    // The labels and buttons come with the picture, not a frame later: the
    // tenth level's hand looks for the take button as the screen opens.
    ShowCanvas();
}
