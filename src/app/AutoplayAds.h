#pragma once
// What the autoplay bot does about advertisements, through the input path
// like every other press: it waits out an advertisement screen and taps its
// close button (a rewarded one only once its reward is in), and, when asked,
// presses the advertisement offer of an upgrade button on the end screen,
// once per end screen, or X3 on one chosen level's won end screen.
#include <memory>
#include <string>

#include "platform/input/ScriptedInputSource.h"

namespace app {

class AutoplayAds {
public:
    explicit AutoplayAds(std::shared_ptr<platform::ScriptedInputSource> input)
        : input_(std::move(input)) {}

    void SetTakeRewarded(bool take) { takeRewarded_ = take; }
    // 1-based level number; 0: X3 is never pressed.
    void SetPressX3Level(int level) { x3Level_ = level; }
    bool takeRewarded() const { return takeRewarded_; }
    // Once a frame before anything else: true while an advertisement covers
    // the game (the bot's other work waits).
    bool Think();
    // On a screen that waits for a press (its button's name in `what`),
    // before going on: true when it tapped an offer (or waits for one it
    // tapped to come up).
    bool TakeOffer(const std::string& what);
    // The bot pressed `what` to leave the screen of this level number.
    void LeftScreen(const std::string& what, int level);
    // True while the run must go on past its last row: X3 is to be pressed
    // on that level and the bot has not yet left its end screen (plus a
    // moment for the next level's start).
    bool HoldsRun(int lastLevel) const;
    // A new end screen: one offer may be taken on it again.
    void NewEndScreen() { offerTaken_ = false; }

    int adsClosed() const { return adsClosed_; }
    int offersTaken() const { return offersTaken_; }
    int x3Pressed() const { return x3Pressed_; }

private:
    std::shared_ptr<platform::ScriptedInputSource> input_;
    bool PressX3();

    bool takeRewarded_ = false;
    int x3Level_ = 0;
    int x3Pressed_ = 0;
    int x3LeftAt_ = -1;  // frame the bot left the X3 level's end screen
    bool offerTaken_ = false;
    int busyUntil_ = 0;
    int waitUntil_ = 0;  // after pressing an offer
    int adsClosed_ = 0;
    int offersTaken_ = 0;
};

}  // namespace app
