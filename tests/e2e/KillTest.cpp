// The kill drill: the game is killed with SIGKILL while the autoplay bot plays (wins, purchases,
// merges, the quit), then its save is opened again. The save must open, and hold exactly the
// progress after some whole change of the run: never part of a change.
//
// A reference run records the progress after each of its transactions (--store-log). Killed
// runs replay it: some are killed just before the commit of a chosen transaction
// (--kill-at-commit N), after its writes and before it is stored, so the save must hold the
// progress after transaction N - 1; others are killed at a random moment. STICKFLING_KILLS sets
// how many of the random kills are made (scripts/kill-test makes hundreds).

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>

#include "engine/core/Json.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "tests/e2e/RunGame.h"
#include "tests/support/TestWorld.h"

using Testing::RunGame;
using Testing::TempDir;

namespace {

using Entries = std::vector<std::pair<std::string, std::int32_t>>;

std::vector<std::string> Play(const TempDir& save, std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments{"--headless",  "--autoplay",
                                       "--levels",    "2",
                                       "--save-dir",  save.Path().string(),
                                       "--store-log", (save.Path() / "store-log.jsonl").string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

// The progress after each transaction of a run, the empty save before the first.
std::vector<Entries> Recorded(const std::filesystem::path& log) {
    std::vector<Entries> states{{}};
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        Entries entries;
        const nlohmann::json stored = nlohmann::json::parse(line);
        for (auto it = stored.begin(); it != stored.end(); ++it)
            entries.emplace_back(it.key(), it.value().get<std::int32_t>());
        states.push_back(std::move(entries));
    }
    return states;
}

// What the save holds; the save must open as it is, with nothing set aside.
Entries Saved(const TempDir& save) {
    Entries entries = Engine::SqliteKeyValueStore::Open(save.Path())->Entries();
    for (const auto& file : std::filesystem::directory_iterator(save.Path()))
        EXPECT_EQ(file.path().filename().string().find(".corrupt-"), std::string::npos)
            << file.path();
    return entries;
}

TEST(Kill, TheSaveHoldsWholeChangesOnly) {
    TempDir reference;
    const auto start = std::chrono::steady_clock::now();
    const auto played = RunGame(Play(reference));
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(played.exitStatus, 0) << played.err;
    const std::vector<Entries> states = Recorded(reference.Path() / "store-log.jsonl");
    ASSERT_GE(states.size(), 8u) << "the bot's run stores its progress";
    EXPECT_EQ(Saved(reference), states.back());

    // Killed before the commit of a transaction spread over the run, the first and the last.
    const int commits = static_cast<int>(states.size()) - 1;
    for (int n : {1, 2, commits / 4, commits / 2, 3 * commits / 4, commits - 1, commits}) {
        SCOPED_TRACE("killed before commit " + std::to_string(n));
        TempDir save;
        const auto run = RunGame(Play(save, {"--kill-at-commit", std::to_string(n)}));
        EXPECT_EQ(run.exitStatus, 128 + SIGKILL) << run.err;
        EXPECT_EQ(Saved(save), states[static_cast<std::size_t>(n - 1)]);
    }

    const char* asked = std::getenv("STICKFLING_KILLS");
    const int kills = asked != nullptr ? std::atoi(asked) : 2;
    std::mt19937 random(20261224);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(took);
    std::uniform_int_distribution<long long> moment(0, span.count());
    for (int k = 0; k < kills; ++k) {
        TempDir save;
        const std::chrono::microseconds delay(moment(random));
        SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us");
        Testing::RunGameKilledAfter(Play(save), delay);
        const Entries saved = Saved(save);
        EXPECT_NE(std::find(states.begin(), states.end(), saved), states.end())
            << "the save holds progress no whole change left";
    }
}

}  // namespace
