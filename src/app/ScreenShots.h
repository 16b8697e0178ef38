#pragma once
// --shots DIR: one PNG of each screen the first time it shows, taken once it
// has settled (its entrance animation over), named after the screen:
// loading, shop, hud, hud-police, win, arrested, rate-dialog.
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace app {

class ScreenShots {
public:
    // capture(path) writes the current frame; false when it could not.
    ScreenShots(std::string dir, std::function<bool(const std::string&)> capture);

    // Once a frame, at its end.
    void Observe();
    const std::set<std::string>& taken() const { return taken_; }
    // A screen has shown and its picture is not taken yet: a run that is
    // over waits for it.
    bool waiting() const { return !pending_.empty(); }

    // The screen the player sees now, "" for none of the named ones.
    static std::string CurrentScreen();

private:
    struct Pending {
        std::string name;
        int framesLeft = 0;
    };
    std::string dir_;
    std::function<bool(const std::string&)> capture_;
    std::set<std::string> taken_;
    std::vector<Pending> pending_;
    std::string last_;
};

}  // namespace app
