#pragma once
// The interface's picture set, drawn by the game at start-up and packed into
// one atlas so a screen costs few draw calls: panels and buttons by outcome,
// stage icons in colour and grey, check mark, stars and slots, police bar and
// marker, coins, wheel, collection, glow, hand, switch, close and badge. Every
// sprite is registered under "ui/<name>" for scene files. Pictograms come
// from the Material Design icon font when it is installed; without it a plain
// shape stands in and one line says so.
#include <string>
#include <vector>

#include "platform/core/Picture.h"

namespace Gameplay::GUI {

class UiPictures {
public:
    // Draws and registers the set once; later calls do nothing.
    static void Register();
    // The atlas every sprite of the set lives in (null before Register).
    static platform::PicturePtr Atlas();
    // Every registered sprite name, in drawing order.
    static const std::vector<std::string>& Names();
    // The stage icon sprite for an icon number (0-3 tools, 4 dial lock,
    // 5 code lock), coloured or grey.
    static std::string IconName(int icon, bool grey);

    static constexpr const char* kIconFont =
        "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
};

}  // namespace Gameplay::GUI
