#pragma once
// The pause menu: Escape stops the game's clock and
// shows resume, settings and quit over the level; Escape again, or resume,
// goes back to the clock as it was. Settings holds the vibration and sound
// switches, kept in the store so they survive a restart.
//
// Built in code on the game's canvas when the component wakes, so it needs
// no scene file of its own; one per game scene.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Gameplay::UI {

class PauseMenu : public platform::Component {
    BREAKIN_COMPONENT(PauseMenu)
public:
    static inline platform::Ref<PauseMenu> Instance;

    // Store keys of the two switches (1 on, 0 off; on when missing).
    // The same stored switches the shop and the sound player read.
    static constexpr const char* kVibrationKey = "vibration";
    static constexpr const char* kSoundKey = "sound_mute";  // 1 = muted

    static bool VibrationOn();
    static bool SoundOn();

    bool IsOpen() const;
    bool IsSettingsShown() const;
    void Open();
    void Resume();
    void ShowSettings(bool show);
    void ToggleVibration();
    void ToggleSound();
    void Quit();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The parts, for tests and the bot's eyes.
    platform::Ref<platform::GameObject> panel;
    platform::Ref<platform::ui::Button> resumeButton, settingsButton, quitButton;
    platform::Ref<platform::ui::Button> vibrationButton, soundButton, backButton;

private:
    void Build(platform::GameObject& canvas);
    platform::GameObject* MakeRect(const std::string& name, platform::GameObject& parent,
                                   platform::Vec2 centre, platform::Vec2 size);
    platform::ui::Button* MakeButton(const std::string& name, platform::GameObject& parent, float y,
                                     const std::string& label, platform::Color fill);
    platform::ui::Text* MakeText(const std::string& name, platform::GameObject& parent,
                                 platform::Vec2 centre, platform::Vec2 size, int fontSize,
                                 const std::string& text, platform::Color color);
    void ShowSwitches();

    platform::Ref<platform::GameObject> mainPage_, settingsPage_;
    platform::Ref<platform::ui::Text> vibrationLabel_, soundLabel_;
    platform::Ref<platform::ui::Image> vibrationKnob_, soundKnob_, vibrationTrack_, soundTrack_;
    float savedTimeScale_ = 1;
    bool paused_ = false;  // the clock is ours to give back
};

}  // namespace Gameplay::UI
