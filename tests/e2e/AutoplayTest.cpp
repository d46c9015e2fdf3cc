// The autoplay bot through the built game: it wins levels from a fresh save and from saves
// seeded part way through, the same seed plays the same game, it plays in a window too; and a
// window's recorded session replays headless to the same end.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "game/core/storage/StorageKeys.h"
#include "tests/e2e/RunGame.h"
#include "tests/support/TestWorld.h"

using Game::StorageKeys;
using Testing::RunGame;
using Testing::TempDir;

namespace {

// The bot's records, one JSON object a line.
std::vector<nlohmann::json> Records(const std::filesystem::path& file) {
    // A file that cannot be opened gives an empty list, which the callers' size checks catch. A
    // malformed line makes the parser throw and fails the test.
    std::vector<nlohmann::json> records;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            records.push_back(nlohmann::json::parse(line));
    return records;
}

// A record without what depends on the machine (the frames' cost).
nlohmann::json Played(nlohmann::json record) {
    // The record is taken by value, so the caller's copy keeps its field.
    record.erase("frameMs");
    return record;
}

// A returning player at `levelIndex` who owns `stickmen` and `money`.
void SeedPlayer(const std::filesystem::path& saveDir, int levelIndex, int money,
                const std::vector<std::pair<std::string, int>>& stickmen) {
    // The store goes out of scope when this function returns, before a test starts the game on the
    // same folder.
    auto store = Engine::SqliteKeyValueStore::Open(saveDir);
    store->SetInt(StorageKeys::HIGH_SCORE_LEVEL_KEY, levelIndex);
    store->SetInt(StorageKeys::LEVEL_LOOP_INDEX_KEY, levelIndex);
    store->SetInt(StorageKeys::MONEY_COUNT_KEY, money);
    // Makes the purchase count grow with progress: level index 50 gives 200 purchases.
    store->SetInt(StorageKeys::MERGE_COUNT_BOUGHT_KEY, 4 * levelIndex);
    for (std::string_view flag : {StorageKeys::IS_IT_FIRST_INITION, StorageKeys::IS_IT_FIRST_LAUNCH,
                                  StorageKeys::IS_MERGE_TUTORIAL})
        store->SetInt(flag, 1);
    for (const auto& [key, count] : stickmen)
        store->SetInt(key, count);
}

TEST(Autoplay, FromAFreshSaveTheBotWinsLevelAfterLevelWritingALineAndARecordEach) {
    TempDir save;
    const auto records = save.Path() / "records.jsonl";
    // The level count is what ends this run. A headless bot without an end is refused, as the last
    // test checks.
    const auto run = RunGame({"--headless", "--autoplay", "--levels", "3", "--save-dir",
                              save.Path().string(), "--out", records.string()});
    // An assertion rather than an expectation, since the records mean little after a failed run;
    // the game's output is printed to show why.
    ASSERT_EQ(run.exitStatus, 0) << run.err << run.out;
    for (const char* line : {"stickfling: level 1: won on try ", "stickfling: level 2: won on try ",
                             "stickfling: level 3: won on try ", "the bot won 3 levels"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    const auto played = Records(records);
    ASSERT_EQ(played.size(), 3u);
    for (std::size_t i = 0; i < played.size(); ++i) {
        SCOPED_TRACE(i);
        // Records count levels from 1 and the loop from 0, so the first record must say level 1.
        EXPECT_EQ(played[i]["level"], static_cast<int>(i) + 1);
        // Lost tries are allowed, up to two before the win.
        EXPECT_LE(played[i]["attempts"].get<int>(), 3);
        EXPECT_GE(played[i]["throws"].get<int>(), 2) << "not won by one throw";
        // The list must hold one entry for each throw, so the two fields cannot drift apart.
        EXPECT_EQ(played[i]["destructionPerThrow"].size(), played[i]["throws"].get<std::size_t>());
    }
    // The first level pays the price of two stickmen, which the merge tutorial spends.
    EXPECT_EQ(played[0]["moneyBefore"], 0);
    EXPECT_GT(played[0]["moneyAfter"].get<int>(), 0);
    // Links neighbouring records: the balance that closes level 1 must be the one that opens level
    // 2.
    EXPECT_EQ(played[1]["moneyBefore"], played[0]["moneyAfter"]);
    // A kind missing from the record reads as 0, so the check fails cleanly instead of throwing.
    EXPECT_GT(played[1]["kinds"].value("Teenager", 0), 0) << "the tutorial's merge";
}

TEST(Autoplay, TheSameSeedPlaysTheSameGameAndAnotherSeedPlaysItDifferently) {
    std::vector<nlohmann::json> games;
    // Seed 7 runs twice and seed 8 once, giving games 0, 1 and 2. Each pass has its own empty save
    // folder, so no progress carries over and the seed is the one input that differs.
    for (const char* seed : {"7", "7", "8"}) {
        TempDir save;
        const auto records = save.Path() / "records.jsonl";
        const auto run = RunGame({"--headless", "--autoplay", "--levels", "1", "--seed", seed,
                                  "--save-dir", save.Path().string(), "--out", records.string()});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        nlohmann::json game = nlohmann::json::array();
        for (const nlohmann::json& record : Records(records))
            game.push_back(Played(record));
        games.push_back(game);
    }
    // Compares whole records apart from the frame cost. A new field that depends on the machine or
    // the clock has to be removed in Played too, or this will fail at random.
    EXPECT_EQ(games[0], games[1]);
    EXPECT_NE(games[0], games[2]);
}

TEST(Autoplay, TheBotWinsGeneratedLevelsPastTheListWithWhatAPlayerOwnsByThen) {
    struct Case {
        int levelIndex;
        std::vector<std::pair<std::string, int>> stickmen;
    };
    // Each case pairs a zero-based level index with the stickmen owned there. The save is seeded
    // with no money, so the bot starts from these six stickmen alone.
    const Case cases[] = {
        {50,
         {{StorageKeys::MAN_STICKMAN_KEY, 2},
          {StorageKeys::FAT_STICKMAN_KEY, 2},
          {StorageKeys::GIRL_STICKMAN_KEY, 2}}},
        {79, {{StorageKeys::MUSCILAR_STICKMAN_KEY, 3}, {StorageKeys::FAT_STICKMAN_KEY, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelIndex);
        TempDir save;
        SeedPlayer(save.Path(), c.levelIndex, 0, c.stickmen);
        const auto records = save.Path() / "records.jsonl";
        const auto run = RunGame({"--headless", "--autoplay", "--levels", "1", "--save-dir",
                                  save.Path().string(), "--out", records.string()});
        ASSERT_EQ(run.exitStatus, 0) << run.err << run.out;
        const auto played = Records(records);
        ASSERT_EQ(played.size(), 1u);
        // The save holds an index and the record a level number, so index 50 is reported as level
        // 51.
        EXPECT_EQ(played[0]["level"], c.levelIndex + 1);
        EXPECT_LE(played[0]["attempts"].get<int>(), 3);
    }
}

TEST(Autoplay, TheBotPlaysInAWindowAsWell) {
    // Lets SDL open a window without a display. The last argument replaces a value already set,
    // and the setting stays in this process for the tests that follow.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    TempDir save;
    const auto report = save.Path() / "report.json";
    // A small window, and only until its first throw has landed: software drawing is slow.
    const auto run = RunGame({"--autoplay", "--frames", "220", "--screen", "180x320", "--save-dir",
                              save.Path().string(), "--report", report.string()});
    // A machine that cannot open a window skips the test. Exit status 1 with another message is
    // still a failure, because it falls through to the checks below.
    if (run.exitStatus == 1 && run.err.find("no window here") != std::string::npos)
        GTEST_SKIP() << run.err;
    EXPECT_EQ(run.exitStatus, 3) << "it stopped at the frame limit, as it says: " << run.err;
    EXPECT_NE(run.out.find("frames in a window"), std::string::npos) << run.out;
    EXPECT_GT(Engine::ParseJsonFile(report)["levelFlow"]["ragdollsActivated"].get<int>(), 0)
        << "its first throw knocked figures down";
}

TEST(Autoplay, AWindowsRecordedSessionReplaysHeadlessToTheSameReport) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    TempDir before, recorded, replayed;
    // Starts at level index 1 with money and two stickmen, so the session does not begin from an
    // empty save.
    SeedPlayer(before.Path(), 1, 500, {{StorageKeys::BABY_STICKMAN_KEY, 2}});
    // Both runs need the same starting save but separate folders, so that nothing the recorded run
    // writes can reach the replay.
    for (const TempDir* copy : {&recorded, &replayed})
        std::filesystem::copy(before.Path(), copy->Path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    const auto session = recorded.Path() / "session.json";
    const auto first = recorded.Path() / "report.json";
    const auto window =
        RunGame({"--frames", "150", "--screen", "360x640", "--save-dir", recorded.Path().string(),
                 "--record", session.string(), "--report", first.string()});
    if (window.exitStatus == 1 && window.err.find("no window here") != std::string::npos)
        GTEST_SKIP() << window.err;
    // A plain run that reaches its frame count exits with 0, unlike the bot above, which exits
    // with 3 when the limit stops it.
    ASSERT_EQ(window.exitStatus, 0) << window.err;
    EXPECT_NE(window.out.find("recorded 150 frames"), std::string::npos) << window.out;
    const nlohmann::json script = Engine::ParseJsonFile(session);
    // One frame time for each of the 150 frames, so the replay can step by the recorded times.
    EXPECT_EQ(script["frameTimes"].size(), 150u);

    const auto second = replayed.Path() / "report.json";
    // The replay is given no frame count or screen size, just the session file and the twin save.
    const auto replay = RunGame({"--headless", "--save-dir", replayed.Path().string(),
                                 "--input-script", session.string(), "--report", second.string()});
    ASSERT_EQ(replay.exitStatus, 0) << replay.err;
    // The reports must match in full, so a value that depends on the window or on real time cannot
    // go into the report without breaking this.
    EXPECT_EQ(Engine::ParseJsonFile(second), Engine::ParseJsonFile(first));
}

TEST(Autoplay, AHeadlessBotNeedsAnEndARecordingAWindowAndABalanceRunAFolder) {
    // One wrong combination per entry: a bot with no end, a recording without a window, a level
    // count without the bot, and a balance run without its folder.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--headless", "--autoplay"},
          std::vector<std::string>{"--headless", "--frames", "5", "--record", "x.json"},
          std::vector<std::string>{"--levels", "3"},
          std::vector<std::string>{"--balance", "--levels", "2"}}) {
        const auto run = RunGame(arguments);
        // Status 2 marks refused arguments, apart from 1 for no window and 3 for the frame limit.
        // The message must begin its complaint with an option's name.
        EXPECT_EQ(run.exitStatus, 2) << run.out;
        EXPECT_NE(run.err.find("stickfling: --"), std::string::npos) << run.err;
    }
}

}  // namespace
