// The screen controller and its five states on the whole composed game, driven through the bus:
// which screen shows when, what the states push into the screens, and the delayed reveals.

#include <gtest/gtest.h>

#include "game/core/events/Events.h"
#include "game/core/storage/StorageManager.h"
#include "game/flow/level/LevelEndStates.h"
#include "game/flow/level/LevelProcessState.h"
#include "tests/game/screens/Screens.h"

using namespace Game;
using namespace Game::Events;
using Engine::TypeOf;
using Testing::GameWorld;
using Testing::ReturningPlayer;
using Testing::Shown;
using Testing::TextOf;

namespace {

// Every target stickman counted turns ragdoll at once: the level completes.
void CompleteLevel(GameWorld& game) {
    // Reports of this kind add up on top of what the level itself counted at its start, so the
    // final target is not known here. The million in the next report passes it in any case.
    game.Raise(OtherEvents::OnDeactivatedRagdollsCount(10));
    game.Raise(OtherEvents::OnActivatedRagdollCount(1000000));
}

// The rig runs empty with nothing knocked down: the level fails after the final check.
void FailLevel(GameWorld& game) {
    game.Raise(PlayerEvents::OnEmptyStickmanContainer());
    // The failure is not immediate. Three seconds are enough for the final check to run, so
    // callers find the lost state already entered when this returns.
    game.World().StepSeconds(3.0f);
}

TEST(ScreenStates, AWholeCycleShowsOneScreenAtATime) {
    // Level indices start at 0 and the labels at 1, so index 1 is shown as level 2.
    GameWorld game({.seed = ReturningPlayer(1, 500)});
    game.Start();
    EXPECT_EQ(game.ScreenState(), TypeOf<MenuUIState>());
    EXPECT_EQ(Shown(game), "M");
    // The state array has a fixed order that the tests lean on: slot 4 is the state held before
    // any screen, and slot 0, used in the first launch test, is the menu.
    EXPECT_EQ(Ui(game).GetPreviousState(), Ui(game).UIStates()[4].Get()) << "none before the menu";

    game.Raise(UIEvents::OnStartEvent());
    EXPECT_EQ(game.ScreenState(), TypeOf<InGameUIState>());
    EXPECT_EQ(Shown(game), "I");
    EXPECT_EQ(TextOf(InGameScreen(game), "LevelCounter"), "level 2");

    CompleteLevel(game);
    // The state changes at once, but its screen comes later. In between the in-game screen is
    // already gone, so no screen is shown.
    EXPECT_EQ(game.ScreenState(), TypeOf<WinUIState>());
    EXPECT_EQ(Shown(game), "") << "the win screen waits for its delay";
    game.World().StepSeconds(1.2f);
    EXPECT_EQ(Shown(game), "W");
    // Level 2 (index 1) pays 320; the index has moved on to 2, the level just completed.
    EXPECT_EQ(TextOf(WinScreen(game), "LevelCounter"), "LEVEL 2");
    EXPECT_EQ(TextOf(WinScreen(game), "RewardCounter"), "+320");
    // The win screen shows the balance from before the reward, with the reward beside it, while
    // the storage already holds the sum: 500 + 320 = 820.
    EXPECT_EQ(TextOf(WinScreen(game), "MoneyCounter"), "500");
    EXPECT_EQ(game.Storage().CurrentMoneyCount(), 820);

    // The tap needs the win screen visible, which is why it follows the wait for the reveal.
    Testing::Tap(game, Testing::Widget<Engine::Button>(WinScreen(game), "ContinueButton"));
    EXPECT_EQ(game.ScreenState(), TypeOf<MenuUIState>());
    EXPECT_EQ(Shown(game), "M");
    EXPECT_EQ(TextOf(MenuScreen(game), "LevelCounter"), "level 3");
    EXPECT_EQ(TextOf(MenuScreen(game), "MoneyCounter"), "820");

    game.Raise(UIEvents::OnStartEvent());
    FailLevel(game);
    // Checked before the extra wait: the state is entered first and its screen follows after a
    // delay, as with the win screen.
    EXPECT_EQ(game.ScreenState(), TypeOf<LostUIState>());
    game.World().StepSeconds(1.2f);
    EXPECT_EQ(Shown(game), "L");
    // Failing level 3 pays its lose reward, 150.
    EXPECT_EQ(TextOf(LostScreen(game), "RewardCounter"), "+150");
    // As after a win, the counter shows the balance without the new reward, so the 150 stands only
    // in the reward label.
    EXPECT_EQ(TextOf(LostScreen(game), "MoneyCounter"), "820");
    Testing::Tap(game, Testing::Widget<Engine::Button>(LostScreen(game), "RestartButton"));
    EXPECT_EQ(Shown(game), "M");
    // A failed level does not move the index, so the label is still index 2 plus one.
    EXPECT_EQ(TextOf(MenuScreen(game), "LevelCounter"), "level 3") << "the same level again";
}

TEST(ScreenStates, OnlyTheInGameStateAnswersTheEndOfALevel) {
    GameWorld game({.seed = ReturningPlayer()});
    game.Start();
    // Both end events arrive while the menu is current. Neither may lead to a win or lost screen,
    // because no level is being played.
    game.Raise(LevelEvents::OnCompleteLevelEvent());
    game.Raise(LevelEvents::OnFailedLevelEvent());
    EXPECT_EQ(game.ScreenState(), TypeOf<MenuUIState>());
    EXPECT_EQ(Shown(game), "M");
    // A request for the current state runs no exit and no entry: the menu keeps its texts.
    Testing::Widget<Engine::Text>(MenuScreen(game), "MoneyCounter").SetText("kept");
    // The merge event asks for the menu state that is already current. Had the entry run again,
    // the label would have been rewritten with the balance, so the surviving text proves that it
    // did not.
    game.Raise(LevelEvents::OnEnterMergeLevelEvent());
    EXPECT_EQ(TextOf(MenuScreen(game), "MoneyCounter"), "kept");
}

TEST(ScreenStates, TheFirstLaunchPassesTheMenuAndShowsTheInGameScreenFirst) {
    // Without a seed the storage is that of a first launch, which goes on from the menu to the
    // level by itself.
    GameWorld game;
    game.Start();
    EXPECT_EQ(game.ScreenState(), TypeOf<InGameUIState>());
    // The menu was really entered and left on the way, not skipped: it is recorded as the previous
    // state.
    EXPECT_EQ(Ui(game).GetPreviousState(), Ui(game).UIStates()[0].Get());
    EXPECT_EQ(Shown(game), "I");
}

TEST(ScreenStates, WithNoDelayTheRevealStillWaitsForTheNextFrameAndKnowsTheReward) {
    GameWorld game({.patches = {{"UIConfig", {{"winUIStateSwitchDelay", 0.0}}}},
                    .seed = ReturningPlayer(0, 40)});
    game.Start();
    game.Raise(UIEvents::OnStartEvent());
    CompleteLevel(game);
    EXPECT_EQ(Shown(game), "");
    // Even a delay of zero is not carried out inside the event that completes the level. One frame
    // is enough for it, and no time needs to pass.
    game.World().StepFrames(1);
    EXPECT_EQ(Shown(game), "W");
    // The first level pays 240, and the reveal must already know it. The money label keeps the
    // seeded 40, not 280.
    EXPECT_EQ(TextOf(WinScreen(game), "RewardCounter"), "+240");
    EXPECT_EQ(TextOf(WinScreen(game), "MoneyCounter"), "40");
    EXPECT_EQ(TextOf(WinScreen(game), "LevelCounter"), "LEVEL 1");
}

TEST(ScreenStates, ARevealDueAfterTheStateWasLeftShowsNothing) {
    GameWorld game({.seed = ReturningPlayer()});
    game.Start();
    game.Raise(UIEvents::OnStartEvent());
    CompleteLevel(game);
    // The next level's merge phase begins before the win screen's wait is over.
    game.Raise(LevelEvents::OnEnterMergeLevelEvent());
    // Longer than the 1.2 seconds that suffice for a reveal elsewhere, so a reveal still pending
    // would have fired by now and put the win screen over the menu.
    game.World().StepSeconds(1.5f);
    EXPECT_EQ(game.ScreenState(), TypeOf<MenuUIState>());
    EXPECT_EQ(Shown(game), "M");
}

TEST(ScreenStates, TheInGameScreenFollowsItsEvents) {
    GameWorld game({.seed = ReturningPlayer(4)});
    game.Start();
    game.Raise(UIEvents::OnStartEvent());
    Engine::GameObject& screen = InGameScreen(game);
    auto& fill = Testing::Widget<Engine::Image>(screen, "ProgressFill");
    EXPECT_EQ(TextOf(screen, "LevelCounter"), "level 5");
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.0f);

