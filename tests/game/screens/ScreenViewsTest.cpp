// The menu screen's looks and values, the cheat gate of the screen models, the failures of a
// screen set up wrong, and the state log lines.

#include <gtest/gtest.h>

#include "engine/render/Animator.h"
#include "game/core/config/Configuration.h"
#include "game/core/events/Events.h"
#include "game/core/storage/StorageManager.h"
#include "game/flow/config/GameConfig.h"
#include "game/merge/MergeStickmanStorage.h"
#include "game/screens/UIConfig.h"
#include "tests/game/screens/Screens.h"

using namespace Game;
using namespace Game::Events;
using Engine::TypeOf;
using Testing::GameWorld;
using Testing::ReturningPlayer;
using Testing::TextOf;
using Testing::Widget;

namespace {

// The expected colours are read from the loaded configuration, so the checks follow a change of
// palette without being edited.
const UIConfig& Colors() {
    return Game::Configuration::Get<Game::UIConfig>();
}

// Both ends of the gradient must match, so a button with only one colour updated does not count as
// affordable.
bool Affordable(GameWorld& game) {
    const auto& gradient = Widget<Engine::Gradient>(MenuScreen(game), "BuyButton");
    return gradient.FirstColor() == Colors().GetButtonActiveFirstColor() &&
           gradient.SecondColor() == Colors().GetButtonActiveSecondColor();
}
// A check of its own rather than the negation of the one above: a gradient that mixes the two
// looks fails both, which lets a test notice a half-updated button.
bool Unaffordable(GameWorld& game) {
    const auto& gradient = Widget<Engine::Gradient>(MenuScreen(game), "BuyButton");
    return gradient.FirstColor() == Colors().GetButtonDeactivateFirstColor() &&
           gradient.SecondColor() == Colors().GetButtonDeactivateSecondColor();
}

TEST(MenuScreen, TheBuyButtonSaysWhetherTheNextStickmanIsAffordable) {
    // The first purchase costs 60.
    struct Case {
        int money;
        bool affordable;
    };
    // 59 and 60 sit on either side of the price: having exactly the cost is already enough.
    for (const Case c : {Case{0, false}, Case{59, false}, Case{60, true}, Case{1000, true}}) {
        SCOPED_TRACE(c.money);
        GameWorld game({.seed = ReturningPlayer(0, c.money)});
        game.Start();
        EXPECT_EQ(TextOf(MenuScreen(game), "CostCounter"), "60");
        EXPECT_EQ(TextOf(MenuScreen(game), "MoneyCounter"), std::to_string(c.money));
        EXPECT_EQ(TextOf(MenuScreen(game), "LevelCounter"), "level 1");
        EXPECT_EQ(Affordable(game), c.affordable);
        // Together with the line before, this demands one complete look or the other; a mixture
        // would break one of the two.
        EXPECT_EQ(Unaffordable(game), !c.affordable);
        // Only the affordable button pulses; a stopped one rests in its default pose.
        const auto& pulse = *Testing::FindDeep(MenuScreen(game), "BuyButtonFrame")
                                 ->GetComponent<Engine::Animator>();
        // The pulse is stopped by disabling the animator, not by taking its clip away, so the clip
        // name is the same in every case.
        EXPECT_EQ(pulse.Enabled(), c.affordable);
        EXPECT_EQ(pulse.CurrentClip(), "button pulse");
    }
}

TEST(MenuScreen, MoneyAloneUpdatesTheLabelAndAStorageUpdateTheLookToo) {
    GameWorld game({.seed = ReturningPlayer(0, 10)});
    game.Start();
    ASSERT_TRUE(Unaffordable(game));
    game.Raise(GameEvents::AddMoney());  // the game manager adds 1000 first
    // 10 from the seed plus 1000. The label follows the money event directly, while the colours
    // stay as they were.
    EXPECT_EQ(TextOf(MenuScreen(game), "MoneyCounter"), "1010");
    EXPECT_TRUE(Unaffordable(game)) << "colours wait for the next storage update";
    // The balance does not change here. This event alone makes the button compare money with cost
    // again, and 1010 covers 60.
    game.Raise(LevelEvents::OnMergeStorageDataUpdate());
    EXPECT_TRUE(Affordable(game));

    // A purchase: money, cost and look follow the storage update of the level flow.
    game.Raise(UIEvents::OnBuyStickmanEvent());
    // 1010 - 60 = 950, and the price of the next stickman has risen from 60 to 66. No storage
    // update is raised by hand this time: the level flow sends it after the purchase.
    EXPECT_EQ(TextOf(MenuScreen(game), "MoneyCounter"), "950");
    EXPECT_EQ(TextOf(MenuScreen(game), "CostCounter"), "66");
}

TEST(MenuScreen, TheMergeTutorialDisablesPlayAndShowsTheHintUntilTheMerge) {
    // A player past the first launch but with the merge tutorial still open, and with 500 to
    // spend.
    GameWorld game({.seed = {{"IsItFirstLaunch", 1},
                             {"IsItFirstInition", 1},
                             {"IsMergeTutorial", 0},
                             {"BabyStickmanKey", 1},
                             {"MoneyCountKey", 500}}});
    game.Start();
    Engine::GameObject& menu = MenuScreen(game);
    auto& play = Widget<Engine::Button>(menu, "PlayButton");
    auto& playGradient = Widget<Engine::Gradient>(menu, "PlayButton");
    Engine::GameObject& hint = *Testing::FindDeep(menu, "MergeHint");
    EXPECT_FALSE(play.Interactable()) << "the tutorial's start disabled it";
    EXPECT_EQ(playGradient.FirstColor(), Colors().GetPlayButtonDeactivateFirstColor());
    // The start of the tutorial disables the play button but does not show the hint yet; that
    // waits for the stickmen to be bought.
    EXPECT_FALSE(hint.ActiveSelf());

    game.Raise(TutorialEvents::OnMergeStickmenBought());
    EXPECT_TRUE(hint.ActiveSelf());
    // One event ends both effects of the tutorial: the hint disappears and the play button works
    // again with its active colours.
    game.Raise(TutorialEvents::OnMergeTutorialComplete());
    EXPECT_FALSE(hint.ActiveSelf());
    EXPECT_TRUE(play.Interactable());
    EXPECT_EQ(playGradient.SecondColor(), Colors().GetPlayButtonActiveSecondColor());

    // The next show starts with the hint hidden, whatever the last stay left.
    game.Raise(TutorialEvents::OnMergeStickmenBought());
    // Leaves the menu with the hint still on, then returns to it, so the hidden hint below can
    // only come from the new show.
    game.Raise(LevelEvents::OnEnterStartProccessLevelEvent());
    game.Raise(LevelEvents::OnEnterMergeLevelEvent());
    EXPECT_FALSE(hint.ActiveSelf());
    // Unlike the hint, the button is not reset by a show: it was enabled before the menu was left
    // and stays so.
    EXPECT_TRUE(play.Interactable()) << "the play button keeps its last look";
}

TEST(CheatButtons, ActOnlyWhileTheSwitchIsOn) {
    for (const bool cheats : {false, true}) {
        SCOPED_TRACE(cheats);
        GameWorld game({.patches = {{"CheatConfig", {{"isCheatsActiveAndEnabled", cheats}}}},
                        .seed = ReturningPlayer()});
        game.Start();
        game.Watch<UIEvents::OnNextEvent>();
        game.Watch<UIEvents::OnPreviousEvent>();
        game.Watch<UIEvents::OnMoneyEvent>();
        for (Engine::GameObject* screen : {&MenuScreen(game), &InGameScreen(game)}) {
            // Only a visible screen is really tested. For a hidden one both sides are true and the
            // check passes. With cheats off on the visible menu, the button must be inactive, so
            // both sides are false.
            for (const char* name : {"NextButton", "PreviousButton", "MoneyButton"})
                EXPECT_EQ(Testing::FindDeep(*screen, name)->ActiveSelf() || !screen->ActiveSelf(),
                          cheats || !screen->ActiveSelf())
                    << name << " is drawn only with cheats on";
        }
        // The models' gate, whatever is drawn.
        MenuUIController& menu = *Ui(game).Model().GetMenuUIController();
        // Calls the model directly, past the buttons, so the switch must also hold for a click
        // that no drawn button could have sent.
        menu.Model().CallMoneyClickEvent();
        menu.Model().CallPreviousClickEvent();
        EXPECT_EQ(game.CountRaised("OnMoneyEvent"), cheats ? 1 : 0);
        EXPECT_EQ(game.CountRaised("OnPreviousEvent"), cheats ? 1 : 0);
        // The counts start afresh for the in-game part below.
        game.ClearRaised();
        game.World().StepFrames(2);  // the level the previous-level cheat made starts
        // Brings up the in-game screen first, so the next-level click is made on the screen that
        // is in play.
        game.Raise(UIEvents::OnStartEvent());
        InGameUIController& inGame = *Ui(game).Model().GetInGameUIController();
        inGame.Model().CallNextClickEvent();
        EXPECT_EQ(game.CountRaised("OnNextEvent"), cheats ? 1 : 0);
    }
}

TEST(ScreenFailures, AMissingScreenStopsTheControllerAtItsStart) {
    GameWorld game({.seed = ReturningPlayer()});
    game.Start();
    UIController& real = Ui(game);
    // A second controller with only three screens, as a broken template would make it.
    Engine::GameObject& object = game.World().Create("Broken");
    auto& broken = object.AddComponent<UIController>();
    // The stores and three of the four screen controllers are set before the hand-made
    // InitController call. The lost screen is then the only thing absent and the only possible
    // reason for the error.
    broken.SetStores(game.Storage(), game.Inventory());
    broken.Model().SetMenuUIController(real.Model().GetMenuUIController());
    broken.Model().SetInGameUIController(real.Model().GetInGameUIController());
    broken.Model().SetWinUIController(real.Model().GetWinUIController());
    // Catching by hand, rather than only expecting a throw, gives access to the message, which
    // must name the unset field. An error of another type is not caught here and fails the test.
    try {
        broken.InitController();
        FAIL() << "no error";
    } catch (const Engine::InvalidOperationError& error) {
        EXPECT_NE(std::string(error.what()).find("_lostUIController"), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(broken.Enabled());
    EXPECT_TRUE(broken.UIStates()[0] == nullptr) << "no state was built";
    // The stopped controller must not react to the bus either: an event that normally opens the
    // in-game screen leaves it without a current state.
    game.Raise(LevelEvents::OnEnterStartProccessLevelEvent());
    EXPECT_EQ(broken.GetCurrentState(), nullptr);
}

TEST(ScreenFailures, AViewWithoutItsWidgetConnectsNothingAndTheRestGoOn) {
    GameWorld game({.seed = ReturningPlayer(0, 300)});
    game.Start();
    Engine::GameObject& menu = MenuScreen(game);
    auto* costView = menu.GetComponent<BuyCharacterCostView>();
    // Hide, break the view, show again: the view reports itself and switches off.
    game.Raise(LevelEvents::OnEnterStartProccessLevelEvent());
    // Broken while the menu is hidden, because the view looks for its widget when it is shown; the
    // next show is where the failure appears.
    costView->SetCostText(nullptr);
    // Emptied before the show, so the message found below was written by it and not during the
    // start.
    game.Log().Clear();
    game.Raise(LevelEvents::OnEnterMergeLevelEvent());
    EXPECT_FALSE(costView->Enabled());
    EXPECT_TRUE(game.Log().Contains("_costText is missing"));
    // The failure stays within one view: the money label still carries the seeded 300.
    EXPECT_EQ(TextOf(menu, "MoneyCounter"), "300") << "the other views still work";

    // A missing view: the screen controller switches off and binds nothing.
    auto* controller = menu.GetComponent<MenuUIController>();
    game.Raise(LevelEvents::OnEnterStartProccessLevelEvent());
    // Replaces the whole list with a single empty reference. The log names the bad entry by its
    // index, here 0.
    controller->SetViews({Engine::Ref<MenuUIView>()});
    game.Raise(LevelEvents::OnEnterMergeLevelEvent());
    // A missing view is treated more strictly than a broken one: the controller of the whole
    // screen switches off, not just one view.
    EXPECT_FALSE(controller->Enabled());
    EXPECT_TRUE(game.Log().Contains("_views[0] is missing"));
}

TEST(ScreenStates, WriteTheirLinesUnderTheUISwitch) {
    for (const bool on : {false, true}) {
        // The patch reaches into the nested logsSettings block and sets this one switch, once to
        // each value.
        GameWorld game({.patches = {{"GameConfig", {{"logsSettings", {{"isUILogsEnabled", on}}}}}},
                        .seed = ReturningPlayer()});
        game.Start();
        // Leaving the menu takes this event; without it the menu's exit line and the in-game entry
        // line could not appear.
        game.Raise(UIEvents::OnStartEvent());
        // The lines follow the path from the state before the menu, through the menu, to the
        // in-game screen. With the switch on every line must be in the log, and with it off none
        // may be.
        for (const char* line :
             {"UI - NoneState - OnEnter", "UI - NoneState - OnExit", "UI - MenuState - OnEnter",
              "UI - MenuState - OnExit", "UI - InGameState - OnEnter"})
            EXPECT_EQ(game.Log().Contains(line), on) << line;
    }
}

}  // namespace
