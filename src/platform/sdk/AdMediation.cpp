/*
 * Plays the part of an ad network inside the program, with one shared State holding the settings,
 * the callbacks, the units by id, the open ad screen and the banner. A load only marks its unit
 * and sets a deadline; the tick registered with SdkEvents later turns it into a ready or failed
 * unit and reports which. Showing needs a ready unit and no other ad on screen, and builds the
 * screen that the same tick then counts down. Closing the screen returns the unit to idle, so it
 * must be loaded again before the next show. Display, hide and initialisation events are posted
 * through SdkEvents instead of being called on the spot.
 */
#include "platform/sdk/AdMediation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/Assets.h"
#include "platform/sdk/SdkEvents.h"
#include "platform/sdk/SdkFiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ProceduralPictures.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeAreaFitter.h"
#include "platform/ui/Text.h"

namespace platform::sdk {

namespace {

enum class Kind { Interstitial, Rewarded };
// A unit goes Idle, Loading, Ready, Showing and back to Idle. A failed load or a failed display
// also ends in Idle, from where only a new load leads on.
enum class UnitState { Idle, Loading, Ready, Showing };

struct Unit {
    Kind kind = Kind::Interstitial;
    UnitState state = UnitState::Idle;
    // A time on the Now() scale; it has meaning only while the state is Loading.
    double loadDoneAt = 0;
    int failedSoFar = 0;  // toward Config::failLoads
    // Loads actually started. Calls that Load ignores are not counted.
    int loads = 0;
};

// What is known of the one ad on screen. OpenScreen fills it and CloseAd puts it back to its
// defaults; a set root is what counts as "an ad is showing".
struct Screen {
    Ref<GameObject> root;
    Ref<ui::Text> countdown;
    // Its active flag doubles as the permission to close: CanClose reads it and CloseAd obeys it.
    Ref<GameObject> close;
    Ref<ui::RectTransform> closeRect;
    Ref<ui::RectTransform> posterRect;
    std::string unit;
    bool rewarded = false;
    // End of the countdown on the Now() scale, fixed when the screen opens, so a later change of
    // config doesn't move it.
    double endsAt = 0;
    bool rewardPaid = false;
};

struct State {
    AdMediation::Config config;
    std::string key;
    bool initialized = false;
    std::function<void()> onInitialized;
    AdMediation::InterstitialEvents inter;
    AdMediation::RewardedEvents rewarded;
    // Interstitial and rewarded units share this map, keyed by id alone. Entries are made by Load
    // and stay until Reset.
    std::map<std::string, Unit> units;
    Screen screen;
    Ref<GameObject> banner;
    Ref<ui::Image> bannerImage;
    bool bannerShown = false;
    // Kept apart from the image so that a colour set before CreateBanner is still used when the
    // strip is built.
    Color bannerColor = Color::White();
    // The handle from SdkEvents::AddTick; 0 means no tick is registered.
    int tick = 0;
};

// Built on first use and never replaced as an object: Reset assigns into it, so references handed
// out by config(), Interstitial() and Rewarded() stay valid, though what they show changes.
State& S() {
    static State s;
    return s;
}

// Real seconds from the engine clock, or 0 when there is no engine, so loads can be requested and
// config read without one.
double Now() {
    return Engine::Exists() ? Engine::Get().clock().RealSeconds() : 0;
}

void Tick();

// Registers the tick once, however often it is called. Load and Initialize both call it, so loads
// make progress even if Initialize was never called.
void EnsureTick() {
    if (!S().tick) S().tick = SdkEvents::AddTick([] { Tick(); });
}

// Size is added to the span between the anchors: equal anchors give a fixed size around one point,
// while anchors {0,0} to {1,1} with size {0,0} fill the parent. Needs a running engine.
GameObject* UiObject(const std::string& name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax,
                     Vec2 size, Vec2 pos = {0, 0}) {
    GameObject* go = Engine::Get().CreateObject(name, parent);
    ui::RectTransform& rt = ui::RequireRect(*go);
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return go;
}

ui::Text* AddText(GameObject* go, const std::string& text, int size, Color color) {
    auto* t = go->AddComponent<ui::Text>();
    t->text = text;
    t->font = "DejaVuSans-Bold";
    t->fontSize = size;
    t->alignment = ui::TextAnchor::MiddleCenter;
    t->color = color;
    // The label must not catch presses itself, since it may lie over a button, as the X does on
    // the close button.
    t->raycastTarget = false;
    return t;
}

ui::Image* AddImage(GameObject* go, Color color, PicturePtr picture = nullptr) {
    auto* img = go->AddComponent<ui::Image>();
    img->color = color;
    if (picture) img->sprite = Sprite::Create(std::move(picture));
    return img;
}

// Makes a root canvas that survives scene changes, so an ad or banner stays up while the game
// loads another scene. The ad uses order 1000 and the banner 900, which puts the ad on top.
GameObject* MakeCanvas(const std::string& name, int order) {
    GameObject* go = Engine::Get().CreateObject(name);
    ui::RequireRect(*go);
    auto* canvas = go->AddComponent<ui::Canvas>();
    canvas->sortingOrder = order;
    canvas->scaleMode = ui::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {540, 960};
    canvas->matchWidthOrHeight = 0.5f;
    Engine::Get().DontDestroyOnLoad(go);
    return go;
}

// The house ad: a vault door with coins spilling out, drawn here.
void BuildPoster(GameObject* poster) {
    using ui::ProceduralPictures;
    // The vault parts share one anchor at 60% of the poster's height, so they stay concentric, and
    // they are created from back to front. On the 460-unit poster that point lies 276 units above
    // the bottom.
    Transform* p = &poster->transform();
    AddImage(poster, Color::White(),
             ProceduralPictures::RoundedRect(420, 460, 36, Color(0.13f, 0.16f, 0.24f, 1), 6,
                                             Color(1, 0.82f, 0.25f, 1)));
    AddImage(UiObject("Glow", p, {0.5f, 0.6f}, {0.5f, 0.6f}, {300, 300}),
             Color(1, 0.85f, 0.3f, 0.35f), ProceduralPictures::Circle(256, Color::White()));
    AddImage(UiObject("Door", p, {0.5f, 0.6f}, {0.5f, 0.6f}, {230, 230}), Color::White(),
             ProceduralPictures::Circle(256, Color(0.55f, 0.6f, 0.68f, 1)));
    AddImage(UiObject("Rim", p, {0.5f, 0.6f}, {0.5f, 0.6f}, {230, 230}), Color::White(),
             ProceduralPictures::Ring(256, 22, Color(0.32f, 0.36f, 0.44f, 1)));
    AddImage(UiObject("Wheel", p, {0.5f, 0.6f}, {0.5f, 0.6f}, {110, 110}), Color::White(),
             ProceduralPictures::Star(128, 6, 0.3f, Color(0.25f, 0.28f, 0.34f, 1)));
    AddImage(UiObject("Hub", p, {0.5f, 0.6f}, {0.5f, 0.6f}, {40, 40}), Color::White(),
             ProceduralPictures::Circle(64, Color(1, 0.82f, 0.25f, 1)));
    const Vec2 coins[] = {{-150, -20}, {-115, -55}, {140, -30}, {160, 20}, {110, -65}};
    int i = 0;
    // Offsets are from the vault's centre and are lowered by 40 more, so the first coin sits at
    // (-150, -60).
    for (Vec2 c : coins)
        AddImage(
            UiObject("Coin" + std::to_string(i++), p, {0.5f, 0.6f}, {0.5f, 0.6f}, {52, 52},
                     c + Vec2(0, -40)),
            Color::White(),
            ProceduralPictures::Coin(64, Color(1, 0.8f, 0.2f, 1), Color(0.8f, 0.55f, 0.1f, 1)));
    AddText(UiObject("Name", p, {0.5f, 0.2f}, {0.5f, 0.2f}, {400, 60}), "BREAKIN", 48,
            Color(1, 0.85f, 0.3f, 1));
    AddText(UiObject("Line", p, {0.5f, 0.08f}, {0.5f, 0.08f}, {400, 36}), "Crack every vault!", 24,
            Color::White());
}

// Builds the ad screen and records it in State. The countdown text is left empty here, so Show
// calls UpdateScreen straight afterwards to fill it in. The caller has already made sure that no
// other ad is up.
void OpenScreen(const std::string& unit, bool rewarded) {
    State& s = S();
    Screen& sc = s.screen;
    sc = {};
    sc.unit = unit;
    sc.rewarded = rewarded;
    // With Now() at 100 and a 5 second setting the countdown ends at 105.
    sc.endsAt = Now() + (rewarded ? s.config.rewardedSeconds : s.config.interstitialSeconds);

    GameObject* root = MakeCanvas("Advertisement", 1000);
    sc.root = root;
    Transform* r = &root->transform();
    // The backdrop takes every press, so nothing under the ad reacts.
    AddImage(UiObject("Backdrop", r, {0, 0}, {1, 1}, {0, 0}), Color(0.03f, 0.04f, 0.07f, 1));
    AddText(UiObject("Title", r, {0.5f, 1}, {0.5f, 1}, {400, 50}, {0, -70}), "ADVERTISEMENT", 30,
            Color(0.75f, 0.78f, 0.85f, 1));
    GameObject* poster = UiObject("Poster", r, {0.5f, 0.5f}, {0.5f, 0.5f}, {420, 460}, {0, 20});
    BuildPoster(poster);
    if (rewarded) {
        auto* b = poster->AddComponent<ui::Button>();
        // The callback is looked up at the press, not now, so one set while the ad is showing is
        // used. The unit id is captured by value because the reference ends with this call.
        b->AddListener([unit] {
            if (S().rewarded.onClicked) S().rewarded.onClicked(unit);
        });
    }
    sc.posterRect = poster->GetComponent<ui::RectTransform>();
    sc.countdown = AddText(UiObject("Countdown", r, {0.5f, 0}, {0.5f, 0}, {460, 50}, {0, 180}), "",
                           32, Color::White());
    GameObject* close = UiObject("Close", r, {1, 1}, {1, 1}, {84, 84}, {-62, -70});
    AddImage(close, Color::White(), ui::ProceduralPictures::Circle(96, Color(1, 1, 1, 0.92f)));
    AddText(UiObject("X", &close->transform(), {0, 0}, {1, 1}, {0, 0}), "X", 40,
            Color(0.1f, 0.1f, 0.12f, 1));
    close->AddComponent<ui::Button>()->AddListener([] { AdMediation::CloseAd(); });
    // A rewarded ad can be closed from the start, giving up the reward. For an interstitial the
    // button stays inactive until UpdateScreen finds the countdown over.
    close->SetActive(rewarded);
    sc.close = close;
    sc.closeRect = close->GetComponent<ui::RectTransform>();
}

// Brings the open screen in line with the clock: the text, the close button and the reward. Does
// nothing when no ad is up, so the tick can call it every time.
void UpdateScreen() {
    State& s = S();
    Screen& sc = s.screen;
    GameObject* root = sc.root.Get();
    if (!root) return;
    const double left = std::max(0.0, sc.endsAt - Now());
    // Rounds up, so 4.2 seconds left reads 5 and 0.1 reads 1; the number never shows 0 before the
    // closing text takes over.
    const int n = static_cast<int>(std::ceil(left));
    if (ui::Text* t = sc.countdown.Get()) {
        if (sc.rewarded)
            t->SetText(left > 0 ? fmt::format("Reward in {}", n) : "Reward earned!");
        else
            t->SetText(left > 0 ? fmt::format("Close in {}", n) : "Tap X to go on");
    }
    if (left <= 0) {
        if (GameObject* c = sc.close.Get(); c && !c->activeSelf()) c->SetActive(true);
        if (sc.rewarded && !sc.rewardPaid) {
            // Set before the callback runs, so the reward is paid once per screen even though this
            // branch is reached on every later tick.
            sc.rewardPaid = true;
            if (s.rewarded.onRewardReceived) s.rewarded.onRewardReceived(sc.unit, "reward", 1);
        }
    }
}

// Decides how a finished load ends; simulated errors come before the fill check. With failLoads at
// 3, the first three loads of a unit report kLoadErrorCode and the fourth goes on to the fill
// check. A fill clears the count, so the next three loads fail again; a no-fill leaves it alone.
void FinishLoad(const std::string& id, Unit& u) {
    State& s = S();
    int code = 0;
    if (u.failedSoFar < s.config.failLoads) {
        ++u.failedSoFar;
        code = AdMediation::kLoadErrorCode;
    } else if (!s.config.fill || std::find(s.config.noFillUnits.begin(), s.config.noFillUnits.end(),
                                           id) != s.config.noFillUnits.end()) {
        code = AdMediation::kNoFillCode;
    }
    if (code) {
        // The state changes before the callback, because a handler that retries at once would
        // otherwise find the unit still Loading and its Load call would be ignored.
        u.state = UnitState::Idle;
        if (u.kind == Kind::Interstitial) {
            if (s.inter.onLoadFailed) s.inter.onLoadFailed(id, code);
        } else if (s.rewarded.onLoadFailed) {
            s.rewarded.onLoadFailed(id, code);
        }
        return;
    }
    // Ready is set before onLoaded runs, so a handler may show the ad right away.
    u.state = UnitState::Ready;
    u.failedSoFar = 0;
    if (u.kind == Kind::Interstitial) {
        if (s.inter.onLoaded) s.inter.onLoaded(id);
    } else if (s.rewarded.onLoaded) {
        s.rewarded.onLoaded(id);
    }
}

// Ends the loads that are due, then refreshes the ad screen, so an ad opened from a load callback
// is already updated in the same tick.
void Tick() {
    State& s = S();
    const double now = Now();
    // Copy the ids: a callback may load another unit.
    std::vector<std::string> due;
    // A load started from a callback isn't in this list and ends on a later tick at the earliest,
    // even when loadSeconds is 0.
    for (auto& [id, u] : s.units)
        if (u.state == UnitState::Loading && now >= u.loadDoneAt) due.push_back(id);
    for (const std::string& id : due) {
        // Looked up again because an earlier callback in this loop may have changed the units.
        auto it = s.units.find(id);
        if (it != s.units.end() && it->second.state == UnitState::Loading)
            FinishLoad(id, it->second);
    }
    UpdateScreen();
}

// Starts a load, creating the unit on its first use. Calls during a load or while the unit is on
// screen start nothing. A unit that is already Ready is loaded afresh and isn't ready again until
// that load ends.
void Load(const std::string& id, Kind kind) {
    EnsureTick();
    Unit& u = S().units[id];
    u.kind = kind;
    if (u.state == UnitState::Loading || u.state == UnitState::Showing) return;
    ++u.loads;
    u.state = UnitState::Loading;
    // The deadline is fixed here; changing loadSeconds affects only loads started afterwards.
    u.loadDoneAt = Now() + S().config.loadSeconds;
}

// Uses find, so asking about an unknown id gives false without creating a unit.
bool Ready(const std::string& id) {
    auto it = S().units.find(id);
    return it != S().units.end() && it->second.state == UnitState::Ready;
}

// Opens the ad for a ready unit, or simulates a failed display. A refused call only logs a
// warning; a ready unit refused because another ad is up stays ready and can be shown later.
void Show(const std::string& id, Kind kind) {
    State& s = S();
    if (!Ready(id) || s.screen.root) {
        Log::Warning("AdMediation: show of " + id + " ignored (not ready)");
        return;
    }
    Unit& u = s.units[id];
    if (s.config.failDisplay) {
        // The failed display uses up the loaded ad, and the unit is already Idle when the posted
        // callback runs, so the handler may load it again.
        u.state = UnitState::Idle;
        SdkEvents::Post([id, kind] {
            State& st = S();
            if (kind == Kind::Interstitial) {
                if (st.inter.onDisplayFailed)
                    st.inter.onDisplayFailed(id, AdMediation::kDisplayErrorCode);
            } else if (st.rewarded.onDisplayFailed) {
                st.rewarded.onDisplayFailed(id, AdMediation::kDisplayErrorCode);
            }
        });
        return;
    }
    u.state = UnitState::Showing;
    OpenScreen(id, kind == Kind::Rewarded);
    UpdateScreen();
    Log::Info(fmt::format("AdMediation: showing {} {}",
                          kind == Kind::Rewarded ? "rewarded" : "interstitial", id));
    // Id and kind are captured by value because the caller's string may be gone when this runs.
    // The callback is read from State at that time too.
    SdkEvents::Post([id, kind] {
        State& st = S();
        if (kind == Kind::Interstitial) {
            if (st.inter.onDisplayed) st.inter.onDisplayed(id);
        } else if (st.rewarded.onDisplayed) {
            st.rewarded.onDisplayed(id);
        }
    });
}

// Gives an empty rect when the object is gone or when it or a parent is inactive, so callers
// needn't check first.
Rect RectOf(const Ref<ui::RectTransform>& ref) {
    ui::RectTransform* rt = ref.Get();
    if (!rt || !rt->gameObject().activeInHierarchy()) return {};
    rt->ApplyChain();
    return rt->ScreenRect();
}

}  // namespace

// Replaces all settings at once. Fill and failLoads are read when a load ends, so they also affect
// loads under way; deadlines and countdowns already set stay as they are.
void AdMediation::SetConfig(const Config& config) {
    S().config = config;
}
const AdMediation::Config& AdMediation::config() {
    return S().config;
}

void AdMediation::LoadSettings() {
    nlohmann::json doc;
    std::string error;
    if (!SdkFiles::ReadObject("sdk.json", doc, error)) {
        // An empty message means there was simply nothing to read, which is not reported.
        if (!error.empty()) Log::Error("AdMediation: settings ignored: " + error);
        return;
    }
    auto it = doc.find("ads");
    if (it == doc.end()) return;
    if (!it->is_object()) {
        Log::Error("AdMediation: settings ignored: sdk.json: /ads: expected an object");
        return;
    }
    // Values are collected in a copy that is stored only at the very end, so a bad entry anywhere
    // leaves the current settings whole.
    Config c = S().config;
    const nlohmann::json& a = *it;
    // Both helpers return true for a missing key and leave its value alone; false means the entry
    // was bad and has been logged. The minimum itself is accepted.
    auto number = [&](const char* key, double& out, double min) {
        if (!a.contains(key)) return true;
        if (!a[key].is_number() || a[key].get<double>() < min) {
            Log::Error(
                fmt::format("AdMediation: settings ignored: sdk.json: /ads/{}: expected a "
                            "number of at least {}",
                            key, min));
            return false;
        }
        out = a[key].get<double>();
        return true;
    };
    auto flag = [&](const char* key, bool& out) {
        if (!a.contains(key)) return true;
        if (!a[key].is_boolean()) {
            Log::Error(
                fmt::format("AdMediation: settings ignored: sdk.json: /ads/{}: expected "
                            "true or false",
                            key));
            return false;
        }
        out = a[key].get<bool>();
        return true;
    };
    // The helper writes doubles, so the count passes through one and loses its fraction
    // afterwards: 2.7 becomes 2.
    double failLoads = c.failLoads;
    // The chain stops at the first bad entry, so at most one error is logged.
    if (number("loadSeconds", c.loadSeconds, 0) && flag("fill", c.fill) &&
        number("failLoads", failLoads, 0) && flag("failDisplay", c.failDisplay) &&
        number("interstitialSeconds", c.interstitialSeconds, 0) &&
        number("rewardedSeconds", c.rewardedSeconds, 0)) {
        c.failLoads = static_cast<int>(failLoads);
        if (a.contains("noFillUnits")) {
            const nlohmann::json& u = a["noFillUnits"];
            // The list in the file replaces the current one instead of adding to it.
            c.noFillUnits.clear();
            for (size_t i = 0; u.is_array() && i < u.size(); ++i)
                if (u[i].is_string()) c.noFillUnits.push_back(u[i].get<std::string>());
            // Non-strings were skipped above, so a shorter result reveals them: ["a", 5] yields
            // one id out of two and is refused. An empty list is accepted and clears the ids.
            if (!u.is_array() || c.noFillUnits.size() != u.size()) {
                Log::Error(
                    "AdMediation: settings ignored: sdk.json: /ads/noFillUnits: expected a "
                    "list of ad unit ids");
                return;
            }
        }
        S().config = c;
    }
}

// Applies on top of the current settings. "fill" also clears both simulated failures; the other
// values change only the fields they set, and none of them touches noFillUnits.
bool AdMediation::ApplyFlag(const std::string& value, std::string& error) {
    Config c = S().config;
    if (value == "fill") {
        c.fill = true;
        c.failLoads = 0;
        c.failDisplay = false;
    } else if (value == "nofill") {
        c.fill = false;
    } else if (value == "fail-load") {
        c.fill = true;
        c.failLoads = 3;
    } else if (value == "fail-display") {
        c.fill = true;
        c.failDisplay = true;
    } else {
        error = "--ads: expected fill, nofill, fail-load or fail-display, not \"" + value + "\"";
        return false;
    }
    S().config = c;
    return true;
}

void AdMediation::SetSdkKey(const std::string& key) {
    S().key = key;
}

void AdMediation::SetOnInitialized(std::function<void()> f) {
    S().onInitialized = std::move(f);
}

// IsInitialized turns true only when the posted function runs, just before the callback. As the
// callback is read at that point, it may still be set after this call.
void AdMediation::Initialize() {
    EnsureTick();
    SdkEvents::Post([] {
        State& s = S();
        s.initialized = true;
        if (s.onInitialized) s.onInitialized();
    });
}

bool AdMediation::IsInitialized() {
    return S().initialized;
}

AdMediation::InterstitialEvents& AdMediation::Interstitial() {
    return S().inter;
}
AdMediation::RewardedEvents& AdMediation::Rewarded() {
    return S().rewarded;
}

void AdMediation::LoadInterstitial(const std::string& unit) {
    Load(unit, Kind::Interstitial);
}
bool AdMediation::IsInterstitialReady(const std::string& unit) {
    return Ready(unit);
}
void AdMediation::ShowInterstitial(const std::string& unit) {
    Show(unit, Kind::Interstitial);
}
void AdMediation::LoadRewardedAd(const std::string& unit) {
    Load(unit, Kind::Rewarded);
}
bool AdMediation::IsRewardedAdReady(const std::string& unit) {
    return Ready(unit);
}
void AdMediation::ShowRewardedAd(const std::string& unit) {
    Show(unit, Kind::Rewarded);
}

// There is one banner for all units: while it exists, further calls do nothing, whatever id they
// pass. It starts hidden and appears with ShowBanner.
void AdMediation::CreateBanner(const std::string& unit) {
    State& s = S();
    if (s.banner) return;
    GameObject* root = MakeCanvas("Banner " + unit, 900);
    // The strip stands on the safe area's bottom edge, above a home bar and
    // clear of the rounded corners, as a phone's banner does.
    GameObject* safe = UiObject("Safe", &root->transform(), {0, 0}, {1, 1}, {0, 0});
    safe->AddComponent<ui::SafeAreaFitter>();
    // Anchored along the bottom edge and raised by half its height, so the 60-unit strip covers 0
    // to 60 above that edge.
    GameObject* strip = UiObject("Strip", &safe->transform(), {0, 0}, {1, 0}, {0, kBannerHeight},
                                 {0, kBannerHeight / 2});
    s.bannerImage = AddImage(strip, s.bannerColor);
    Transform* t = &strip->transform();
    AddImage(UiObject("Badge", t, {0, 0.5f}, {0, 0.5f}, {44, 24}, {34, 0}),
             Color(1, 0.75f, 0.15f, 1));
    AddText(UiObject("AdTag", t, {0, 0.5f}, {0, 0.5f}, {44, 24}, {34, 0}), "AD", 15,
            Color(0.1f, 0.1f, 0.12f, 1));
    // Being 80 units narrower than the strip and shifted right by 30, the text starts 70 units in,
    // clear of the badge, which ends at 56, and stops 10 short of the right edge.
    AddText(UiObject("Text", t, {0, 0}, {1, 1}, {-80, 0}, {30, 0}),
            "BREAKIN  -  new vaults every week!", 22, Color(0.12f, 0.14f, 0.2f, 1));
    root->SetActive(false);
    s.banner = root;
}

void AdMediation::SetBannerBackgroundColor(const std::string&, Color color) {
    S().bannerColor = color;
    if (ui::Image* img = S().bannerImage.Get()) img->color = color;
}

// Has no effect before CreateBanner; the request is not remembered.
void AdMediation::ShowBanner(const std::string&) {
    if (GameObject* b = S().banner.Get()) {
        b->SetActive(true);
        S().bannerShown = true;
    }
}

void AdMediation::HideBanner(const std::string&) {
    if (GameObject* b = S().banner.Get()) b->SetActive(false);
    S().bannerShown = false;
}

// Checks the object as well as the flag, so a banner that no longer exists doesn't count as shown
// and its height becomes 0.
bool AdMediation::IsBannerShown() {
    return S().bannerShown && S().banner;
}

float AdMediation::BannerHeight() {
    return IsBannerShown() ? kBannerHeight : 0;
}

// Uses the canvas's own scale factor: at a factor of 2 the 60 units become 120 pixels.
float AdMediation::BannerPixels() {
    if (!IsBannerShown()) return 0;
    const ui::Canvas* canvas = S().banner->GetComponent<ui::Canvas>();
    return kBannerHeight * (canvas ? canvas->ComputeScaleFactor() : 1.f);
}

bool AdMediation::IsAdShowing() {
    return static_cast<bool>(S().screen.root);
}

bool AdMediation::IsRewardedShowing() {
    return IsAdShowing() && S().screen.rewarded;
}

double AdMediation::SecondsLeft() {
    if (!IsAdShowing()) return 0;
    return std::max(0.0, S().screen.endsAt - Now());
}

// True from the start for a rewarded ad, and for an interstitial once UpdateScreen has run after
// the countdown's end, which can be slightly later than SecondsLeft reaching 0.
bool AdMediation::CanClose() {
    GameObject* c = S().screen.close.Get();
    return c && c->activeSelf();
}

Rect AdMediation::CloseButtonRect() {
    return CanClose() ? RectOf(S().screen.closeRect) : Rect{};
}

Rect AdMediation::PosterRect() {
    return RectOf(S().screen.posterRect);
}

// Does nothing while closing isn't allowed, so calling it directly can't skip an interstitial's
// countdown. A rewarded ad closed early loses its reward, because clearing the screen ends the
// countdown.
void AdMediation::CloseAd() {
    State& s = S();
    if (!CanClose()) return;
    // Copied out first, since the screen data is cleared below but the unit lookup and the posted
    // event still need both values.
    const std::string unit = s.screen.unit;
    const bool rewarded = s.screen.rewarded;
    if (GameObject* root = s.screen.root.Get()) Destroy(root);
    // IsAdShowing is false from here on, so another ready unit can be shown before onHidden
    // arrives.
    s.screen = {};
    if (auto it = s.units.find(unit); it != s.units.end()) it->second.state = UnitState::Idle;
    SdkEvents::Post([unit, rewarded] {
        State& st = S();
        if (rewarded) {
            if (st.rewarded.onHidden) st.rewarded.onHidden(unit);
        } else if (st.inter.onHidden) {
            st.inter.onHidden(unit);
        }
    });
}

int AdMediation::loadCount(const std::string& unit) {
    auto it = S().units.find(unit);
    return it == S().units.end() ? 0 : it->second.loads;
}

void AdMediation::Reset() {
    State& s = S();
    // The tick must be removed while its handle is still known; the assignment below sets it to 0,
    // after which EnsureTick would register a second one beside it.
    if (s.tick) SdkEvents::RemoveTick(s.tick);
    Config keep;
    s = State{};
    s.config = keep;
}

}  // namespace platform::sdk
