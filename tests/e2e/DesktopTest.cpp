// The desktop's conventions through the built game: Escape from an input script pauses the run
// (the report says so and lists the pause overlay), and settings tapped in one run are there in
// the next.

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Json.h"
#include "tests/e2e/RunGame.h"
#include "tests/support/TestWorld.h"

using Testing::RunGame;
using Testing::TempDir;

namespace {

// Runs the game headless for the given number of frames on this save and returns its report. Every
// call starts a new process, so only what lies in the save folder passes from one call to the
// next. With no actions, no script is given.
nlohmann::json Play(const TempDir& save, const nlohmann::json& actions, int frames) {
    const auto report = save.Path() / "report.json";
    std::vector<std::string> arguments{"--headless",   "--frames",           std::to_string(frames),
                                       "--save-dir",   save.Path().string(), "--report",
                                       report.string()};
    if (!actions.empty()) {
        const auto script =
            save.Write("script.json", nlohmann::json({{"actions", actions}}).dump());
        arguments.push_back("--input-script");
        arguments.push_back(script.string());
    }
    const auto run = RunGame(arguments);
    // EXPECT, because gtest's ASSERT returns without a value and cannot be used in a function that
    // returns one.
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return Engine::ParseJsonFile(report);
}

// The result points into the report, so the report must outlive it. Null means that no widget of
// that name is listed.
const nlohmann::json* Widget(const nlohmann::json& report, const std::string& name) {
    for (const auto& widget : report["screens"]["widgets"])
        if (widget["name"] == name)
            return &widget;
    return nullptr;
}

// The rect holds left, top, width and height: [100, 200, 80, 40] has its centre at (140, 220).
glm::vec2 Centre(const nlohmann::json& widget) {
    const auto& r = widget["rect"];
    return {r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2};
}

// A press and its release two frames later: Tap(20, at) goes down at frame 20 and up at 22.
nlohmann::json Tap(int frame, glm::vec2 at) {
    return nlohmann::json::array({{{"frame", frame}, {"action", "down"}, {"x", at.x}, {"y", at.y}},
                                  {{"frame", frame + 2}, {"action", "up"}}});
}

TEST(Desktop, EscapePausesTheRunUnderThePauseOverlay) {
    TempDir save;
    const nlohmann::json running = Play(save, nlohmann::json::array(), 20);
    EXPECT_EQ(running["paused"], false);
    EXPECT_EQ(Widget(running, "ResumeButton"), nullptr);

    const nlohmann::json paused = Play(
        save, nlohmann::json::array({{{"frame", 10}, {"action", "key"}, {"key", "Escape"}}}), 20);
    EXPECT_EQ(paused["paused"], true);
    for (const char* button : {"ResumeButton", "SettingsButton", "QuitButton"}) {
        const nlohmann::json* widget = Widget(paused, button);
        // Stops here on a missing button, since the next line reads through the pointer.
        ASSERT_NE(widget, nullptr) << button;
        EXPECT_TRUE((*widget)["interactable"].get<bool>()) << button;
    }
}

TEST(Desktop, SettingsTappedInOneRunAreThereInTheNext) {
    TempDir save;
    nlohmann::json first = Play(save, nlohmann::json::array(), 5);
    EXPECT_EQ(first["settings"]["SoundMuted"], 0);
    EXPECT_EQ(first["settings"]["ScreenShake"], 1);

    // The first launch shows the in-game screen, without the gear: open the settings through
    // the pause overlay, then switch mute on and shake off.
    nlohmann::json actions = {{{"frame", 10}, {"action", "key"}, {"key", "Escape"}}};
    // Each run replays the script from the start and ends before the next tap, only to learn where
    // the next button is: 15 frames show the pause overlay, 30 the settings opened by the tap at
    // 20. The mute tap at 40 is therefore played only in the last run. Played twice on one save, a
    // switch could end up back where it began.
    const nlohmann::json paused = Play(save, actions, 15);
    for (const auto& tap : Tap(20, Centre(*Widget(paused, "SettingsButton"))))
        actions.push_back(tap);
    const nlohmann::json open = Play(save, actions, 30);
    ASSERT_NE(Widget(open, "MuteButton"), nullptr);
    for (const auto& tap : Tap(40, Centre(*Widget(open, "MuteButton"))))
        actions.push_back(tap);
    for (const auto& tap : Tap(50, Centre(*Widget(open, "ShakeButton"))))
        actions.push_back(tap);
    const nlohmann::json changed = Play(save, actions, 60);
    EXPECT_EQ(changed["settings"]["SoundMuted"], 1);

    // No input this time, so the changed values can only come from the save. The volume was never
    // tapped and must still be 80.
    const nlohmann::json next = Play(save, nlohmann::json::array(), 5);
    EXPECT_EQ(next["settings"]["SoundMuted"], 1);
    EXPECT_EQ(next["settings"]["ScreenShake"], 0);
    EXPECT_EQ(next["settings"]["SoundVolume"], 80);
}

}  // namespace
