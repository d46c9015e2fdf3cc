// Progress across runs: each "run" is a whole game on its own engine, sharing one save folder
// with the real SQLite store, and ending with application quit as the app does.

#include <gtest/gtest.h>

#include <limits>

#include "engine/store/SqliteKeyValueStore.h"
#include "game/core/events/Events.h"
#include "game/core/storage/StorageManager.h"
#include "game/flow/level/LevelMergeState.h"
#include "game/merge/MergeStickmanKinds.h"
#include "game/merge/MergeStickmanStorage.h"
#include "tests/support/GameWorld.h"
#include "tests/support/LevelRun.h"

using namespace Game;
using namespace Game::Events;
using Engine::TypeOf;
using Testing::GameWorld;

namespace {

// Google Test builds a new fixture for each test, so the runs of one test share `_save` while two
// tests never see each other's progress.
class Runs : public testing::Test {
protected:
    // Runs the game on the shared save folder: `play` acts after start-up, then the app quits.
    void Run(const std::function<void(GameWorld&)>& play) {
        // Each run opens the store anew on the same folder, so a later run knows only what an
        // earlier one saved, not what it held in memory.
        GameWorld game(
            {.patches = Testing::WithoutTargets(
                 {{"GenerallGameConfig", {{"completeDestructionPercent", 50}}}}),
             .makeStore = [this] { return Engine::SqliteKeyValueStore::Open(_save.Path()); }});
        game.Start();
        play(game);
        // Quit is part of what is tested: it is the step that wipes an unfinished first launch.
        // The game is a local, so it is gone once Run returns.
        game.GetEngine().Quit();
    }
    // Reads through a connection of its own, so it sees only what the game has committed. That
    // makes it usable inside a run as well as after it.
    std::int32_t Stored(const std::string& key) {
        return Engine::SqliteKeyValueStore::Open(_save.Path())->GetInt(key);
    }