    struct Case {
        float percent;
        float fill;
    };
    // Percent becomes a fraction of the bar and is capped at full: 130 gives 1.0, not 1.3. The
    // last case returns to 0 to show that the bar can also go down.
    for (const Case c :
         {Case{50.0f, 0.5f}, Case{100.0f, 1.0f}, Case{130.0f, 1.0f}, Case{0.0f, 0.0f}}) {
        game.Raise(LevelEvents::OnDestuctionProgressUpdate(c.percent));
        EXPECT_FLOAT_EQ(fill.FillAmount(), c.fill) << c.percent;
    }

    game.Raise(OtherEvents::OnActiveRagdollsCount(3));
    game.Raise(OtherEvents::OnActiveRagdollsCount(1));
    EXPECT_EQ(TextOf(screen, "ActivatedCounter"), "ACTIVATED: 1") << "a report replaces the last";
    // The level has a starting count of its own, so the label is read first and only the growth is
    // checked.
    const std::string before = TextOf(screen, "DeactivatedCounter");
    game.Raise(OtherEvents::OnDeactivatedRagdollsCount(12));
    game.Raise(OtherEvents::OnDeactivatedRagdollsCount(8));
    // The number begins two characters after the colon, past the colon and the space. The expected
    // total is then this start plus 12 + 8 = 20.
    const int start = std::stoi(before.substr(before.find(':') + 2));
    EXPECT_EQ(TextOf(screen, "DeactivatedCounter"),
              "DEACTIVATED ON START: " + std::to_string(start + 20))
        << "reports add up";
    game.Raise(PlayerEvents::OnStickmanCountUpdate(7));
    EXPECT_EQ(TextOf(screen, "StickmenCounter"), "7");

