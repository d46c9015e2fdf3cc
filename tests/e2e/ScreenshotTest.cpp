// Screenshots of headless runs, drawn off-screen.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/RunGame.h"
#include "tests/support/TestWorld.h"

using Testing::RunGame;
using Testing::TempDir;

namespace {

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
    // A PNG opens with an 8-byte signature, then the header chunk's length and type, 4 bytes each,
    // so width starts at byte 16 and height at byte 20. A missing or shorter file fails the read
    // and gives {0, 0}.
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G')
        return {0, 0};
    // PNG stores integers with the high byte first: 0, 0, 2, 208 is 2 * 256 + 208 = 720.
    auto be = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {be(16), be(20)};
}

TEST(Screenshot, AHeadlessRunWritesThePngOfTheFrameAsked) {
    struct Case {
        std::vector<std::string> extra;
        int status;
        std::pair<int, int> size;
    };
    // With no frame named the run still leaves a picture, at the default size.
    const Case cases[] = {
        {{"--frames", "5"}, 0, {720, 1280}},
        {{"--frames", "5", "--screen", "360x640", "--screenshot-at", "3"}, 0, {360, 640}},
        {{"--frames", "5", "--screenshot-at", "9"}, 2, {0, 0}},  // the run ends before frame 9
    };
    for (const Case& c : cases) {
        TempDir save;
        // The "shots" folder does not exist yet, so the game has to create it.
        const auto file = save.Path() / "shots" / "frame.png";
        std::vector<std::string> arguments{"--headless", "--save-dir", save.Path().string(),
                                           "--screenshot", file.string()};
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        const auto run = RunGame(arguments);
        EXPECT_EQ(run.exitStatus, c.status) << run.err;
        EXPECT_EQ(PngSize(file), c.size);
    }
}

}  // namespace
