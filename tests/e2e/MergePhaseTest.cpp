// A merge phase played by the finger alone: the test learns where the plates are on the screen
// from a first run's report, writes an input script from that, and plays it.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Json.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "tests/e2e/RunGame.h"
#include "tests/support/TestWorld.h"

using Testing::RunGame;
using Testing::TempDir;

namespace {

// A player past the first launch and the tutorial, on level 2, owning 3 Babies and a Fat.
void SeedReturningPlayer(const std::filesystem::path& saveDir) {
    auto store = Engine::SqliteKeyValueStore::Open(saveDir);
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, int>>{{"IsItFirstLaunch", 1},
                                                  {"IsMergeTutorial", 1},
                                                  {"IsItFirstInition", 1},
                                                  {"HighScoreLevelIndex", 1},
                                                  {"LevelLoopIndexKey", 1},
                                                  {"BabyStickmanKey", 3},
                                                  {"FatStickmanKey", 1}})
        store->SetInt(key, value);
}

nlohmann::json PlayRun(const TempDir& save, const std::vector<std::string>& extra) {
    const auto report = save.Path() / "report.json";
    std::vector<std::string> arguments{"--headless", "--save-dir", save.Path().string(), "--report",
                                       report.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const auto run = RunGame(arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return Engine::ParseJsonFile(report);
}

struct Drag {
    glm::vec2 from;
    glm::vec2 to;
};

nlohmann::json Script(const std::vector<Drag>& drags) {
    nlohmann::json actions = nlohmann::json::array();
    int frame = 10;
    for (const Drag& d : drags) {
        actions.push_back({{"frame", frame}, {"action", "down"}, {"x", d.from.x}, {"y", d.from.y}});
        actions.push_back({{"frame", frame + 2},
                           {"action", "move"},
                           {"x", d.to.x},
                           {"y", d.to.y},
                           {"steps", 30}});
        actions.push_back({{"frame", frame + 50}, {"action", "up"}});
        frame += 120;  // room for the put-down and the final release
    }
    return {{"actions", actions}};
}

glm::vec2 ScreenOf(const nlohmann::json& report, int plate) {
    const auto& screen = report["plates"][static_cast<std::size_t>(plate)]["screen"];
    return {screen[0].get<float>(), screen[1].get<float>()};
}

TEST(MergePhase, DragOntoAMatchOntoAFreePlateAndOverNothing) {
    TempDir save;
    SeedReturningPlayer(save.Path());
    const nlohmann::json before = PlayRun(save, {"--frames", "5"});
    ASSERT_EQ(before["controllers"]["LevelController"], "LevelMergeState");
    ASSERT_EQ(before["plates"].size(), 6u);
    // The Babies are placed last: Fat, Baby, Baby, Baby on plates 0 to 3.
    const char* placed[] = {"FatMergeStickman",
                            "BabyMergeStickman",
                            "BabyMergeStickman",
                            "BabyMergeStickman",
                            nullptr,
                            nullptr};
    for (int i = 0; i < 6; ++i) {
        const auto& kind = before["plates"][static_cast<std::size_t>(i)]["kind"];
        if (placed[i] == nullptr)
            EXPECT_TRUE(kind.is_null()) << i;
        else
            EXPECT_EQ(kind, placed[i]) << i;
    }

    // Over nothing: in front of plate 0, away from every plate.
    const glm::vec2 nothing = ScreenOf(before, 0) + (ScreenOf(before, 0) - ScreenOf(before, 3));
    TempDir scriptDir;
    const auto script = scriptDir.Write(
        "merge.json", Script({{ScreenOf(before, 1), ScreenOf(before, 2)},  // Baby onto Baby
                              {ScreenOf(before, 3), ScreenOf(before, 4)},  // Baby to a free plate
                              {ScreenOf(before, 0), nothing}})             // Fat over nothing
                          .dump(2));
    const nlohmann::json after = PlayRun(save, {"--input-script", script.string()});

    const char* expected[] = {"FatMergeStickman",  nullptr, "TeenagerMergeStickman", nullptr,
                              "BabyMergeStickman", nullptr};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const auto& plate = after["plates"][static_cast<std::size_t>(i)];
        if (expected[i] == nullptr) {
            EXPECT_TRUE(plate["kind"].is_null()) << plate;
            EXPECT_TRUE(plate["free"].get<bool>());
        } else {
            EXPECT_EQ(plate["kind"], expected[i]);
            EXPECT_FALSE(plate["free"].get<bool>());
        }
    }
    EXPECT_EQ(after["store"]["BabyStickmanKey"], 1);
    EXPECT_EQ(after["store"]["TeenagerStickmanKey"], 1);
    EXPECT_EQ(after["store"]["FatStickmanKey"], 1);
    EXPECT_EQ(after["controllers"]["PlayerStatesController"], "AwaitPickUpPlayerState");
}

}  // namespace
