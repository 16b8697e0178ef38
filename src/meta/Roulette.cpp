/*
 * Runs a prize wheel whose prize is decided and stored before the disc moves; the animation then
 * only shows it. Spin and FreeSpin both enter StartTurns, which chains two equal turns, and
 * TurnsEnded, CollectSectorItem and GiveReward follow. busy_ is set from StartTurns until
 * GiveReward and blocks a second spin. Closing the screen mid-spin goes through FinishNow instead,
 * and a prize left in the store by a closed game is paid when WheelKeeper starts. discAngle_ is
 * the reckoned rest angle and must keep step with what the tweens do to the disc.
 */
#include "meta/Roulette.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/DateForms.h"
#include "foundation/Player.h"
#include "foundation/Store.h"
#include "level/GameManager.h"
#include "level/Level.h"
#include "level/LevelFlowLinks.h"
#include "level/LevelManager.h"
#include "meta/WheelSector.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/AdvModule.h"
#include "services/ProxyAnalytics.h"
#include "ui/UIManager.h"

BREAKIN_REGISTER_COMPONENT(Roulette)
BREAKIN_REGISTER_COMPONENT(WheelKeeper)

using Gameplay::Rewards::RewardsManager;
using platform::GameObject;
using platform::Tween;
using platform::Vec2;
using platform::Vec3;

namespace {

// An empty or dead reference is skipped here and in the two button helpers, so callers need no
// checks of their own.
void Show(const platform::Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.Get()) g->SetActive(on);
}

void ShowButton(const platform::Ref<platform::ui::Button>& b, bool on) {
    if (platform::ui::Button* button = b.Get()) button->gameObject().SetActive(on);
}

void Usable(const platform::Ref<platform::ui::Button>& b, bool on) {
    if (platform::ui::Button* button = b.Get()) button->interactable = on;
}

// Degrees of a direction in the screen plane, counter-clockwise from +x.
float AngleOf(Vec3 v) {
    return std::atan2(v.y, v.x) * 57.29578f;
}

// -180 <= result < 180.
float Wrap(float degrees) {
    // fmod keeps the sign of its input, hence the correction below. 190 becomes 10 and then -170;
    // -190 becomes -10, then 350, then 170.
    float d = std::fmod(degrees + 180.f, 360.f);
    if (d < 0) d += 360.f;
    return d - 180.f;
}

// The level played, as every level event carries it (docs/ANALYTICS.md):
// the player's counter runs ahead after a retry of a won level.
int CurrentLevel() {
    if (auto* lm = Gameplay::Game::LevelManager::instance.Get()) return lm->curLevelIndex + 1;
    return Player::Instance().CurrentLevel();
}

}  // namespace

void Roulette::Fields(platform::FieldTable<Roulette>& t) {
    t.Add("Wheel", &Roulette::Wheel)
        .Add("SpinButton", &Roulette::SpinButton)
        .Add("FreeSpinButton", &Roulette::FreeSpinButton)
        .Add("ExitButton", &Roulette::ExitButton)
        .Add("FlyToPoint", &Roulette::FlyToPoint)
        .Add("Pointer", &Roulette::Pointer)
        .Add("LastSector", &Roulette::LastSector)
        .Add("SpinButtonSprites", &Roulette::SpinButtonSprites)
        .Add("RimLights", &Roulette::RimLights)
        .Add("SpinBlur", &Roulette::SpinBlur)
        .Add("PrizeLabel", &Roulette::PrizeLabel)
        .Add("spinned", &Roulette::spinned)
        .Add("firstFreeTmp", &Roulette::firstFreeTmp);
}

void Roulette::Awake() {
    if (!Instance.Get()) Instance = this;
    // Kept because the prize text overwrites the label during the icon's flight; GiveReward puts
    // this text back.
    if (platform::ui::Text* t = PrizeLabel.Get()) title_ = t->text;
    RegisterBenefit();
}

void Roulette::Start() {
    if (Instance.Get() != this) platform::Engine::Get().Destroy(&gameObject());
}