    // The throw hint goes at the first hit; the next stay shows it again.
    Engine::GameObject& hint = *Testing::FindDeep(screen, "ThrowHint");
    EXPECT_TRUE(hint.ActiveSelf());
    game.Raise(PlayerEvents::OnPlayerHit());
    EXPECT_FALSE(hint.ActiveSelf());
    // Entering the merge phase hides the in-game screen, and the start of the level process two
    // lines below shows it again.
    game.Raise(LevelEvents::OnEnterMergeLevelEvent());
    game.Raise(LevelEvents::OnDestuctionProgressUpdate(40.0f));  // hidden: not heard
    game.Raise(LevelEvents::OnEnterStartProccessLevelEvent());
    EXPECT_TRUE(hint.ActiveSelf());
    // Had the hidden screen heard the 40 percent, the bar would stand at 0.4 here.
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.0f) << "the bar starts empty at every show";
    EXPECT_EQ(TextOf(screen, "ActivatedCounter"), "ACTIVATED: 0");
    game.Raise(OtherEvents::OnDeactivatedRagdollsCount(5));
    // Only the new report counts: the start value and the 20 added during the last stay are gone.
    EXPECT_EQ(TextOf(screen, "DeactivatedCounter"), "DEACTIVATED ON START: 5")
        << "the total starts again at every show";
}

}  // namespace
