// Taps of the scripted finger on the real canvas: buttons take the presses that land on them,
// the rest reach the player's states.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/core/events/Events.h"
#include "game/core/storage/StorageManager.h"
#include "game/flow/level/LevelMergeState.h"
#include "game/flow/level/LevelProcessState.h"
#include "game/merge/BaseMergeStickmanController.h"
#include "game/merge/MergeStickmanStorage.h"
#include "game/throwing/PlayerStatesController.h"
#include "tests/game/screens/Screens.h"

using namespace Game;
using namespace Game::Events;
using Engine::TypeOf;
using Testing::GameWorld;
using Testing::ReturningPlayer;
using Testing::Tap;
using Testing::TextOf;
using Testing::Widget;

namespace {

// Counts the merge stickmen in the scene at the moment of the call, so a test can compare the
// number before and after a tap without knowing how many the seed puts on the board.
int OnBoard(GameWorld& game) {
    return static_cast<int>(
        game.GetEngine().FindObjectsOfType<BaseMergeStickmanController>().size());
}

TEST(ScreenInput, ATapOnBuyBuysWhenAffordableAndIsRefusedByTheLevelFlowWhenNot) {
    struct Case {
        int money;
        bool bought;
    };
    // The first purchase costs 60. With 100 it goes through, leaving 40 and raising the next price
    // to 66; with 59 it is one coin short and nothing may change.
    for (const Case c : {Case{100, true}, Case{59, false}}) {
        SCOPED_TRACE(c.money);
        GameWorld game({.seed = ReturningPlayer(0, c.money)});
        game.Start();
        game.Watch<UIEvents::OnBuyStickmanEvent>();
        game.Watch<LevelEvents::OnMergeStickmanAdd>();
        // Taken after Start, when the seeded stickmen are already in place, so the later
        // difference is the purchase alone.
        const int before = OnBoard(game);
        Tap(game, Widget<Engine::Button>(MenuScreen(game), "BuyButton"));
        // The button itself does not look at the balance: the event is raised with 59 as well, and
        // the refusal shows only in the missing OnMergeStickmanAdd.
        EXPECT_EQ(game.CountRaised("OnBuyStickmanEvent"), 1)
            << "the tap raises the purchase either way";
        EXPECT_EQ(game.CountRaised("OnMergeStickmanAdd"), c.bought ? 1 : 0);
        EXPECT_EQ(OnBoard(game), before + (c.bought ? 1 : 0));
        EXPECT_EQ(game.Storage().CurrentMoneyCount(), c.bought ? 40 : 59);
        EXPECT_EQ(game.Inventory().MergeStickmanBoughtCount(), c.bought ? 1 : 0);
        EXPECT_EQ(TextOf(MenuScreen(game), "CostCounter"), c.bought ? "66" : "60");
        EXPECT_EQ(TextOf(MenuScreen(game), "MoneyCounter"), c.bought ? "40" : "59");
        EXPECT_EQ(game.PlayerState(), TypeOf<AwaitPickUpPlayerState>())
            << "the press was the button's";
    }
}

TEST(ScreenInput, ADisabledPlayButtonIgnoresTapsAnEnabledOneStartsTheThrow) {
    // With IsMergeTutorial at 0 the menu opens with its play button disabled, which is the
    // starting point this test needs.
    GameWorld game({.seed = {{"IsItFirstLaunch", 1},
                             {"IsItFirstInition", 1},
                             {"IsMergeTutorial", 0},
                             {"BabyStickmanKey", 1}}});
    game.Start();
    game.Watch<UIEvents::OnStartEvent>();
    auto& play = Widget<Engine::Button>(MenuScreen(game), "PlayButton");
    // An assertion that stops the test, because the ignored tap below would prove nothing on an
    // enabled button.
    ASSERT_FALSE(play.Interactable());
    Tap(game, play);
    EXPECT_EQ(game.CountRaised("OnStartEvent"), 0);
    EXPECT_EQ(game.LevelState(), TypeOf<LevelMergeState>());

    // Finishing the tutorial enables the same button object, so the reference taken above serves
    // for the second tap.
    game.Raise(TutorialEvents::OnMergeTutorialComplete());
    Tap(game, play);
    // The count runs over both taps: one in total means that the first added nothing and the
    // second raised the event once.
    EXPECT_EQ(game.CountRaised("OnStartEvent"), 1);
    EXPECT_EQ(game.LevelState(), TypeOf<LevelProcessState>());
    EXPECT_EQ(Testing::Shown(game), "I");
}

TEST(ScreenInput, APressOutsideEveryButtonReachesThePlayer) {
    GameWorld game({.seed = ReturningPlayer(0, 0)});
    game.Start();
    // Press on a stickman standing on the board and hold: the player picks it up.
    BaseMergeStickmanController* stickman =
        game.GetEngine().FindObjectOfType<BaseMergeStickmanController>();
    // Stops here when the seed leaves the board empty, since the pointer is dereferenced next.
    ASSERT_NE(stickman, nullptr);
    const glm::vec3 body = stickman->GetTransform().Position() + glm::vec3(0.0f, 0.3f, 0.0f);
    // The projection gives three components; converting to vec2 drops the depth and keeps the
    // screen position of the finger.
    const glm::vec2 point(Engine::Camera::Main()->WorldToScreenPoint(body));
    // A precondition of the whole test: with a widget under this point the press would belong to
    // the UI and never reach the stickman.
    ASSERT_EQ(Engine::UiSystem::Current().HitTest(point), nullptr);
    // The press is scheduled for the frame after the current one, so the steps below play it. No
    // release is scripted, which keeps the finger down and the player in the dragging state.
    const std::int64_t start = game.GetEngine().GetTime().FrameCount() + 1;
    Testing::Finger().Down(start, point);
    game.World().StepFrames(3);
    EXPECT_EQ(game.PlayerState(), TypeOf<DragAndDropPlayerState>());
}

TEST(ScreenInput, CheatButtonsDoNothingWithCheatsOffAndActOncePerTapWithThemOn) {
    for (const bool cheats : {false, true}) {
        SCOPED_TRACE(cheats);
        GameWorld game({.patches = {{"CheatConfig", {{"isCheatsActiveAndEnabled", cheats}}}},
                        .seed = ReturningPlayer(2, 0)});
        game.Start();
        game.Watch<UIEvents::OnMoneyEvent>();
        game.Watch<UIEvents::OnPreviousEvent>();
        // Where the buttons sit on the canvas, whether drawn or not.
        Engine::GameObject& money = *Testing::FindDeep(MenuScreen(game), "MoneyButton");
        Engine::GameObject& previous = *Testing::FindDeep(MenuScreen(game), "PreviousButton");
        // The centres come from the rectangles rather than from a tap on the widget, so the same
        // two points are pressed whether the cheats are on or off.
        const glm::vec2 moneyPoint = money.GetComponent<Engine::Button>()->ScreenRect().Center();
        const glm::vec2 previousPoint =
            previous.GetComponent<Engine::Button>()->ScreenRect().Center();
        Tap(game, moneyPoint);
        EXPECT_EQ(game.CountRaised("OnMoneyEvent"), cheats ? 1 : 0);
        // The seed has no money and one tap is worth 1000, so a tap handled twice would show up as
        // 2000.
        EXPECT_EQ(game.Storage().CurrentMoneyCount(), cheats ? 1000 : 0);
        EXPECT_EQ(TextOf(MenuScreen(game), "MoneyCounter"), cheats ? "1000" : "0");
        Tap(game, previousPoint);
        EXPECT_EQ(game.CountRaised("OnPreviousEvent"), cheats ? 1 : 0);
        // The seeded level index is 2; one accepted tap moves it back to 1, and with cheats off it
        // stays.
        EXPECT_EQ(game.Storage().CurrentLevelIndex(), cheats ? 1 : 2);
    }
}

}  // namespace