void Roulette::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void Roulette::RegisterBenefit() {
    // The callback looks up Instance when the reward comes instead of capturing this object, so it
    // can outlive the wheel that registered it. With no live wheel it starts nothing.
    AdvModule::SetBenefit("Wheel", [](platform::Component*) {
        if (Roulette* r = Instance.Get()) r->Spin();
    });
}

// ---- opening and closing ----

void Roulette::OnEnable() {
    // A duplicate waiting for removal must not touch the player, the game manager or the UI that
    // the real wheel works with.
    if (Instance.Get() && Instance.Get() != this) return;
    Player& player = Player::Instance();
    const bool firstRun = player.FirstRun() == 1;
    ShowButton(FreeSpinButton, firstRun);
    Usable(FreeSpinButton, firstRun);
    spinned = false;
    Gameplay::GameManager* gm = Gameplay::GameManager::Instance.Get();
    if (gm) gm->RouletteVisited = 1;
    if (firstRun) {
        // From the disc's rest place, not added to what earlier openings
        // turned: opening and closing before the free spin must not change
        // what it pays.
        discAngle_ = kOpeningFirstRunDegrees;
        firstFreeTmp = true;
    } else {
        // Every spin turns the disc by the same 2 * kTurnDegrees, so this random rest angle is
        // what varies the prize.
        discAngle_ += static_cast<float>(platform::Random::Range(0, 360));
    }
    ApplyDiscAngle();
    SetSpinUsable(true);
    ShowButton(SpinButton, true);
    Show(ExitButton, true);
    using Gameplay::GUI::UIManager;
    UIManager* ui = UIManager::Instance.Get();
    if (gm && gm->IsPlaying() && ui) {
        Show(ui->IngameUI, false);
        ui->HideShop();
    }
    if (gm && gm->IsWon() && ui) Show(ui->LevelCompleteUI, false);
}

void Roulette::OnDisable() {
    if (Instance.Get() && Instance.Get() != this) return;
    // The scene going away keeps a pending prize in the store for the next
    // start; a screen closed by hand mid-spin pays it now.
    if (gameObject().IsDestroying() || !platform::Engine::Exists()) return;
    // Settled before the UI is restored, so the prize is paid before LoadLevel below can run.
    if (busy_) FinishNow();
    using Gameplay::GUI::UIManager;
    UIManager* ui = UIManager::Instance.Get();
    Gameplay::GameManager* gm = Gameplay::GameManager::Instance.Get();
    if (!gm || !ui) return;
    if (gm->IsPlaying()) {
        Show(ui->IngameUI, true);
        ui->ShowShop();
    } else if (gm->IsWon()) {
        auto* lm = Gameplay::Game::LevelManager::instance.Get();
        auto* level = lm ? lm->GetCurLevel() : nullptr;
        // A won level at full rewards progress moves on once the wheel was spun. Without a spin,
        // or below 100, the level-complete screen comes back.
        if (level && level->GetRewardsProgress() >= 100 && spinned)
            gm->LoadLevel(true);
        else
            Show(ui->LevelCompleteUI, true);
    }
}

void Roulette::Close() {
    // OnDisable does the rest: it settles a running spin and restores the UI.
    gameObject().SetActive(false);
}

void Roulette::ApplyDiscAngle() {
    if (GameObject* disc = Wheel.Get()) {
        // A turn still running would overwrite the angle set next. discAngle_ itself keeps
        // growing, and fmod brings it back to one turn: 725 is applied as 5.
        Tween::Cancel(disc);
        disc->transform().SetLocalEulerAngles(Vec3(0, 0, std::fmod(discAngle_, 360.f)));
    }
}

void Roulette::SetSpinUsable(bool usable) {
    Usable(SpinButton, usable);
    // Sprite 0 is the usable look and sprite 1 the locked one; with a shorter list the picture
    // stays as it is.
    const size_t i = usable ? 0 : 1;
    if (platform::ui::Button* b = SpinButton.Get())
        if (auto* img = b->gameObject().GetComponent<platform::ui::Image>();
            img && i < SpinButtonSprites.size() && SpinButtonSprites[i])
            img->sprite = SpinButtonSprites[i];
}

// ---- spins ----

