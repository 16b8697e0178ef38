/*
 * Builds the pause menu in code and runs it. Awake finds a canvas, and Build makes a full-screen
 * root with a card that holds a main page and a settings page, wires the buttons and hides the
 * root. Open stops the game's clock and shows the root; Resume hides it and restores the clock.
 * Escape opens the menu, steps back from the settings or resumes. ShowSwitches draws both switches
 * from the stored vibration value and the sound's mute state, so it has to run after either
 * changes.
 */
#include "ui/PauseMenu.h"

#include "feedback/GameSound.h"
#include "foundation/Settings.h"
#include "level/LevelFlowLinks.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ProceduralPictures.h"
#include "platform/ui/RectTransform.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::UI::PauseMenu)

namespace Gameplay::UI {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
namespace ui = platform::ui;

namespace {

constexpr float kCardWidth = 440, kCardHeight = 560;
constexpr float kButtonWidth = 340, kButtonHeight = 86;
const Color kCard(0.11f, 0.13f, 0.19f, 0.97f);
const Color kResume(0.22f, 0.7f, 0.35f);
const Color kNeutral(0.24f, 0.42f, 0.78f);
const Color kQuit(0.78f, 0.27f, 0.24f);
const Color kSwitchOn(0.22f, 0.7f, 0.35f);
const Color kSwitchOff(0.36f, 0.38f, 0.44f);

// On is the default, both without a store and for a key not written yet; any value but 0 counts as
// on.
bool ReadSwitch(const char* key) {
    const platform::KeyValueStore* store = platform::KeyValueStore::Current();
    return !store || store->GetInt(key, 1) != 0;
}

void WriteSwitch(const char* key, bool on) {
    if (platform::KeyValueStore* store = platform::KeyValueStore::Current())
        store->SetInt(key, on ? 1 : 0);
}

// The game's canvas: the one named "UICanvas", else the first drawn.
GameObject* FindCanvas() {
    GameObject* named = platform::Engine::Get().Find("UICanvas");
    // An object of that name without a Canvas component is passed over, and the root canvases are
    // tried instead.
    if (named && named->GetComponent<ui::Canvas>()) return named;
    const auto canvases = ui::Canvas::RootCanvasesInDrawOrder();
    return canvases.empty() ? nullptr : &canvases.back()->gameObject();
}

}  // namespace

bool PauseMenu::VibrationOn() {
    return ReadSwitch(kVibrationKey);
}

bool PauseMenu::SoundOn() {
    return !GameSound::Muted();
}

void PauseMenu::Awake() {
    if (!Instance) Instance = this;
    // Hands the stored choice to Settings at startup; later changes go through ToggleVibration.
    if (Settings* settings = Settings::Instance.Get()) settings->SetVibration(VibrationOn());
    GameObject* canvas = FindCanvas();
    if (!canvas) {
        // panel stays unset on this path, so Open returns before it touches the time scale.
        platform::Log::Error("PauseMenu: no canvas to build on; Escape does nothing");
        return;
    }
    Build(*canvas);
}

void PauseMenu::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
    // A menu that goes with its scene must not leave the game's clock stopped.
    if (paused_) platform::Time::SetTimeScale(savedTimeScale_);
}

// Anchors and pivot all sit in the middle, so centre is an offset from the parent's middle and
// size is the rectangle's own size, whatever the parent measures.
GameObject* PauseMenu::MakeRect(const std::string& name, GameObject& parent, Vec2 centre,
                                Vec2 size) {
    GameObject* go = platform::Engine::Get().CreateObject(name, &parent.transform());
    auto* rt = go->AddComponent<ui::RectTransform>();
    rt->SetAnchors(Vec2(0.5f), Vec2(0.5f));
    rt->SetPivot(Vec2(0.5f));
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    return go;
}

ui::Text* PauseMenu::MakeText(const std::string& name, GameObject& parent, Vec2 centre, Vec2 size,
                              int fontSize, const std::string& text, Color color) {
    auto* t = MakeRect(name, parent, centre, size)->AddComponent<ui::Text>();
    t->fontSize = fontSize;
    t->alignment = ui::TextAnchor::MiddleCenter;
    t->color = color;
    // The label covers its whole button, so it must let the pointer through to what lies beneath.
    t->raycastTarget = false;
    t->SetText(text);
    return t;
}

