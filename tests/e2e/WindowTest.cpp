// The game in a window, as scripts/play opens it. SDL's offscreen driver, named in the
// environment, stands in for a display; without one named and no display the game refuses.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/e2e/RunGame.h"
#include "tests/support/TestWorld.h"

using Testing::RunGame;
using Testing::TempDir;

namespace {

// Width and height from a PNG's header; {0, 0} when the file is not a PNG.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G')
        return {0, 0};
    const auto be = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {be(16), be(20)};
}

TEST(Window, AWindowedRunDrawsItsFramesAtTheWindowsSize) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    struct Case {
        std::vector<std::string> extra;
        // {0, 0}: fitted to the display, so only its shape is known.
        std::pair<int, int> size;
    };
    const Case cases[] = {
        {{"--screen", "90x160"}, {90, 160}},
        // SDL's offscreen display is smaller than the default portrait screen.
        {{}, {0, 0}},
    };
    for (const Case& c : cases) {
        TempDir save;
        const auto file = save.Path() / "window.png";
        std::vector<std::string> arguments{
            "--frames", "5", "--save-dir", save.Path().string(), "--screenshot", file.string()};
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        const auto run = RunGame(arguments);
        if (run.exitStatus == 1 && run.err.find("no window here") != std::string::npos)
            GTEST_SKIP() << run.err;
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_NE(run.out.find("ran 5 frames in a window"), std::string::npos) << run.out;
        const auto [width, height] = PngSize(file);
        if (c.size.first > 0) {
            EXPECT_EQ(std::make_pair(width, height), c.size);
        } else {
            EXPECT_GT(width, 0);
            EXPECT_LT(height, 1280);
            EXPECT_NEAR(static_cast<double>(width) / height, 720.0 / 1280.0, 0.01);
        }
    }
}

TEST(Window, TheNextRunOpensTheWindowWhereAndAsLargeAsItWasLeft) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    TempDir save;
    const auto shot = save.Path() / "window.png";
    const std::vector<std::string> common{
        "--frames", "3", "--save-dir", save.Path().string(), "--screenshot", shot.string()};
    std::vector<std::string> first = common;
    first.insert(first.end(), {"--screen", "90x160"});
    const auto run = RunGame(first);
    if (run.exitStatus == 1 && run.err.find("no window here") != std::string::npos)
        GTEST_SKIP() << run.err;
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // Without --screen the next run takes the size it was left at, not the default's fit.
    ASSERT_EQ(RunGame(common).exitStatus, 0);
    EXPECT_EQ(PngSize(shot), std::make_pair(90, 160));
}

TEST(Window, WithoutADisplayTheGameSaysSoAndExits) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    const auto run = RunGame({"--frames", "5"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find("no window here"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

TEST(Window, AnInputScriptNeedsAHeadlessRun) {
    const auto run = RunGame({"--frames", "5", "--input-script", "drags.json"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.err.find("--input-script plays only headless"), std::string::npos) << run.err;
}

}  // namespace
