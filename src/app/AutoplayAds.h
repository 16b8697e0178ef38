#pragma once
// What the autoplay bot does about advertisements, through the input path
// like every other press: it waits out an advertisement screen and taps its
// close button (a rewarded one only once its reward is in), and, when asked,
// presses the advertisement offer of an upgrade button on the end screen,
// once per end screen.
#include <memory>

#include "platform/input/ScriptedInputSource.h"

namespace app {

class AutoplayAds {
public:
    explicit AutoplayAds(std::shared_ptr<platform::ScriptedInputSource> input)
        : input_(std::move(input)) {}

    void SetTakeRewarded(bool take) { takeRewarded_ = take; }
    bool takeRewarded() const { return takeRewarded_; }
    // Once a frame before anything else: true while an advertisement covers
    // the game (the bot's other work waits).
    bool Think();
    // On an end screen, before going on: true when it tapped an offer (or
    // waits for one it tapped to come up).
    bool TakeOffer();
    // A new end screen: one offer may be taken on it again.
    void NewEndScreen() { offerTaken_ = false; }

    int adsClosed() const { return adsClosed_; }
    int offersTaken() const { return offersTaken_; }

private:
    std::shared_ptr<platform::ScriptedInputSource> input_;
    bool takeRewarded_ = false;
    bool offerTaken_ = false;
    int busyUntil_ = 0;
    int waitUntil_ = 0;  // after pressing an offer
    int adsClosed_ = 0;
    int offersTaken_ = 0;
};

}  // namespace app