void Roulette::ShowRewarded() {
    AdvModule* ads = AdvModule::Instance.Get();
    if (busy_ || !ads || !ads->IsRewardedReady()) return;
    Show(ExitButton, false);
    ShowButton(SpinButton, false);
    platform::Ref<Roulette> self(this);
    ads->ShowRewardedAd("Wheel", [self](bool) {
        if (Roulette* r = self.Get()) r->OnAdClosed();
    });
}

void Roulette::OnAdClosed() {
    // A spin that started keeps its button locked, and the way out waits
    // for the prize: the screen closes by itself once it is paid.
    ShowButton(SpinButton, true);
    if (!busy_) Show(ExitButton, true);
}

void Roulette::Spin() {
    // One reward, one spin: a late second call finds the disc turning.
    if (busy_) return;
    spinned = true;
    firstFreeTmp = false;  // a paid spin closes the screen after its prize
    SetSpinUsable(false);
    ShowButton(SpinButton, false);
    Show(ExitButton, false);
    Player& player = Player::Instance();
    // Only a paid spin resets the attempt count and stamps the spin time; FreeSpin leaves both
    // alone.
    player.SetRouletteAttempt(0);
    platform::Clock& clock = platform::Engine::Get().clock();
    player.SetLastTimeSpinned(Common::Dates::FormatDateTime(clock.UtcSeconds(), clock));
    if (auto* ui = Gameplay::GUI::UIManager::Instance.Get()) ui->UpdateCD();
    Common::Analytics::ProxyAnalytics::EventUseRoulette(CurrentLevel());
    StartTurns(true);
}

void Roulette::FreeSpin() {
    Player& player = Player::Instance();
    // The free spin is the first run's only; the button is gone after it.
    if (busy_ || player.FirstRun() != 1) return;
    firstFreeTmp = true;
    // Cleared before the disc turns, so closing and reopening the screen mid-spin offers no second
    // free spin.
    player.SetFirstRun(0);
    spinned = true;
    SetSpinUsable(false);
    Usable(FreeSpinButton, false);
    Show(ExitButton, false);
    StartTurns(false);
}

void Roulette::StartTurns(bool paid) {
    busy_ = true;
    turning_ = true;
    paidSpin_ = paid;
    // Must run before the disc moves, because the prediction adds the whole coming turn to the
    // sectors' present angles.
    if (WheelSector* prize = SectorAfterTurn(2 * kTurnDegrees)) {
        auto& store = Common::Store::Get();
        store.SetString(kPendingPrizeKey, FormatItem(prize->MyItem));
        // Flushed at once so that the prize survives the game closing during the animation.
        store.Flush();
    } else {
        // The spin goes on with nothing newly stored; GiveReward can then fall back to the last
        // sector that passed the pointer.
        platform::Log::Error("Roulette: no sector lies under the pointer where the spin ends");
    }
    GameObject* disc = Wheel.Get();
    if (!disc) {
        // With no disc to turn, the spin goes straight to its end, otherwise busy_ would stay set
        // and block later spins.
        TurnsEnded();
        return;
    }
    Tween::Cancel(disc);
    platform::Ref<Roulette> self(this);
    const Vec3 axis = disc->transform().forward();
    // The first half speeds up and the second slows down, so together they look like one spin.
    // Their sum must stay 2 * kTurnDegrees, the angle used for the prediction and for discAngle_.
    Tween::RotateAround(disc, axis, kTurnDegrees, kTurnSeconds)
        .SetEase(platform::Ease::InCirc)
        .SetOnComplete([self, axis] {
            Roulette* r = self.Get();
            GameObject* d = r ? r->Wheel.Get() : nullptr;
            if (!d) return;
            Tween::RotateAround(d, axis, kTurnDegrees, kTurnSeconds)
                .SetEase(platform::Ease::OutCubic)
                .SetOnComplete([self] {
                    if (Roulette* r2 = self.Get()) r2->TurnsEnded();
                });
        });
}

void Roulette::TurnsEnded() {
    // Cleared before the icon's flight, so a close during the flight does not make FinishNow add
    // the turn a second time.
    turning_ = false;
    // The tweens turned the object, not this field; without the sum the next ApplyDiscAngle would
    // start from an outdated angle.
    discAngle_ += 2 * kTurnDegrees;
    if (paidSpin_) Common::Analytics::ProxyAnalytics::EventRouletteReward(CurrentLevel());
    CollectSectorItem();
}

