#pragma once
// The social network's app-event service, with a local back end: app events
// are written as one JSON line each to "analytics/social.jsonl" in the data
// folder. Initialisation completes on the next frame (on the main thread);
// it fails only when the SDK settings ask for it ("social": {"failInit":
// true} in sdk.json), so the game's handling of a failed start can be run.
// When the network's own interface covers the game it calls the hide-game
// callback with false, and with true when it is gone.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform::sdk {

class Social {
public:
    static constexpr const char* kEventsFile = "analytics/social.jsonl";

    using InitComplete = std::function<void()>;
    using HideGame = std::function<void(bool isGameShown)>;

    static bool IsInitialized();
    static void Init(InitComplete onInitComplete, HideGame onHideGame);
    static void ActivateApp();
    static bool IsActivated();
    // `parameters` is an object or null.
    static void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const nlohmann::json& parameters);

    // The network's interface covering (true) or leaving (false) the game;
    // the hide-game callback hears of it on the next frame.
    static void CoverGame(bool covered);

    static void SetFailInit(bool fail);
    // The "social" object of sdk.json ({"failInit": bool}); an absent file
    // changes nothing, a damaged one logs one line and changes nothing.
    static void LoadSettings();
    // Back to not initialised (a test, a new run); keeps nothing.
    static void Reset();
};

}  // namespace platform::sdk