// Centred across the parent, so only y is given. The picture is made from the same constants as
// the rectangle and follows if they change.
ui::Button* PauseMenu::MakeButton(const std::string& name, GameObject& parent, float y,
                                  const std::string& label, Color fill) {
    GameObject* go = MakeRect(name, parent, Vec2(0, y), Vec2(kButtonWidth, kButtonHeight));
    auto* image = go->AddComponent<ui::Image>();
    image->SetPicture(ui::ProceduralPictures::RoundedRect(static_cast<int>(kButtonWidth),
                                                          static_cast<int>(kButtonHeight), 26, fill,
                                                          3, Color(1, 1, 1, 0.25f)));
    auto* button = go->AddComponent<ui::Button>();
    MakeText("Label", *go, Vec2(0, 2), Vec2(kButtonWidth, kButtonHeight), 34, label,
             Color::White());
    return button;
}

void PauseMenu::Build(GameObject& canvas) {
    GameObject* root = MakeRect("PauseMenu", canvas, Vec2(0), Vec2(0));
    auto* rt = root->GetComponent<ui::RectTransform>();
    rt->SetAnchors(Vec2(0), Vec2(1));  // the whole screen: taps stop here
    // With the anchors at opposite corners the size delta is a difference from the parent's size,
    // so zero means an exact fit.
    rt->SetSizeDelta(Vec2(0));
    root->AddComponent<ui::Image>()->color = Color(0.02f, 0.03f, 0.06f, 0.72f);
    panel = root;

    GameObject* card = MakeRect("Card", *root, Vec2(0, 10), Vec2(kCardWidth, kCardHeight));
    card->AddComponent<ui::Image>()->SetPicture(ui::ProceduralPictures::RoundedRect(
        static_cast<int>(kCardWidth), static_cast<int>(kCardHeight), 36, kCard, 4,
        Color(1, 0.85f, 0.3f, 0.85f)));

    GameObject* main = MakeRect("Main", *card, Vec2(0), Vec2(kCardWidth, kCardHeight));
    MakeText("Title", *main, Vec2(0, 200), Vec2(kCardWidth, 90), 58, "PAUSED",
             Color(1, 0.85f, 0.3f));
    resumeButton = MakeButton("Resume", *main, 70, "RESUME", kResume);
    settingsButton = MakeButton("Settings", *main, -45, "SETTINGS", kNeutral);
    quitButton = MakeButton("Quit", *main, -160, "QUIT", kQuit);
    mainPage_ = main;

    // The two pages lie on top of each other. ShowSettings keeps one of them active, and Open
    // calls it before the root is shown.
    GameObject* page = MakeRect("SettingsPage", *card, Vec2(0), Vec2(kCardWidth, kCardHeight));
    MakeText("Title", *page, Vec2(0, 200), Vec2(kCardWidth, 90), 52, "SETTINGS",
             Color(1, 0.85f, 0.3f));
    // Makes one settings row that is a button over its full width. The label, track and knob go
    // back through the reference parameters, where ShowSwitches finds the last two; the name
    // doubles as the row's text.
    auto row = [&](const std::string& name, float y, platform::Ref<ui::Text>& label,
                   platform::Ref<ui::Image>& track, platform::Ref<ui::Image>& knob) {
        GameObject* go = MakeRect(name, *page, Vec2(0, y), Vec2(kButtonWidth + 20, 96));
        go->AddComponent<ui::Image>()->SetPicture(ui::ProceduralPictures::RoundedRect(
            static_cast<int>(kButtonWidth + 20), 96, 24, Color(1, 1, 1, 0.07f)));
        auto* button = go->AddComponent<ui::Button>();
        label = MakeText("Label", *go, Vec2(-60, 0), Vec2(220, 90), 32, name, Color::White());
        GameObject* t = MakeRect("Switch", *go, Vec2(110, 0), Vec2(104, 52));
        track = t->AddComponent<ui::Image>();
        track->SetPicture(ui::ProceduralPictures::RoundedRect(104, 52, 26, Color::White()));
        track->raycastTarget = false;
        GameObject* k = MakeRect("Knob", *t, Vec2(0), Vec2(44, 44));
        knob = k->AddComponent<ui::Image>();
        knob->SetPicture(ui::ProceduralPictures::Circle(44, Color::White()));
        knob->raycastTarget = false;
        return button;
    };
    vibrationButton = row("Vibration", 80, vibrationLabel_, vibrationTrack_, vibrationKnob_);
    soundButton = row("Sound", -30, soundLabel_, soundTrack_, soundKnob_);
    backButton = MakeButton("Back", *page, -160, "BACK", kNeutral);
    settingsPage_ = page;

    // The listeners hold a Ref instead of a bare pointer, so a press that comes after this
    // component is gone does nothing.
    platform::Ref<PauseMenu> self = this;
    // Turns a member function without arguments into a listener. The settings and back buttons
    // pass an argument to ShowSettings, so they have their own lambdas.
    auto on = [self](void (PauseMenu::*f)()) {
        return [self, f] {
            if (PauseMenu* m = self.Get()) (m->*f)();
        };
    };
    resumeButton->AddListener(on(&PauseMenu::Resume));
    quitButton->AddListener(on(&PauseMenu::Quit));
    vibrationButton->AddListener(on(&PauseMenu::ToggleVibration));
    soundButton->AddListener(on(&PauseMenu::ToggleSound));
    settingsButton->AddListener([self] {
        if (PauseMenu* m = self.Get()) m->ShowSettings(true);
    });
    backButton->AddListener([self] {
        if (PauseMenu* m = self.Get()) m->ShowSettings(false);
    });
    ShowSwitches();
    // IsOpen reads this flag, so the menu counts as closed from here on.
    root->SetActive(false);
}