// Shows the prize by flying a copy of the sector's icon, then has GiveReward pay it. LastSector
// supplies the picture and the label here, while the payment prefers the stored prize. With no
// icon to show, the payment follows at once.
void Roulette::CollectSectorItem() {
    WheelSector* sector = LastSector.Get();
    GameObject* icon = sector ? sector->MyBoosterIcon.Get() : nullptr;
    if (!icon) {
        GiveReward(false);
        return;
    }
    // A copy on the screen's own root, where the icon is seen now, flies;
    // the sector's icon stays unless this is the first run's spin.
    platform::Engine& engine = platform::Engine::Get();
    GameObject* copy = engine.Instantiate(*icon, &transform());
    auto* from = icon->GetComponent<platform::ui::RectTransform>();
    if (auto* rt = copy->GetComponent<platform::ui::RectTransform>(); rt && from) {
        const platform::Rect r = from->rect();
        // Stretched anchors would size the copy by its new parent; centred anchors with the icon's
        // own width and height keep it as large as it was.
        rt->SetAnchors(Vec2(0.5f), Vec2(0.5f));
        rt->SetSizeDelta(Vec2(r.width, r.height));
    }
    const Vec3 rootScale = transform().lossyScale();
    const Vec3 iconScale = icon->transform().lossyScale();
    // Dividing out the root's scale keeps the visible size: an icon at 0.5 under a root at 2 needs
    // a local 0.25.
    const Vec3 scale(iconScale.x / rootScale.x, iconScale.y / rootScale.y, 1);
    copy->transform().SetPositionAndRotation(icon->transform().position(),
                                             icon->transform().rotation());
    copy->transform().SetLocalScale(scale);
    copy->SetActive(true);
    flyingCopy_ = copy;
    if (!firstFreeTmp) icon->SetActive(false);
    if (platform::ui::Text* t = PrizeLabel.Get()) t->SetText(PrizeText(sector->MyItem));

    platform::Ref<Roulette> self(this);
    platform::Ref<GameObject> target = FlyToPoint;
    Tween::Scale(copy, scale * 2.f, 1.f)
        .SetEase(platform::Ease::OutBounce)
        .SetDelay(0.5f)
        .SetOnComplete([self, copy, target] {
            Roulette* r = self.Get();
            // GiveReward empties flyingCopy_, so an empty one means the spin is already settled
            // and the captured pointer may no longer be used.
            if (!r || !r->flyingCopy_.Get()) return;
            const Vec3 to = target ? target->transform().position() : copy->transform().position();
            // The prize is paid on landing, 0.5 + 1 + 1 = 2.5 s after the disc stopped.
            Tween::Move(copy, to, 1.f).SetEase(platform::Ease::OutQuart).SetOnComplete([self] {
                if (Roulette* r2 = self.Get()) r2->GiveReward(false);
            });
            Tween::Scale(copy, Vec3(0), 0.5f);
        });
}

// Ends a spin: removes the flying icon, pays the prize and frees the wheel. `closing` is true when
// the screen is already being disabled, and then the buttons and the object's active state are
// left alone.
void Roulette::GiveReward(bool closing) {
    if (GameObject* copy = flyingCopy_.Get()) {
        Tween::Cancel(copy);
        platform::Engine::Get().Destroy(copy);
    }
    flyingCopy_.Reset();
    if (platform::ui::Text* t = PrizeLabel.Get()) t->SetText(title_);
    // The prize decided when the spin started; the sector under the pointer
    // is the same one unless the scene's sectors break the layout.
    auto& store = Common::Store::Get();
    std::optional<RewardItem> item = ParseItem(store.GetString(kPendingPrizeKey, ""));
    if (!item) {
        // Used when nothing readable was stored, as after a spin for which no sector was
        // predicted.
        if (WheelSector* s = LastSector.Get()) item = s->MyItem;
    }
    // The key is deleted and flushed before the payment, so a stop between the two cannot pay the
    // same prize twice.
    store.DeleteKey(kPendingPrizeKey);
    store.Flush();
    if (item) {
        lastPrize_ = item;
        RewardsManager::GiveReward(*item);
    }
    // Must come before the object is deactivated below: OnDisable would otherwise still see a
    // running spin and call FinishNow.
    busy_ = false;
    const bool stay = firstFreeTmp;
    firstFreeTmp = false;
    if (closing) return;
    if (stay) {
        // The first run's screen stays for a paid spin.
        SetSpinUsable(true);
        ShowButton(SpinButton, true);
        Show(ExitButton, true);
        ShowButton(FreeSpinButton, false);
    } else {
        gameObject().SetActive(false);
    }
}

