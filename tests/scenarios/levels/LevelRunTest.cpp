// Whole levels played by a scripted finger: aim, pull and release in the middle of the screen,
// from a seeded save, on the real frame loop with real physics and the destruction kit.

#include <gtest/gtest.h>

#include "game/core/events/Events.h"
#include "game/core/storage/StorageManager.h"
#include "game/flow/level/LevelEndStates.h"
#include "game/flow/level/LevelProcessState.h"
#include "tests/support/LevelRun.h"

using namespace Game;
using namespace Game::Events;
using Engine::TypeOf;
using Testing::GameWorld;
using Testing::StoreEntries;

namespace {

// Frames between two throws: the flight, the hit's stress period and the camera's return.
constexpr int kSpacing = 240;

struct Outcome {
    Engine::TypeId state;
    int percent = 0;
    std::vector<std::string> rewards;
    int storedLevel = 0;
    int money = 0;
};

// Plays level `index` with `stickmen`, throwing `throws` times, until well after the last throw.
Outcome Play(int index, StoreEntries stickmen, int throws, glm::vec2 pull = {0.0f, -260.0f}) {
    GameWorld game(Testing::ThrowPhaseOptions(index, std::move(stickmen),
                                              Testing::ThrowScript(throws, 10, kSpacing, pull)));
    game.Watch<UIEvents::OnRewardSetEvent>(
        [](const auto& r) { return std::to_string(r.GetCount()); });
    game.Watch<LevelEvents::OnDestuctionProgressUpdate>(
        [](const auto& r) { return std::to_string(static_cast<int>(r.GetPercent())); });
    Testing::EnterThrowPhase(game);
    game.World().StepFrames(10 + kSpacing * throws + 300);
    Outcome run{.state = game.LevelState()};
    for (const std::string& line : game.Raised()) {
        if (line.rfind("OnRewardSetEvent", 0) == 0)
            run.rewards.push_back(line);
        else
            run.percent = std::stoi(line.substr(line.find(' ') + 1));
    }
    run.storedLevel = game.Store().GetInt(StorageKeys::HIGH_SCORE_LEVEL_KEY);
    run.money = game.Storage().CurrentMoneyCount();
    return run;
}

const StoreEntries kStarting = {};  // the two Babies every player starts with
// What a player has on level 2 and 3 at the least: the starting Babies and the Teenager of the
// merge tutorial (two Babies bought with the first level's reward and merged).
const StoreEntries kAfterTutorial = {{StorageKeys::TEENAGER_STICKMAN_KEY, 1}};
// On level 3 also the two Babies the second level's win reward buys (72 + 79 of 320).
const StoreEntries kAfterLevelTwo = {{StorageKeys::TEENAGER_STICKMAN_KEY, 1},
                                     {StorageKeys::BABY_STICKMAN_KEY, 4}};

TEST(LevelRun, ScriptedThrowsWinTheFirstLevel) {
    const Outcome run = Play(0, kStarting, 2);
    EXPECT_EQ(run.state, TypeOf<LevelCompleteState>()) << run.percent << "%";
    EXPECT_EQ(run.rewards, std::vector<std::string>{"OnRewardSetEvent 240"});
    EXPECT_EQ(run.storedLevel, 1);
    EXPECT_EQ(run.money, 240);
}

TEST(LevelRun, ALevelIsLostOnceTheRigRunsEmptyBelowTheThreshold) {
    // Both throws pulled hard to the side: they land beside the platform.
    const Outcome run = Play(1, kStarting, 2, {330.0f, -100.0f});
    EXPECT_EQ(run.state, TypeOf<LevelFailedState>()) << run.percent << "%";
    EXPECT_LT(run.percent, 80);
    EXPECT_EQ(run.rewards, std::vector<std::string>{"OnRewardSetEvent 110"});
    EXPECT_EQ(run.storedLevel, 1);
    EXPECT_EQ(run.money, 110);
}

TEST(LevelRun, EveryLevelIsWonWithTheStickmenOfThatPointButNotByOneThrow) {
    struct Case {
        int index;
        StoreEntries stickmen;
        int throws;
        glm::vec2 pull;  // of the first throw; the others follow its line
    };
    // The low pyramid is aimed lower: a throw along the tower's line clears its top steps.
    const Case cases[] = {{0, kStarting, 2, {0.0f, -260.0f}},
                          {1, kAfterTutorial, 3, {0.0f, -260.0f}},
                          {2, kAfterLevelTwo, 5, {0.0f, -100.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const Outcome won = Play(c.index, c.stickmen, c.throws, c.pull);
        EXPECT_EQ(won.state, TypeOf<LevelCompleteState>()) << won.percent << "%";
        const Outcome once = Play(c.index, {{StorageKeys::BABY_STICKMAN_KEY, 1}}, 1, c.pull);
        EXPECT_EQ(once.state, TypeOf<LevelFailedState>()) << once.percent << "%";
    }
}

TEST(LevelRun, TheSameSaveAndScriptDestroyTheSameShare) {
    const Outcome first = Play(2, kStarting, 2);
    const Outcome second = Play(2, kStarting, 2);
    EXPECT_GT(first.percent, 0);
    EXPECT_EQ(first.percent, second.percent);
    EXPECT_EQ(first.state, second.state);
}

}  // namespace
