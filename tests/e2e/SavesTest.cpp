// Two runs of the game on one save folder, as a player would have them.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/store/SqliteKeyValueStore.h"
#include "tests/e2e/RunGame.h"
#include "tests/support/TestWorld.h"

using Testing::RunGame;
using Testing::TempDir;

namespace {

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// expectation in the caller.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Thirty frames are enough to be inside a level without finishing it. The store is printed to
// standard output as `key = value` lines, which the tests search for.
Testing::GameRun Play(const TempDir& save) {
    return RunGame(
        {"--headless", "--frames", "30", "--save-dir", save.Path().string(), "--print-store"});
}

// Both runs must end alike: the first leaves the launch flag at 0, so the second is a first launch
// again. The analytics file survives the wipe and gains one line per run, hence two lines after
// two runs.
TEST(Saves, AFirstLaunchQuitEarlyStartsOverAndAnalyticsAppend) {
    TempDir save;
    for (int run = 0; run < 2; ++run) {
        const auto result = Play(save);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        // The first level was being played when the run quit: progress is wiped.
        EXPECT_NE(result.out.find("IsItFirstLaunch = 0"), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("BabyStickmanKey = 0"), std::string::npos) << result.out;
    }
    const std::string analytics = Slurp(save.Path() / "analytics.jsonl");
    int lines = 0;
    for (char c : analytics)
        lines += c == '\n';
    EXPECT_EQ(lines, 2) << analytics;
    EXPECT_NE(analytics.find(R"("call":"ProgressionStart","level":1)"), std::string::npos)
        << analytics;
}

// Seeds a save that is past the first launch and checks that a short run writes none of its values
// back to defaults.
TEST(Saves, AReturningPlayerKeepsEverything) {
    TempDir save;
    {
        // The inner scope releases this store handle before the game opens the same folder.
        auto store = Engine::SqliteKeyValueStore::Open(save.Path());
        for (const auto& [key, value] :
             std::vector<std::pair<std::string, int>>{{"IsItFirstLaunch", 1},
                                                      {"IsMergeTutorial", 1},
                                                      {"IsItFirstInition", 1},
                                                      {"HighScoreLevelIndex", 4},
                                                      {"LevelLoopIndexKey", 1},
                                                      {"MoneyCountKey", 500},
                                                      {"BabyStickmanKey", 3},
                                                      {"MergeCountBoughtKey", 7}})
            store->SetInt(key, value);
    }
    const auto result = Play(save);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // `TeenagerStickmanKey` was not seeded, so its 0 shows that a key absent from the save is
    // still printed.
    for (const char* line :
         {"HighScoreLevelIndex = 4", "LevelLoopIndexKey = 1", "MoneyCountKey = 500",
          "BabyStickmanKey = 3", "MergeCountBoughtKey = 7", "IsItFirstLaunch = 1",
          "IsMergeTutorial = 1", "TeenagerStickmanKey = 0"})
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
}

// The damaged file must be kept byte for byte under a new name, and the run must still succeed
// while naming the file on standard error.
TEST(Saves, AnUnreadableSaveIsMovedAsideAndTheGameStartsFresh) {
    TempDir save;
    const std::string garbage = "this is not a save file, but somebody's notes";
    save.Write("progress.db", garbage);
    const auto result = Play(save);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.err.find("progress.db"), std::string::npos) << result.err;
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(save.Path())) {
        const std::string name = entry.path().filename().string();
        // `rfind` with position 0 is a prefix test. SQLite's `-wal` and `-shm` companions may be
        // moved along with the database, so they are left out and only the database itself is
        // counted.
        if (name.rfind("progress.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            ++aside;
            EXPECT_EQ(Slurp(entry.path()), garbage);
        }
    }
    EXPECT_EQ(aside, 1);
}

// The save path names a regular file, so no folder can exist there; the run must exit with status
// 2 and mention the path.
TEST(Saves, AnUnusableSaveFolderIsReportedWithStatusTwo) {
    TempDir save;
    save.Write("file", "x");
    const auto result =
        RunGame({"--headless", "--frames", "3", "--save-dir", (save.Path() / "file").string()});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.err.find("file"), std::string::npos) << result.err;
}

}  // namespace
