// The program in a window (a private Xvfb when there is no display):
// --screenshot writes the frame at the window size, and it shows the lit
// room, not one flat colour.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/App.h"
#include "platform/log/Log.h"
#include "platform/render/GLTestDisplay.h"
#include "platform/render/PictureIO.h"

TEST(Screenshot, WritesTheLitSceneAtTheWindowSize) {
    if (!GLTestDisplay::Ready()) GTEST_SKIP() << "no display and no Xvfb";
    std::string dir = ::testing::TempDir() + "/breakin-shot-test";
    std::filesystem::remove_all(dir);
    app::Options o;
    o.seconds = 3;
    o.seed = 1;
    o.dataDir = dir;
    o.screenshot = dir + "/shot.png";
    platform::Log::SetEcho(false);
    int code = app::Run(o);
    platform::Log::SetEcho(true);
    ASSERT_EQ(code, 0);
    platform::PicturePtr shot = platform::LoadPicture(o.screenshot);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width, 540);
    EXPECT_EQ(shot->height, 960);
    // Many distinct colours: shading, shadows and the interface text.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < shot->rgba.size(); i += 4 * 7)
        colours.insert(shot->rgba[i] | shot->rgba[i + 1] << 8 | shot->rgba[i + 2] << 16);
    EXPECT_GT(colours.size(), 100u);
}
