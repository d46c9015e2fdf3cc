// The report's level flow after a first launch played by an input script: two throws at the
// first level's wall, then the win screen's continue button into the second level.

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "tests/e2e/RunGame.h"
#include "tests/support/TestWorld.h"

using Testing::RunGame;
using Testing::TempDir;

namespace {

nlohmann::json Report(const TempDir& save, const nlohmann::json& actions, int frames) {
    const auto script = save.Write("throws.json", nlohmann::json{{"actions", actions}}.dump());
    const auto file = save.Path() / "report.json";
    const auto run = RunGame({"--headless", "--frames", std::to_string(frames), "--save-dir",
                              save.Path().string(), "--input-script", script.string(), "--report",
                              file.string()});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return Engine::ParseJsonFile(file);
}

nlohmann::json Play(const TempDir& save, const nlohmann::json& actions, int frames) {
    return Report(save, actions, frames)["levelFlow"];
}

// The shown widget of that name, or null.
nlohmann::json Widget(const nlohmann::json& report, const std::string& name) {
    for (const auto& widget : report["screens"]["widgets"])
        if (widget["name"] == name)
            return widget;
    return nullptr;
}

nlohmann::json Throw(int frame, int pullY) {
    return {
        {{"frame", frame}, {"action", "down"}, {"x", 360}, {"y", 560}},
        {{"frame", frame + 1}, {"action", "move"}, {"x", 360}, {"y", 560 + pullY}, {"steps", 10}},
        {{"frame", frame + 40}, {"action", "up"}}};
}

TEST(LevelFlowReport, ShowsTheDestructionOfAWonLevelAndContinuesToTheNext) {
    TempDir save;
    nlohmann::json actions = nlohmann::json::array();
    for (const auto& action : Throw(10, -260))
        actions.push_back(action);
    for (const auto& action : Throw(250, 0))
        actions.push_back(action);
    const nlohmann::json won = Report(save, actions, 700);
    const nlohmann::json& flow = won["levelFlow"];
    EXPECT_EQ(flow["controllers"]["LevelController"], "LevelCompleteState");
    EXPECT_EQ(flow["destructionPercent"], 100.0);
    EXPECT_EQ(flow["figuresTotal"], 100);
    EXPECT_EQ(flow["ragdollsActivated"], 100) << "the win turns every figure left";
    EXPECT_LT(flow["ragdollsWaiting"].get<int>(), 100) << "the clean-up has begun";
    EXPECT_EQ(flow["stickmenInRig"], 0);
    ASSERT_EQ(flow["buildUnits"].size(), 2u);
    EXPECT_EQ(flow["buildUnits"][0]["figures"], 50);

    // The win screen: level 1 done, its reward paid and the next level stored.
    EXPECT_EQ(won["screens"]["state"], "WinUIState");
    EXPECT_EQ(Widget(won, "LevelCounter")["text"], "LEVEL 1");
    const int money = won["store"]["MoneyCountKey"].get<int>();
    EXPECT_GT(money, 0);
    EXPECT_EQ(Widget(won, "RewardCounter")["text"], "+" + std::to_string(money));
    EXPECT_EQ(won["store"]["HighScoreLevelIndex"], 1);
    const nlohmann::json button = Widget(won, "ContinueButton");
    ASSERT_TRUE(button.is_object());
    ASSERT_TRUE(button["interactable"].get<bool>());

    // The same run again, with a tap on continue: the second level's merge phase and its menu.
    const float x = button["rect"][0].get<float>() + button["rect"][2].get<float>() / 2;
    const float y = button["rect"][1].get<float>() + button["rect"][3].get<float>() / 2;
    actions.push_back({{"frame", 701}, {"action", "down"}, {"x", x}, {"y", y}});
    actions.push_back({{"frame", 703}, {"action", "up"}});
    TempDir again;
    const nlohmann::json next = Report(again, actions, 760);
    EXPECT_EQ(next["levelFlow"]["controllers"]["LevelController"], "LevelMergeState");
    EXPECT_EQ(next["screens"]["state"], "MenuUIState");
    EXPECT_EQ(Widget(next, "LevelCounter")["text"], "level 2");
    EXPECT_EQ(Widget(next, "MoneyCounter")["text"], std::to_string(money));
    EXPECT_EQ(next["store"]["LevelLoopIndexKey"], 1);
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
    EXPECT_EQ(flow["rigAim"], (nlohmann::json{{"pitch", 0.0}, {"yaw", 0.0}}));
}

TEST(LevelFlowReport, TheSameSwipeAimsTheRigTheSameAtEveryFrameRate) {
    // Half a second in, a press and a swipe of 150 px right and 90 px down over half a second,
    // still held when the run ends: 41.7 aiming units of yaw and 14.1 of pitch, a quarter of a
    // degree each.
    for (int fps : {20, 30, 60, 120, 144}) {
        SCOPED_TRACE(fps);
        TempDir save;
        const int half = fps / 2;
        const nlohmann::json actions = {
            {{"frame", half}, {"action", "down"}, {"x", 360}, {"y", 560}},
            {{"frame", half + 1}, {"action", "move"}, {"x", 510}, {"y", 470}, {"steps", half}}};
        const auto script = save.Write("swipe.json", nlohmann::json{{"actions", actions}}.dump());
        const auto file = save.Path() / "report.json";
        const auto run = RunGame({"--headless", "--fps", std::to_string(fps), "--frames",
                                  std::to_string(fps + fps / 5), "--save-dir", save.Path().string(),
                                  "--input-script", script.string(), "--report", file.string()});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        const nlohmann::json aim = Engine::ParseJsonFile(file)["levelFlow"]["rigAim"];
        EXPECT_NEAR(aim["yaw"].get<double>(), 10.417, 1e-3);
        EXPECT_NEAR(aim["pitch"].get<double>(), -3.516, 1e-3);
    }
}

TEST(LevelFlowReport, AFlickReleasedBeforeTheRigIsReadySaysHoldToAimAboveTheFinger) {
    // A first launch's throw phase: a press at (200, 500) let go five frames later, before the
    // 0.35 s stretch is done.
    TempDir save;
    const nlohmann::json actions = {{{"frame", 30}, {"action", "down"}, {"x", 200}, {"y", 500}},
                                    {{"frame", 35}, {"action", "up"}}};
    const nlohmann::json report = Report(save, actions, 45);
    EXPECT_EQ(report["levelFlow"]["controllers"]["CameraController"], "AimCameraState")
        << "nothing was thrown";
    const nlohmann::json& labels = report["floatingTexts"];
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]["text"], "Hold to aim");
    const auto& rect = labels[0]["rect"];
    const float x = rect[0].get<float>() + rect[2].get<float>() / 2;
    const float y = rect[1].get<float>() + rect[3].get<float>() / 2;
    EXPECT_NEAR(x, 200.0f, 1.0f);
    EXPECT_GT(y, 500.0f) << "above the finger";
    EXPECT_LT(y, 700.0f);
    // Without the flick there is nothing floating.
    TempDir calm;
    EXPECT_TRUE(Report(calm, nlohmann::json::array(), 45)["floatingTexts"].empty());
}

}  // namespace
