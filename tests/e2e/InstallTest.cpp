// cmake --install puts the game where a desktop expects it, and the installed game runs from any
// folder on the content installed beside it (not the source tree's).

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/RunGame.h"
#include "tests/support/TestWorld.h"

using Testing::RunProgram;
using Testing::TempDir;

namespace {

TEST(Install, TheInstalledTreeRunsFromAnotherFolderOnItsOwnContent) {
    TempDir prefix;
    const auto install = RunProgram(
        STICKFLING_CMAKE, {"--install", STICKFLING_BUILD_DIR, "--prefix", prefix.Path().string()});
    ASSERT_EQ(install.exitStatus, 0) << install.out << install.err;
    const std::filesystem::path root = prefix.Path();
    for (const char* file :
         {"bin/stickfling", "share/stickfling/content/config/GameConfig.json",
          "share/stickfling/content/fonts/DejaVuSans.ttf", "share/applications/stickfling.desktop",
          "share/icons/hicolor/scalable/apps/stickfling.svg"})
        EXPECT_TRUE(std::filesystem::is_regular_file(root / file)) << file;

    // Moved as a whole, and run from a folder with no content of its own.
    TempDir moved;
    const std::filesystem::path tree = moved.Path() / "games";
    std::filesystem::rename(root, tree);
    TempDir elsewhere;
    TempDir save;
    const auto run = RunProgram((tree / "bin/stickfling").string(),
                                {"--headless", "--frames", "5", "--save-dir", save.Path().string()},
                                elsewhere.Path());
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("content from " + (tree / "share/stickfling/content").string()),
              std::string::npos)
        << run.out;
}

}  // namespace