bool PauseMenu::IsOpen() const {
    const GameObject* p = panel.Get();
    return p && p->activeSelf();
}

bool PauseMenu::IsSettingsShown() const {
    const GameObject* s = settingsPage_.Get();
    // The page keeps its own active flag while the root is hidden, so the root has to be asked as
    // well.
    return IsOpen() && s && s->activeSelf();
}

void PauseMenu::Open() {
    GameObject* p = panel.Get();
    // A second Open would save the stopped scale of 0, and Resume would then leave the game
    // frozen.
    if (!p || IsOpen()) return;
    // The scale found here is what Resume puts back, so a game running at 0.5 returns to 0.5 and
    // not to 1.
    savedTimeScale_ = platform::Time::timeScale();
    platform::Time::SetTimeScale(0);
    paused_ = true;
    // A drag in progress ends here; it must not go on under the menu.
    if (auto& end = LevelFlowLinks::Get().endToolDrag) end();
    // Moves the menu to the last place among its siblings, so it draws over the rest of the
    // canvas; with 5 children that is index 4.
    p->transform().SetSiblingIndex(static_cast<int>(p->transform().parent()->childCount()) - 1);
    // The menu opens on the main page even if the settings were showing when it last closed.
    ShowSettings(false);
    p->SetActive(true);
}

void PauseMenu::Resume() {
    // A call while closed must not write an old savedTimeScale_ over the current scale.
    if (!IsOpen()) return;
    panel->SetActive(false);
    platform::Time::SetTimeScale(savedTimeScale_);
    paused_ = false;
}

void PauseMenu::ShowSettings(bool show) {
    if (GameObject* m = mainPage_.Get()) m->SetActive(!show);
    if (GameObject* s = settingsPage_.Get()) s->SetActive(show);
    ShowSwitches();
}

void PauseMenu::ToggleVibration() {
    const bool on = !VibrationOn();
    // The store is written before ShowSwitches, which reads the value back from there.
    WriteSwitch(kVibrationKey, on);
    if (Settings* settings = Settings::Instance.Get()) settings->SetVibration(on);
    ShowSwitches();
}

void PauseMenu::ToggleSound() {
    // The argument is the mute state, the opposite of on: with sound on this passes true and
    // mutes, with sound off it passes false and unmutes.
    GameSound::SetMuted(SoundOn());
    ShowSwitches();
}

void PauseMenu::ShowSwitches() {
    auto show = [](bool on, ui::Image* track, ui::Image* knob) {
        if (track) track->color = on ? kSwitchOn : kSwitchOff;
        // The knob sits 26 to either side of the middle. It is 44 wide, so its edge reaches 48 of
        // the track's half width of 52, leaving the same gap of 4 as above and below it.
        if (knob)
            knob->gameObject().GetComponent<ui::RectTransform>()->SetAnchoredPosition(
                Vec2(on ? 26 : -26, 0));
    };
    show(VibrationOn(), vibrationTrack_.Get(), vibrationKnob_.Get());
    show(SoundOn(), soundTrack_.Get(), soundKnob_.Get());
}

void PauseMenu::Quit() {
    // The store is flushed before the engine is told to quit, so the switch choices are written
    // out first.
    if (platform::KeyValueStore* store = platform::KeyValueStore::Current()) store->Flush();
    platform::Log::Info("Quit from the pause menu");
    platform::Engine::Get().Quit();
}

void PauseMenu::Update() {
    // This component is not on the panel it hides, so Escape is still read while the menu is
    // closed. One press takes one step: from the settings it needs two to get back to the game.
    if (!platform::Input::GetKeyDown(platform::Key::Escape)) return;
    if (!IsOpen())
        Open();
    else if (IsSettingsShown())
        ShowSettings(false);
    else
        Resume();
}

}  // namespace Gameplay::UI