void Roulette::FinishNow() {
    // Where the disc was going, at once, and the prize paid.
    if (turning_) {
        turning_ = false;
        if (GameObject* disc = Wheel.Get()) Tween::Cancel(disc);
        discAngle_ += 2 * kTurnDegrees;
        ApplyDiscAngle();
        if (paidSpin_) Common::Analytics::ProxyAnalytics::EventRouletteReward(CurrentLevel());
    }
    // A flight left running would call GiveReward again when it lands.
    if (GameObject* copy = flyingCopy_.Get()) Tween::Cancel(copy);
    firstFreeTmp = false;
    GiveReward(true);
}

// ---- the pointer ----

bool Roulette::IsUnderPointer(const WheelSector& sector, float degrees) const {
    const GameObject* disc = Wheel.Get();
    if (!disc) return false;
    Vec3 toPointer(0, 1, 0);
    if (const GameObject* p = Pointer.Get()) {
        const Vec3 d = p->transform().position() - disc->transform().position();
        // A pointer placed on the disc's centre gives no direction, so straight up stays in use.
        if (d.x * d.x + d.y * d.y > 1e-6f) toPointer = d;
    }
    // A turn about the disc's forward axis moves every sector's angle in
    // the screen plane by the same amount.
    const float sign = disc->transform().forward().z >= 0 ? 1.f : -1.f;
    const float rel = Wrap(AngleOf(sector.transform().up()) + sign * degrees - AngleOf(toPointer));
    const float half = sector.width / 2;
    // One end is open, so a border shared by two neighbours belongs to just one of them.
    return rel >= -half && rel < half;
}

WheelSector* Roulette::SectorAfterTurn(float degrees) const {
    const GameObject* disc = Wheel.Get();
    if (!disc) return nullptr;
    // The first match wins if sectors overlap; a gap between them gives null.
    for (WheelSector* s : disc->GetComponentsInChildren<WheelSector>(true))
        if (IsUnderPointer(*s, degrees)) return s;
    return nullptr;
}

void Roulette::SectorEntered(WheelSector& sector) {
    LastSector = &sector;
    // The pointer ticks as each peg goes by.
    if (GameObject* p = Pointer.Get()) {
        // At speed the next sector arrives before the pointer has swung back, so the old swing is
        // dropped and the tick starts again from the full tilt.
        Tween::Cancel(p);
        p->transform().SetLocalEulerAngles(Vec3(0, 0, -14));
        Tween::RotateLocal(p, Vec3(0), 0.12f).SetEase(platform::Ease::OutQuad);
    }
}

void Roulette::Update() {
    // The faster the disc turns, the more its smeared picture shows: none
    // below 200 degrees a second, nearly all from 1000 on.
    if (platform::ui::Image* blur = SpinBlur.Get()) {
        float speed = 0;
        if (const GameObject* disc = Wheel.Get()) {
            const float angle = AngleOf(disc->transform().up());
            const float dt = platform::Time::deltaTime();
            // Wrapping keeps the step small across the half-turn border: from 179 to -179 counts
            // as 2 degrees, not 358. A frame with no elapsed time counts as speed 0 and avoids the
            // division.
            if (dt > 0) speed = std::abs(Wrap(angle - lastDrawnAngle_)) / dt;
            lastDrawnAngle_ = angle;
        }
        platform::Color c = blur->color;
        // 600 degrees a second gives 0.5, and from 936 on the value stays at 0.92.
        c.a = busy_ ? std::clamp((speed - 200.f) / 800.f, 0.f, 0.92f) : 0.f;
        blur->color = c;
    }
    // The rim's lights chase: twice a second at rest, eight times spinning.
    lightsClock_ += platform::Time::unscaledDeltaTime();
    const float period = busy_ ? 0.125f : 0.5f;
    if (lightsClock_ >= period) {
        lightsClock_ = 0;
        // The phase flips between 0 and 1, lighting the even lights, then the odd ones. Unscaled
        // time drives it, so the lights go on while game time is stopped.
        lightsPhase_ ^= 1;
        for (size_t i = 0; i < RimLights.size(); ++i)
            Show(RimLights[i], static_cast<int>(i % 2) == lightsPhase_);
    }
}

