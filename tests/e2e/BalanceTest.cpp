// The balance report through the built game: a small run over two seeds writes balance.json with
// a row per level from the runs' own records, a chart per measure, and a page that opens in
// headless Chromium (where the browser and its driver are installed: scripts/setup).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "tests/e2e/RunGame.h"
#include "tests/support/TestWorld.h"

using Testing::RunGame;
using Testing::TempDir;

namespace {

// Reads a whole file as one string. A file that cannot be opened gives an empty string instead of
// an error, so a missing page or chart shows up as a failed search in the checks below.
std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Balance, TwoSeedsOverTwoLevelsGiveAReportFromTheirRecordsAndAPageOfCharts) {
    TempDir dir;
    const auto out = dir.Path() / "report";
    const auto run = RunGame(
        {"--balance", "--levels", "2", "--runs", "2", "--jobs", "2", "--out", out.string()});
    // ASSERT rather than EXPECT: the rest of the test parses files that only a finished run is
    // sure to have written.
    ASSERT_EQ(run.exitStatus, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("balance report of 2 levels over 2 runs"), std::string::npos) << run.out;

    const nlohmann::json report = Engine::ParseJsonFile(out / "balance.json");
    // The size must hold before going on, because row 1 is read by index further down and
    // nlohmann's const operator[] does not check the range.
    ASSERT_EQ(report["perLevel"].size(), 2u);
    int flags = 0;
    // Seeds count from 1 and the report's array from 0: seed 2 is read from runs/seed-2 and
    // compared with runsPlayed[1].
    for (int seed = 1; seed <= 2; ++seed) {
        SCOPED_TRACE(seed);
        // Each run's own records are what the rows are made of.
        std::ifstream records(out / "runs" / ("seed-" + std::to_string(seed)) / "levels.jsonl");
        // Counts the lines that are not empty, one record per level. A missing file gives 0 and
        // fails the check too.
        int lines = 0;
        for (std::string line; std::getline(records, line);)
            lines += line.empty() ? 0 : 1;
        EXPECT_EQ(lines, 2);
        EXPECT_EQ(report["runsPlayed"][seed - 1]["levelsWon"], 2);
    }
    // Both seeds win both levels, so each row must say 2 reached and 2 won, a win rate of 2 / 2 =
    // 1.0. The flags of the rows are summed here and must equal the report's own total.
    for (const nlohmann::json& level : report["perLevel"]) {
        SCOPED_TRACE(level.dump());
        EXPECT_EQ(level["reached"], 2);
        EXPECT_EQ(level["won"], 2);
        EXPECT_EQ(level["winRate"], 1.0);
        EXPECT_GE(level["throws"]["mean"].get<double>(), 1.0);
        EXPECT_GT(level["reward"].get<double>(), 0.0);
        EXPECT_GT(level["frameMs"]["p99"].get<double>(), 0.0);
        flags += static_cast<int>(level["flags"].size());
    }
    EXPECT_EQ(report["redFlags"], flags);
    EXPECT_EQ(report["perLevel"][1]["moneyBefore"].get<double>() > 0.0, true)
        << "the first win paid";
    EXPECT_EQ(report["kinds"][0], "Baby");

    const std::string page = Text(out / "index.html");
    for (const char* chart : {"money", "kinds", "attempts", "winrate", "destruction", "frames"}) {
        SCOPED_TRACE(chart);
        EXPECT_NE(page.find(std::string("<figure id=\"") + chart + "\"><svg"), std::string::npos);
        // rfind from position 0 can match only at the very start, so the chart's file has to begin
        // with its svg element.
        EXPECT_EQ(Text(out / "plots" / (std::string(chart) + ".svg")).rfind("<svg", 0), 0u);
    }

    // The page in a real browser, when this machine has one and its driver.
    const std::filesystem::path source = STICKFLING_SOURCE_DIR;
    if (!std::filesystem::exists(source / "node_modules" / "playwright-core") ||
        std::system("command -v node >/dev/null && command -v chromium >/dev/null") != 0) {
        std::cout << "[ note ] no node, chromium or playwright-core here: the page was not opened "
                     "in a browser (scripts/setup installs them)\n";
        // A plain return, not a skip: the checks on the report and the charts above still count as
        // this test's result.
        return;
    }
    // The paths stand in single quotes because std::system hands the line to a shell, which would
    // split them at spaces.
    const std::string command = "node '" + (source / "tests/web/balance-page.mjs").string() +
                                "' '" + out.string() + "' '" + STICKFLING_PAGE_SCREENSHOT + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_TRUE(std::filesystem::exists(STICKFLING_PAGE_SCREENSHOT));
}

// One wrong field makes the child run fail with status 2. The balance command still writes its
// report, counts the failed run, and ends with status 1 itself.
TEST(Balance, ARunThatCannotPlayIsLeftOutAndNamedAndTheReportFails) {
    TempDir dir;
    const auto content = dir.Path() / "content";
    std::filesystem::copy(STICKFLING_SOURCE_DIR "/content", content,
                          std::filesystem::copy_options::recursive);
    nlohmann::json physics = Engine::ParseJsonFile(content / "config" / "PhysicsSettings.json");
    // The file stays valid JSON and only the type of one field is wrong, so the message can be
    // expected to point at /gravity.
    physics["gravity"] = "down";
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // game starts.
    std::ofstream(content / "config" / "PhysicsSettings.json") << physics.dump();

    const auto out = dir.Path() / "report";
    const auto run = RunGame({"--balance", "--levels", "1", "--runs", "1", "--content-dir",
                              content.string(), "--out", out.string()});
    EXPECT_EQ(run.exitStatus, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("seed 1 failed (status 2): "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("PhysicsSettings.json: /gravity"), std::string::npos) << run.out;
    const nlohmann::json report = Engine::ParseJsonFile(out / "balance.json");
    EXPECT_EQ(report["runsFailed"], 1);
    // The level keeps its row even though no run got to it.
    EXPECT_EQ(report["perLevel"][0]["reached"], 0) << "a failed run reached nothing";
}

}  // namespace
