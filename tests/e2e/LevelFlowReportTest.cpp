// The report's level flow after a first launch played by an input script: two throws at the
// first level's wall.

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "tests/e2e/RunGame.h"
#include "tests/support/TestWorld.h"

using Testing::RunGame;
using Testing::TempDir;

namespace {

nlohmann::json Play(const TempDir& save, const nlohmann::json& actions, int frames) {
    const auto script = save.Write("throws.json", nlohmann::json{{"actions", actions}}.dump());
    const auto file = save.Path() / "report.json";
    const auto run = RunGame({"--headless", "--frames", std::to_string(frames), "--save-dir",
                              save.Path().string(), "--input-script", script.string(), "--report",
                              file.string()});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return Engine::ParseJsonFile(file)["levelFlow"];
}

nlohmann::json Throw(int frame, int pullY) {
    return {
        {{"frame", frame}, {"action", "down"}, {"x", 360}, {"y", 560}},
        {{"frame", frame + 1}, {"action", "move"}, {"x", 360}, {"y", 560 + pullY}, {"steps", 10}},
        {{"frame", frame + 40}, {"action", "up"}}};
}

TEST(LevelFlowReport, ShowsTheDestructionOfAWonLevel) {
    TempDir save;
    nlohmann::json actions = nlohmann::json::array();
    for (const auto& action : Throw(10, -260))
        actions.push_back(action);
    for (const auto& action : Throw(250, 0))
        actions.push_back(action);
    const nlohmann::json flow = Play(save, actions, 700);
    EXPECT_EQ(flow["controllers"]["LevelController"], "LevelCompleteState");
    EXPECT_EQ(flow["destructionPercent"], 100.0);
    EXPECT_EQ(flow["figuresTotal"], 100);
    EXPECT_EQ(flow["ragdollsActivated"], 100) << "the win turns every figure left";
    EXPECT_LT(flow["ragdollsWaiting"].get<int>(), 100) << "the clean-up has begun";
    EXPECT_EQ(flow["stickmenInRig"], 0);
    ASSERT_EQ(flow["buildUnits"].size(), 2u);
    EXPECT_EQ(flow["buildUnits"][0]["figures"], 50);
}

TEST(LevelFlowReport, BeforeAnyThrowNothingIsDestroyed) {
    TempDir save;
    const nlohmann::json flow = Play(save, nlohmann::json::array(), 5);
    EXPECT_EQ(flow["controllers"]["LevelController"], "LevelProcessState");
    EXPECT_EQ(flow["destructionPercent"], 0.0);
    EXPECT_EQ(flow["ragdollsActivated"], 0);
    for (const auto& unit : flow["buildUnits"]) {
        EXPECT_EQ(unit["piecesFree"], 0);
        EXPECT_EQ(unit["piecesFixed"], unit["figures"]);
    }
}

}  // namespace
