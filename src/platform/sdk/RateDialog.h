#pragma once
// The rate-this-game dialog. Game code only bumps a counter and asks; the
// dialog decides by its own rules whether it appears:
//   - never again once the player rated the game or chose "never";
//   - not before the counter has reached `counterThreshold`;
//   - at most once per `daysBetweenPrompts` days (UTC clock of the engine).
// Its state lives in the key-value store under "sdk_rate_*" keys, so the rules
// hold across runs. The dialog is drawn by the interface canvas; this layer
// keeps whether it is up and what the player answered.
#include <cstdint>

namespace platform::sdk {

class RateDialog {
public:
    struct Rules {
        int counterThreshold = 1;
        double daysBetweenPrompts = 3;
    };
    enum class Answer { Rate, Later, Never };

    static void SetRules(const Rules& rules);
    static const Rules& rules();

    // The custom counter the game raises at moments worth asking after.
    static void IncreaseCustomCounter(int by = 1);
    static int customCounter();

    // Shows the dialog when the rules allow it; true when it came up.
    static bool RequestDialog();
    static bool IsShowing();
    // The player's choice closes the dialog; Rate and Never end all prompts.
    static void Close(Answer answer);

    static int requestCount();  // requests since start-up, shown or not
    static int shownCount();    // times shown, over all runs

    // Forgets what is up (not what is stored); a new scene or a test.
    static void ResetSession();
};

}  // namespace platform::sdk