    Testing::TempDir _save;
};

// One of two ragdolls is the 50 percent that Run sets as completeDestructionPercent. The total has
// to be raised before the count that is measured against it.
void WinTheLevel(GameWorld& game) {
    game.Raise(OtherEvents::OnDeactivatedRagdollsCount(2));
    game.Raise(OtherEvents::OnActivatedRagdollCount(1));
}

TEST_F(Runs, QuittingDuringTheFirstLaunchWipesProgress) {
    Run([](GameWorld& game) {
        EXPECT_TRUE(game.Storage().IsItFirstLaunch());
        EXPECT_EQ(game.Inventory().BabyStickmanCount(), 2) << "the starting stickmen";
    });
    // "IsItFirstInition" is wiped too, which makes the starting stickmen due again at the next
    // launch instead of being lost.
    for (const char* key : {"HighScoreLevelIndex", "MoneyCountKey", "BabyStickmanKey",
                            "IsItFirstInition", "IsItFirstLaunch"})
        EXPECT_EQ(Stored(key), 0) << key;
}

TEST_F(Runs, TheFirstLevelPaysTwoPurchasesAndTheTutorialSpendsThem) {
    Run([](GameWorld& game) {
        WinTheLevel(game);
        game.Raise(UIEvents::OnContinueEvent());
        game.World().StepFrames(1);
        // The second level's merge phase runs the tutorial: two purchases and one merge.
        ASSERT_EQ(game.LevelState(), TypeOf<LevelMergeState>());
        // With a first cost of 60 and a factor of 1.1, two purchases cost 60 + 66 = 126, so the
        // balance ends at exactly 0.
        EXPECT_EQ(game.Storage().CurrentMoneyCount(), 126);
        // The board places each purchase on the tutorial's plates.
        for (int i = 0; i < 2; ++i)
            game.Raise(UIEvents::OnBuyStickmanEvent());
        // The inventory follows these events: 2 starting babies + 2 bought - 2 merged leaves 2,
        // and the merge adds 1 teenager.
        game.Raise(LevelEvents::OnMergeSticlmanRemoved(TypeOf<BabyMergeStickman>()));
        game.Raise(LevelEvents::OnMergeSticlmanRemoved(TypeOf<BabyMergeStickman>()));
        game.Raise(LevelEvents::OnMergeStickmanAddedMerge(TypeOf<TeenagerMergeStickman>()));
        // Without this event the quit would wipe the run, as in
        // QuittingBeforeTheTutorialIsDoneStartsOver.
        game.Raise(TutorialEvents::OnMergeTutorialComplete());
    });
    EXPECT_EQ(Stored("MoneyCountKey"), 0);
    EXPECT_EQ(Stored("MergeCountBoughtKey"), 2);
    EXPECT_EQ(Stored("BabyStickmanKey"), 2);
    EXPECT_EQ(Stored("TeenagerStickmanKey"), 1);
    // Both flags are stored inverted: 1 means the tutorial is done and the first launch is over,
    // which the next run reads back as false.
    EXPECT_EQ(Stored("IsMergeTutorial"), 1);
    EXPECT_EQ(Stored("IsItFirstLaunch"), 1);
    EXPECT_EQ(Stored("HighScoreLevelIndex"), 1);

    Run([](GameWorld& game) {
        EXPECT_FALSE(game.Storage().IsItFirstLaunch());
        EXPECT_FALSE(game.Inventory().IsMergeTutorial());
        EXPECT_EQ(game.Storage().CurrentLevelIndex(), 1);
        EXPECT_EQ(game.Inventory().BabyStickmanCount(), 2) << "nothing granted a second time";
        EXPECT_EQ(game.LevelState(), TypeOf<LevelMergeState>());
    });
}

// Transactions the save file has committed in this run.
int Commits(GameWorld& game) {
    // The cast to a reference throws std::bad_cast if the game runs on another kind of store, so
    // the test cannot pass by counting nothing.
    return dynamic_cast<Engine::SqliteKeyValueStore&>(game.GetEngine().GetStore()).Commits();
}

TEST_F(Runs, AWinAPurchaseAndAResetAreEachOneChangeOfTheSave) {
    Run([this](GameWorld& game) {
        // The baseline is taken again before each action, so only the commits of that action
        // count. One commit per action means an interrupted save cannot hold the money taken
        // without the stickman bought.
        int before = Commits(game);
        WinTheLevel(game);
        EXPECT_EQ(Commits(game), before + 1) << "level, loop, first-launch flag and money";
        // Read while the game still runs, so the win is on disk before Quit has had a chance to
        // save anything.
        EXPECT_EQ(Stored("HighScoreLevelIndex"), 1);
        EXPECT_EQ(Stored("MoneyCountKey"), 126);
        game.Raise(UIEvents::OnContinueEvent());
        game.World().StepFrames(1);

        before = Commits(game);
        game.Raise(UIEvents::OnBuyStickmanEvent());
        EXPECT_EQ(Commits(game), before + 1) << "stickman, money and bought count";
        EXPECT_EQ(Stored("MergeCountBoughtKey"), 1);

        before = Commits(game);
        game.Raise(GameEvents::ClearAllStorageData());
        EXPECT_EQ(Commits(game), before + 1) << "the whole progress";
        EXPECT_EQ(Stored("MoneyCountKey"), 0);
    });
}

TEST_F(Runs, RichPlayersOnTheLastLevelsKeepTheirMoneyAndLevel) {
    constexpr std::int32_t full = std::numeric_limits<std::int32_t>::max();
    {
        // The block closes this store before the game opens the same folder. The flags set to 1
        // describe a player past the first launch and the tutorial, whose progress survives the
        // quit.
        auto store = Engine::SqliteKeyValueStore::Open(_save.Path());
        for (const char* flag : {"IsItFirstLaunch", "IsMergeTutorial", "IsItFirstInition"})
            store->SetInt(flag, 1);
        // One below the limit, so a reward of 2 or more would overflow if it were simply added.
        store->SetInt("MoneyCountKey", full - 1);
        store->SetInt("MergeCountBoughtKey", full);
    }
    Run([&](GameWorld& game) {
        game.Raise(UIEvents::OnStartEvent());
        game.World().StepFrames(1);
        WinTheLevel(game);
        EXPECT_EQ(game.Storage().CurrentMoneyCount(), full) << "no wrap to a negative amount";
    });
    EXPECT_EQ(Stored("MoneyCountKey"), full);
}

TEST_F(Runs, QuittingBeforeTheTutorialIsDoneStartsOver) {
    Run([](GameWorld& game) {
        WinTheLevel(game);
        game.Raise(UIEvents::OnContinueEvent());
    });
    // The same win stores 126 in the test of single commits, so the 0 here comes from the quit.
    EXPECT_EQ(Stored("MoneyCountKey"), 0);
    EXPECT_EQ(Stored("IsItFirstLaunch"), 0);
}

TEST_F(Runs, ANewRunStartsAtTheHighestLevelReached) {
    auto finishTutorial = [](GameWorld& game) {
        WinTheLevel(game);
        game.Raise(UIEvents::OnContinueEvent());
        game.World().StepFrames(1);
        game.Raise(TutorialEvents::OnMergeTutorialComplete());
        // Each new level enters its merge phase when it first runs, in the next frame.
        for (int i = 0; i < 3; ++i) {
            // The win reaches level index 1 and three steps forward make it 4.
            game.Raise(UIEvents::OnNextEvent());
            game.World().StepFrames(1);
        }
    };
    Run(finishTutorial);
    EXPECT_EQ(Stored("HighScoreLevelIndex"), 4);
    Run([](GameWorld& game) {
        EXPECT_EQ(game.Storage().CurrentLevelIndex(), 4);
        // Going back changes the current level alone. The stored high score stays 4, and the third
        // run starts from that and not from the level last played.
        game.Raise(UIEvents::OnPreviousEvent());
        EXPECT_EQ(game.Storage().CurrentLevelIndex(), 3);
    });
    EXPECT_EQ(Stored("HighScoreLevelIndex"), 4);
    Run([](GameWorld& game) { EXPECT_EQ(game.Storage().CurrentLevelIndex(), 4); });
}

}  // namespace
