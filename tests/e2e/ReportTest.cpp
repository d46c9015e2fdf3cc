/*
 * Runs the game headless for ten frames on an empty save folder and checks the JSON report it
 * leaves: frame count, controller states and store contents.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Json.h"
#include "tests/e2e/RunGame.h"
#include "tests/support/TestWorld.h"

using Testing::RunGame;
using Testing::TempDir;

namespace {

TEST(Report, TheEndOfARunIsWrittenForATester) {
    TempDir save;
    // The test does not create `out`, so the run has to.
    const auto file = save.Path() / "out" / "report.json";
    const auto run = RunGame({"--headless", "--frames", "10", "--save-dir", save.Path().string(),
                              "--report", file.string()});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const nlohmann::json report = Engine::ParseJsonFile(file);
    EXPECT_EQ(report["frames"], 10);
    // A first launch goes straight to the throw phase.
    EXPECT_EQ(report["controllers"]["LevelController"], "LevelProcessState");
    EXPECT_EQ(report["controllers"]["UIController"], "InGameUIState");
    EXPECT_EQ(report["store"].size(), 13u);
    // Quitting during a first launch resets this key to 0, so 2 must predate the quit.
    EXPECT_EQ(report["store"]["BabyStickmanKey"], 2) << "the report is taken before quitting";
}

}  // namespace