// ---- the stored prize ----

std::string Roulette::FormatItem(const RewardItem& item) {
    // ParseItem must be able to read this form: three C4 boosters are stored as "4 3". Renumbering
    // RewardType would change the meaning of a prize already stored.
    return fmt::format("{} {}", static_cast<int>(item.rewardType), item.quantity);
}

std::optional<Roulette::RewardItem> Roulette::ParseItem(const std::string& text) {
    int type = -1, quantity = 0;
    char rest = 0;
    // The final %c catches trailing text: "4 3 x" yields three fields and is refused, as are "4"
    // and an empty string. Blanks at the end are accepted.
    if (std::sscanf(text.c_str(), "%d %d %c", &type, &quantity, &rest) != 2) return std::nullopt;
    // 8 is Cash, the highest reward type; a type added after it needs this bound raised, or its
    // stored prize is refused.
    if (type < 0 || type > 8 || quantity < 0) return std::nullopt;
    return RewardItem{static_cast<RewardsManager::RewardType>(type), quantity};
}

// Builds the label shown during the flight and pays nothing. Skins and the pack are named without
// their quantity; a type outside the enum gives an empty label.
std::string Roulette::PrizeText(const RewardItem& item) {
    using RT = RewardsManager::RewardType;
    switch (item.rewardType) {
        case RT::HammerSkinSuperHammer:
            return "SUPER HAMMER!";
        case RT::GrinderSkinChainsaw:
            return "CHAINSAW!";
        case RT::LaserSkinGunSub:
            return "LASER GUN!";
        case RT::CuttersSkin:
            return "NEW CUTTERS!";
        case RT::C4Booster:
            return fmt::format("C4 x{}!", item.quantity);
        case RT::LaserBooster:
            return fmt::format("LASER OFF x{}!", item.quantity);
        case RT::TimerBooster:
            return fmt::format("TIMER x{}!", item.quantity);
        case RT::BoostersPack:
            return "BOOSTER PACK!";
        case RT::Cash: {
            auto& factor = Gameplay::LevelFlowLinks::Get().lairFactor;
            return fmt::format(
                "+{} CASH!",
                static_cast<int>(std::lround(item.quantity * (factor ? factor() : 1.f))));
        }
    }
    return "";
}

// Pays a prize left over from an earlier run and returns true only if one was paid.
bool Roulette::PayPendingPrize() {
    auto& store = Common::Store::Get();
    const std::string text = store.GetString(kPendingPrizeKey, "");
    if (text.empty()) return false;
    // Deleted before parsing, so unreadable text is reported once and not met again at each start.
    store.DeleteKey(kPendingPrizeKey);
    store.Flush();
    const std::optional<RewardItem> item = ParseItem(text);
    if (!item) {
        platform::Log::Error("Roulette: unreadable pending prize '" + text + "', dropped");
        return false;
    }
    platform::Log::Info("Roulette: paying the prize of a spin the game closed on");
    RewardsManager::GiveReward(*item);
    return true;
}

void WheelKeeper::Start() {
    // Registered here too, so the benefit has its handler even before a wheel has run Awake.
    Roulette::RegisterBenefit();
    Roulette* live = Roulette::Instance.Get();
    // While a live wheel is spinning, the stored prize belongs to that spin. Paying it here would
    // remove the key, and GiveReward would then pay again from LastSector.
    if (!(live && live->IsBusy())) Roulette::PayPendingPrize();
}
