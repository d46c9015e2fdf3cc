// The level flow driven through the bus alone, on the whole composed game.

#include <gtest/gtest.h>

#include "game/camera/CameraController.h"
#include "game/core/events/Events.h"
#include "game/core/storage/StorageManager.h"
#include "game/flow/level/LevelController.h"
#include "game/flow/level/LevelEndStates.h"
#include "game/flow/level/LevelMergeState.h"
#include "game/flow/level/LevelProcessState.h"
#include "game/merge/MergeStickmanKinds.h"
#include "game/merge/MergeStickmanStorage.h"
#include "game/screens/UIController.h"
#include "game/sdk/VelkornSDK.h"
#include "game/throwing/PlayerStatesController.h"
#include "tests/support/GameWorld.h"
#include "tests/support/LevelRun.h"

using namespace Game;
using namespace Game::Events;
using Engine::TypeOf;
using Testing::GameWorld;
using Testing::ReturningPlayer;

namespace {

// A returning player on level 2 (index 1), in the throw phase with `figures` target stickmen
// reported by two build units.
void EnterThrowPhase(GameWorld& game, int figures) {
    // A returning player stops in the merge phase, so OnStartEvent is needed to reach the throw
    // phase. A failed ASSERT here leaves only this helper, and the calling test carries on.
    game.Start();
    ASSERT_EQ(game.LevelState(), TypeOf<LevelMergeState>());
    game.Raise(UIEvents::OnStartEvent());
    ASSERT_EQ(game.LevelState(), TypeOf<LevelProcessState>());
    // The two reports add up for odd totals too: 9 figures are sent as 4 and 5. The level has to
    // sum them, because keeping only the last would give the wrong percentage.
    game.Raise(OtherEvents::OnDeactivatedRagdollsCount(figures / 2));
    game.Raise(OtherEvents::OnDeactivatedRagdollsCount(figures - figures / 2));
}

// Builds a patch for the general configuration. The defaults let a case name only the durations it
// depends on, while the percentage is always given.
nlohmann::json General(int percent, float stress = 1.5f, float check = 2.5f) {
    return {{"completeDestructionPercent", percent},
            {"stressDestructionDuration", stress},
            {"finalProgressCheckDelay", check}};
}

TEST(LevelFlow, TheFirstLaunchPassesThroughTheMergePhaseAndPaysTwoPurchasesAtTheEnd) {
    GameWorld game({.patches = Testing::WithoutTargets()});
    // The watches are set before Start because the events compared first are raised during
    // start-up.
    game.Watch<LevelEvents::OnEnterMergeLevelEvent>();
    game.Watch<LevelEvents::OnEnterStartProccessLevelEvent>();
    // The returned text is appended to the event's name in the record, so two loaded stickmen
    // appear as "OnInitStickmanContainer 2".
    game.Watch<LevelEvents::OnInitStickmanContainer>(
        [](const auto& r) { return std::to_string(r.GetTypes().size()); });
    game.Watch<LevelEvents::OnBuildShapeOutlineEnabled>();
    game.Watch<UIEvents::OnRewardSetEvent>(
        [](const auto& r) { return std::to_string(r.GetCount()); });
    game.Start();

    // No OnStartEvent is raised here: on a first launch the merge phase is entered and left within
    // Start. The list is compared whole, so an extra, missing or reordered event fails.
    EXPECT_EQ(game.Raised(), (std::vector<std::string>{
                                 "OnEnterMergeLevelEvent", "OnEnterStartProccessLevelEvent",
                                 "OnInitStickmanContainer 2", "OnBuildShapeOutlineEnabled"}));
    EXPECT_EQ(game.LevelState(), TypeOf<LevelProcessState>());
    EXPECT_EQ(game.PlayerState(), TypeOf<AwaitInputPlayerState>());
    EXPECT_EQ(game.CameraState(), TypeOf<AimCameraState>());
    EXPECT_EQ(game.ScreenState(), TypeOf<InGameUIState>());

    // Drops the start-up events, so the reward is the only entry expected after the win.
    game.ClearRaised();
    game.Raise(OtherEvents::OnDeactivatedRagdollsCount(10));
    game.Raise(OtherEvents::OnActivatedRagdollCount(8));
    EXPECT_EQ(game.LevelState(), TypeOf<LevelCompleteState>());
    // 60 + floor(1.1 * 60): the price of the first two purchases.
    EXPECT_EQ(game.Raised(), std::vector<std::string>{"OnRewardSetEvent 126"});
    EXPECT_EQ(game.Storage().CurrentMoneyCount(), 126);
    EXPECT_FALSE(game.Storage().IsItFirstLaunch());
    EXPECT_EQ(game.Storage().CurrentLevelIndex(), 1);
    EXPECT_EQ(game.PlayerState(), TypeOf<NonePlayerState>());
}

TEST(LevelFlow, TheDestructionPercentIsWholeAndCompletesAtTheThreshold) {
    struct Case {
        int figures;
        int threshold;
        std::vector<int> activated;
        std::vector<std::string> percents;
        bool completes;
    };
    // The percentage is cut, not rounded: 7 of 9 is 77.7 and reports 77. Activated counts are
    // running totals, so 7 followed by 8 means 8 of 9, which is 88. With no figures the result
    // stays 0 and doesn't complete the level, even at a threshold of 1.
    const Case cases[] = {
        {9, 80, {7}, {"77"}, false},
        {9, 80, {7, 8}, {"77", "88"}, true},
        {2, 50, {1}, {"50"}, true},
        {0, 1, {1, 2}, {"0", "0"}, false},
        {3, 100, {2, 3}, {"66", "100"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.figures << " figures, threshold " << c.threshold);
        GameWorld game(
            {.patches = Testing::WithoutTargets({{"GenerallGameConfig", General(c.threshold)}}),
             .seed = ReturningPlayer(1)});
        EnterThrowPhase(game, c.figures);
        // Watched only now, so that anything raised while entering the throw phase stays out of
        // the comparison.
        game.Watch<LevelEvents::OnDestuctionProgressUpdate>(
            [](const auto& r) { return std::to_string(static_cast<int>(r.GetPercent())); });
        for (int a : c.activated)
            game.Raise(OtherEvents::OnActivatedRagdollCount(a));
        std::vector<std::string> expected;
        for (const auto& p : c.percents)
            expected.push_back("OnDestuctionProgressUpdate " + p);
        // Completion raises one more update with 100. The 50 percent case therefore expects 50 and
        // then 100, and the case that really reaches 100 expects it twice.
        if (c.completes)
            expected.push_back("OnDestuctionProgressUpdate 100");
        EXPECT_EQ(game.Raised(), expected);
        EXPECT_EQ(game.LevelState() == TypeOf<LevelCompleteState>(), c.completes);
    }
}

TEST(LevelFlow, EveryHitRestartsTheStressPeriod) {
    GameWorld game(
        {.patches = {{"GenerallGameConfig", General(80, 2.0f)}}, .seed = ReturningPlayer(1)});
    EnterThrowPhase(game, 10);
    game.Watch<LevelEvents::OnStartStressDestruction>();
    game.Watch<LevelEvents::OnStopStressDestruction>();
    // to_string prints six decimals, so the first three characters turn 0.500000 into 0.5.
    game.Watch<CameraEvents::OnSwitchCameraState>([](const auto& r) {
        return r.GetCameraStateType().Name() + " " + std::to_string(r.GetDelay()).substr(0, 3);
    });
    game.Raise(PlayerEvents::OnPlayerHit());
    game.World().StepSeconds(1.5f);
    game.Raise(PlayerEvents::OnPlayerHit());
    EXPECT_EQ(game.CameraState(), TypeOf<AimCameraState>());
    // The hits come at 0 and 1.5 s, and this step ends at 3.4 s. The first hit's stop, due at 2.0
    // s, must have been dropped, and the second's, due at 3.5 s, is still to come; the next 0.2 s
    // passes it.
    game.World().StepSeconds(1.9f);
    EXPECT_EQ(game.CountRaised("OnStartStressDestruction"), 2);
    EXPECT_EQ(game.CountRaised("OnStopStressDestruction"), 0) << "the first hit's stop never comes";
    game.World().StepSeconds(0.2f);
    EXPECT_EQ(game.CountRaised("OnStopStressDestruction"), 1);
    EXPECT_EQ(game.CountRaised("OnSwitchCameraState AimCameraState 0.5"), 2);
    // Longer than a whole stress period with no new hit, to show that the stop isn't raised again.
    game.World().StepSeconds(3.0f);
    EXPECT_EQ(game.CountRaised("OnStopStressDestruction"), 1);
}

TEST(LevelFlow, TheFinalCheckAfterTheRigRunsEmpty) {
    struct Case {
        const char* name;
        int lateRagdolls;  // ragdolls that fall 2 s into the 3 s wait
        Engine::TypeId endState;
        float endsAfter;
    };
    // Before the wait 3 of 10 ragdolls are down, which is 30 percent against a threshold of 80.
    // The second case raises the total to 8, exactly the threshold, so it completes without
    // waiting for the final check.
    const Case cases[] = {
        {"below the threshold: failed after the delay", 0, TypeOf<LevelFailedState>(), 3.0f},
        {"lifted during the wait: complete at once", 8, TypeOf<LevelCompleteState>(), 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld game(
            {.patches = Testing::WithoutTargets({{"GenerallGameConfig", General(80, 1.5f, 3.0f)}}),
             .seed = ReturningPlayer(1)});
        EnterThrowPhase(game, 10);
        game.Raise(OtherEvents::OnActivatedRagdollCount(3));
        game.Watch<LevelEvents::OnStopStressDestruction>();
        game.Raise(PlayerEvents::OnEmptyStickmanContainer());
        // Counted before any time passes: the empty rig ends the stress period at once and not
        // after the 3 s delay.
        EXPECT_EQ(game.CountRaised("OnStopStressDestruction"), 1);
        game.World().StepSeconds(2.0f);
        if (c.lateRagdolls > 0)
            game.Raise(OtherEvents::OnActivatedRagdollCount(c.lateRagdolls));
        // Two seconds in, only the lifted case may be in its end state; the other still has a
        // second to wait.
        EXPECT_EQ(game.LevelState() == c.endState, c.endsAfter <= 2.0f);
        // Reaches 3.1 s, just past the delay. The case that completed at 2 s must still be
        // complete then and not be turned into a loss.
        game.World().StepSeconds(1.1f);
        EXPECT_EQ(game.LevelState(), c.endState);
    }
}

TEST(LevelFlow, ABuyIsChargedOnlyOnceTheBoardHasPlacedTheStickman) {
    struct Case {
        int money;
        int babies;  // owned before, standing on the six plates
        bool requested;
        int moneyAfter;
        int babiesAfter;
    };
    const Case cases[] = {
        {60, 2, true, 0, 3},     // exactly the price
        {59, 2, false, 59, 2},   // too little: no request at all
        {500, 6, true, 500, 6},  // no free plate: the board places nothing, nothing is charged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        auto seed = ReturningPlayer(1, c.money);
        // Added to the returning player's entries before the world is made, so the babies are
        // already owned when the game starts.
        seed.push_back({"BabyStickmanKey", c.babies});
        GameWorld game({.seed = seed});
        game.Start();
        game.Watch<LevelEvents::OnMergeStickmanAdd>([](const auto& r) {
            return r.GetMergeStickmanDataResult().GetMergeStickmanType().Name() + " " +
                   std::to_string(r.GetMergeStickmanDataResult().GetCount());
        });
        game.Watch<LevelEvents::OnMergeStorageDataUpdate>();
        game.Raise(UIEvents::OnBuyStickmanEvent());
        // A grown baby count stands for a placed stickman. The purchase count and the storage
        // update must follow the placement and not the request: with six babies the request is
        // raised once, yet money, purchases and storage stay as they were.
        const bool placed = c.babiesAfter > c.babies;
        EXPECT_EQ(game.CountRaised("OnMergeStickmanAdd BabyMergeStickman 1"), c.requested ? 1 : 0);
        EXPECT_EQ(game.Storage().CurrentMoneyCount(), c.moneyAfter);
        EXPECT_EQ(game.Inventory().BabyStickmanCount(), c.babiesAfter);
        EXPECT_EQ(game.Inventory().MergeStickmanBoughtCount(), placed ? 1 : 0);
        EXPECT_EQ(game.CountRaised("OnMergeStorageDataUpdate"), placed ? 1 : 0);
    }
}

TEST(LevelFlow, MergesKeepTheInventoryInStepAndTheThrowPhaseLoadsItInKindOrder) {
    GameWorld game({.seed = ReturningPlayer(1)});
    game.Start();
    game.Raise(LevelEvents::OnMergeSticlmanRemoved(TypeOf<BabyMergeStickman>()));
    game.Raise(LevelEvents::OnMergeSticlmanRemoved(TypeOf<BabyMergeStickman>()));
    game.Raise(LevelEvents::OnMergeStickmanAddedMerge(TypeOf<TeenagerMergeStickman>()));
    game.Raise(LevelEvents::OnMergeStickmanAddedMerge(TypeOf<FatMergeStickman>()));
    EXPECT_EQ(game.Inventory().BabyStickmanCount(), 0);
    EXPECT_EQ(game.Inventory().TeenagerStickmanCount(), 1);

    std::vector<Engine::TypeId> loaded;
    auto capture = Engine::Delegate<void(const LevelEvents::OnInitStickmanContainer&)>::FromLambda(
        [&](const auto& r) { loaded = r.GetTypes(); });
    // Listens through the event holder because the case needs the list of types itself, where the
    // watch used elsewhere records text.
    Engine::Connection capturing =
        EventHolder<LevelEvents::OnInitStickmanContainer>::AddListener(capture, false);
    game.Raise(UIEvents::OnStartEvent());
    // The listener writes to a local variable by reference, so it is disconnected as soon as the
    // event has been raised.
    capturing.Disconnect();
    // The fat stickman comes first although the teenager was added before it: loading goes by kind
    // and not by order of arrival.
    EXPECT_EQ(loaded, (std::vector<Engine::TypeId>{TypeOf<FatMergeStickman>(),
                                                   TypeOf<TeenagerMergeStickman>()}));
}

TEST(LevelFlow, TheMergeTutorialStartsWhilePendingAndIsStoredWhenDone) {
    auto seed = ReturningPlayer(1, 200);
    // The stored number is the opposite of what IsMergeTutorial() returns: 0 means the tutorial is
    // still to be done, and completing it stores 1.
    seed.push_back({"IsMergeTutorial", 0});
    GameWorld game({.seed = seed});
    game.Watch<TutorialEvents::OnMergeTutorialStart>();
    game.Start();
    EXPECT_EQ(game.Raised(), std::vector<std::string>{"OnMergeTutorialStart"});
    // The player stays inactive until the tutorial reports the purchase, and only then waits for a
    // pick-up.
    EXPECT_EQ(game.PlayerState(), TypeOf<NonePlayerState>());
    game.Raise(TutorialEvents::OnMergeStickmenBought());
    EXPECT_EQ(game.PlayerState(), TypeOf<AwaitPickUpPlayerState>());
    game.Raise(TutorialEvents::OnMergeTutorialComplete());
    EXPECT_FALSE(game.Inventory().IsMergeTutorial());
    EXPECT_EQ(game.Store().GetInt("IsMergeTutorial"), 1);
}

TEST(LevelFlow, TheOutlineHintComesOnlyOnTheFirstLevel) {
    for (int index : {0, 1, 4}) {
        SCOPED_TRACE(index);
        // The hint depends on the level index and not on the first launch: a returning player at
        // index 0 still gets it.
        GameWorld game({.seed = ReturningPlayer(index)});
        game.Start();
        game.Watch<LevelEvents::OnBuildShapeOutlineEnabled>();
        game.Raise(UIEvents::OnStartEvent());
        EXPECT_EQ(game.CountRaised("OnBuildShapeOutlineEnabled"), index == 0 ? 1 : 0);
    }
}

TEST(LevelFlow, RewardsComeFromTheTableOfTheLevelJustPlayed) {
    struct Case {
        bool win;
        int rewardAfter;  // money after the end, from 0
        int indexAfter;
    };
    // Level 3 (index 2): a win pays level 3's win reward once the index has moved to 3; a loss
    // pays level 3's lose reward and keeps the index.
    const Case cases[] = {{true, 420, 3}, {false, 150, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.win);
        GameWorld game(
            {.patches = Testing::WithoutTargets({{"GenerallGameConfig", General(50, 1.0f, 1.0f)}}),
             .seed = ReturningPlayer(2)});
        // With two figures and a threshold of 50, a single activated ragdoll wins the level.
        EnterThrowPhase(game, 2);
        if (c.win)
            game.Raise(OtherEvents::OnActivatedRagdollCount(1));
        else {
            game.Raise(PlayerEvents::OnEmptyStickmanContainer());
            // Outlasts the 1.0 s final check delay with nothing activated, so the level is lost.
            game.World().StepSeconds(1.1f);
        }
        EXPECT_EQ(game.LevelState(),
                  c.win ? TypeOf<LevelCompleteState>() : TypeOf<LevelFailedState>());
        EXPECT_EQ(game.Storage().CurrentMoneyCount(), c.rewardAfter);
        EXPECT_EQ(game.Storage().CurrentLevelIndex(), c.indexAfter);
    }
}

TEST(LevelFlow, LogLinesFollowTheLevelSwitch) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        GameWorld game(
            {.patches = {{"GameConfig", {{"logsSettings", {{"isLevelLogsEnabled", on}}}}}},
             .seed = ReturningPlayer(1)});
        game.Start();
        game.Raise(UIEvents::OnStartEvent());
        EXPECT_EQ(game.Log().Contains("Level - MergeState - OnEnter"), on);
        EXPECT_EQ(game.Log().Contains("Level - MergeState - OnExit"), on);
        EXPECT_EQ(game.Log().Contains("Level - ProcessState - OnEnter"), on);
        EXPECT_EQ(game.Log().Contains("GameManager - LevelStarted"), on);
        // Holds in both passes: turning the level lines on must not let player lines through.
        EXPECT_FALSE(game.Log().Contains("Player - "));
        EXPECT_EQ(game.Log().Count(Engine::LogLevel::Error), 0u);
    }
}

TEST(LevelFlow, AnalyticsReportsTheThrowPhaseAndPurchases) {
    // The SDK's recorder is shared by the whole process. Resetting before and after keeps other
    // cases' events out of this one and this one's out of theirs.
    VelkornSDK::Reset();
    AnalyticsRecorder& recorder = VelkornSDK::UseRecorder();
    {
        // Lives in an inner scope, so the game is destroyed before the events are compared and a
        // report made during its destruction would show up.
        GameWorld game(
            {.patches = {{"GenerallGameConfig", General(50)}}, .seed = ReturningPlayer(0, 1000)});
        game.Start();
        // The board answers each buy by placing the stickman.
        game.Raise(UIEvents::OnBuyStickmanEvent());
        game.Raise(UIEvents::OnBuyStickmanEvent());
        game.Raise(LevelEvents::OnMergeSticlmanRemoved(TypeOf<BabyMergeStickman>()));
        game.Raise(LevelEvents::OnMergeStickmanAddedMerge(TypeOf<TeenagerMergeStickman>()));
        // Starts the progression, which is reported with the level number: index 0 becomes 1.
        game.Raise(UIEvents::OnStartEvent());
    }
    // The merged-away stickmen and the buy request itself report nothing.
    EXPECT_EQ(recorder.Events(), (std::vector<AnalyticsEvent>{
                                     {AnalyticsCall::CustomEvent, 0, "Stickman buy event"},
                                     {AnalyticsCall::CustomEvent, 0, "Stickman buy event"},
                                     {AnalyticsCall::CustomEvent, 0, "Stickman merge event"},
                                     {AnalyticsCall::ProgressionStart, 1, ""},
                                 }));
    // Comes after the comparison, because the recorder reference was obtained from the SDK state
    // that is reset here.
    VelkornSDK::Reset();
}

TEST(LevelFlow, CompletingLevelOneReportsLevelOneTwice) {
    VelkornSDK::Reset();
    AnalyticsRecorder& recorder = VelkornSDK::UseRecorder();
    {
        GameWorld game({.patches = Testing::WithoutTargets({{"GenerallGameConfig", General(50)}}),
                        .seed = ReturningPlayer(0)});
        EnterThrowPhase(game, 2);
        game.Raise(OtherEvents::OnActivatedRagdollCount(1));
        // The index has already moved on to 1, which is level 2, yet the completion must carry the
        // number of the level just played, the same 1 that the start reported.
        EXPECT_EQ(game.Storage().CurrentLevelIndex(), 1);
    }
    EXPECT_EQ(recorder.Events(),
              (std::vector<AnalyticsEvent>{{AnalyticsCall::ProgressionStart, 1, ""},
                                           {AnalyticsCall::ProgressionComplete, 1, ""}}));
    VelkornSDK::Reset();
}

}  // namespace
