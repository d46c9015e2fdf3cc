// What the screens give back for each moment of play: the destruction bar's win line, the end
// screens' look back at the level (the bar, the reward counted into the balance, the confetti),
// a purchase refused on a full board, the tutorial's first hint and the level label of a skip.

#include <gtest/gtest.h>

#include "game/core/events/Events.h"
#include "game/core/storage/StorageManager.h"
#include "game/screens/Confetti.h"
#include "game/screens/CountingLabel.h"
#include "game/screens/EndScreenViews.h"
#include "game/screens/GoalBar.h"
#include "game/screens/Toast.h"
#include "game/screens/WidgetShake.h"
#include "game/structure/BuildUnit.h"
#include "tests/game/screens/Screens.h"

using namespace Game;
using namespace Game::Events;
using Testing::GameWorld;
using Testing::ReturningPlayer;
using Testing::Shown;
using Testing::TextOf;
using Testing::Widget;

namespace {

// The configured win line of the shipped game.
constexpr float kGoal = 80.0f;

// Neither the widget nor its GoalBar is checked for null, so `name` must be an object of this
// screen that carries the bar.
GoalBar& BarOf(Engine::GameObject& screen, const char* name) {
    return *Testing::FindDeep(screen, name)->GetComponent<GoalBar>();
}

// The throw phase with `percent` of the level's target figures knocked down.
void PlayTo(GameWorld& game, int percent) {
    // The level has to be in its throw phase before the count is raised.
    game.Raise(UIEvents::OnStartEvent());
    int figures = 0;
    for (const BuildUnit* unit : game.GetEngine().FindObjectsOfType<BuildUnit>())
        figures += static_cast<int>(unit->GetBuildingStickmen().size());
    // An ASSERT returns from this helper only, which is also why the helper returns void.
    ASSERT_EQ(figures % 10, 0) << "whole tens of percent need a figure count divisible by ten";
    // The event takes a number of figures, not a percentage. Multiplying first keeps the integer
    // division exact for whole tens: 30 figures at 50 percent give 1500 / 100 = 15, whereas 50 /
    // 100 alone would be 0.
    game.Raise(OtherEvents::OnActivatedRagdollCount(figures * percent / 100));
}

TEST(GoalBar, TheInGameBarShowsTheWinLineAndThePercentAndPopsAsTheLineIsPassed) {
    GameWorld game({.seed = ReturningPlayer(1)});
    game.Start();
    game.Raise(UIEvents::OnStartEvent());
    Engine::GameObject& screen = InGameScreen(game);
    GoalBar& bar = BarOf(screen, "ProgressBar");
    auto& marker = Widget<Engine::RectTransform>(screen, "GoalMarker");
    auto& fill = Widget<Engine::Image>(screen, "ProgressFill");
    // A copy of the colour before any progress, against which the loop tells whether the fill has
    // turned.
    const glm::vec4 unreached = fill.Color();
    // Both anchors sit at the same fraction, 80 / 100 = 0.8, which pins the marker to the win line
    // however wide the bar is.
    EXPECT_FLOAT_EQ(marker.AnchorMin().x, kGoal / 100.0f);
    EXPECT_FLOAT_EQ(marker.AnchorMax().x, kGoal / 100.0f);
    EXPECT_EQ(TextOf(screen, "GoalCaption"), "80%");
    EXPECT_EQ(TextOf(screen, "DestructionValue"), "0%");

    struct Case {
        float percent;
        const char* shown;
        bool passed;
    };
    // The values only rise, as destruction does in play. 79 and 80 stand on either side of the
    // line and show that reaching it exactly already counts as passed.
    for (const Case c : {Case{42.0f, "42%", false}, Case{79.0f, "79%", false},
                         Case{80.0f, "80%", true}, Case{96.0f, "96%", true}}) {
        SCOPED_TRACE(c.percent);
        game.Raise(LevelEvents::OnDestuctionProgressUpdate(c.percent));
        EXPECT_EQ(TextOf(screen, "DestructionValue"), c.shown);
        EXPECT_EQ(bar.IsPassed(), c.passed);
        EXPECT_EQ(fill.Color() != unreached, c.passed) << "the fill turns at the line";
    }
    // No frame has run since the events were raised, so the pop started at 80 is still under way
    // here.
    EXPECT_TRUE(bar.IsPopping()) << "the pass at 80 pops the bar; 96 does not start another";
    game.World().StepFrames(5);
    EXPECT_GT(bar.GetComponent<Engine::RectTransform>()->Scale(), 1.0f);
    // The full duration comes on top of the five frames already run, so the pop is certainly over
    // and the scale must be back at exactly 1.
    game.World().StepSeconds(GoalBar::PopDuration);
    EXPECT_FALSE(bar.IsPopping());
    EXPECT_FLOAT_EQ(bar.GetComponent<Engine::RectTransform>()->Scale(), 1.0f);
}

TEST(EndScreens, LookBackAtTheLevelAndCountTheRewardIntoTheBalance) {
    struct Case {
        const char* name;
        int percent;
        const char* screen;
    };
    // 90 lies above the win line of 80 and 50 below it. The last field is the letter that Shown()
    // gives for the end screen.
    const Case cases[] = {{"won", 90, "W"}, {"lost", 50, "L"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Level 1's structure has a hundred figures.
        GameWorld game({.seed = ReturningPlayer(0, 500)});
        game.Start();
        PlayTo(game, c.percent);
        const bool won = std::string(c.screen) == "W";
        // The win needs nothing beyond the progress. The loss also needs the player to run out of
        // stickmen, and some time after that before the level is given up.
        if (!won) {
            game.Raise(PlayerEvents::OnEmptyStickmanContainer());
            game.World().StepSeconds(3.0f);
        }
        // Long enough for the end screen to be up, yet short enough that the reward has not begun
        // to count: the label must still read 500 below.
        game.World().StepSeconds(1.05f);
        ASSERT_EQ(Shown(game), c.screen);
        Engine::GameObject& screen = won ? WinScreen(game) : LostScreen(game);
        GoalBar& bar = BarOf(screen, "DestructionBar");
        // The reward is in the storage before the screen has counted it in, so this is the final
        // balance the label has to reach. It must exceed 500 after a loss too.
        const int after = game.Storage().CurrentMoneyCount();
        ASSERT_GT(after, 500);
        EXPECT_EQ(TextOf(screen, "MoneyCounter"), "500")
            << "the balance before the reward comes first";

        // Remembers a pop seen in any frame. A single check after the loop could miss it, as the
        // pop is over long before the 150 frames, 2.5 s, have run.
        bool popped = false;
        for (int frame = 0; frame < 150; ++frame) {
            game.World().StepFrames(1);
            popped = popped || bar.IsPopping();
        }
        EXPECT_FLOAT_EQ(bar.Value(), static_cast<float>(c.percent))
            << "the level's own destruction";
        EXPECT_EQ(TextOf(screen, "DestructionValue"), std::to_string(c.percent) + "%");
        EXPECT_EQ(popped, won) << "only a bar that passes the line pops";
        EXPECT_EQ(TextOf(screen, "MoneyCounter"), std::to_string(after))
            << "the reward has been counted in";
        // The reward is worked out from the balance and not written down here: a final balance of
        // 620 would have to show as "+120".
        EXPECT_EQ(TextOf(screen, "RewardCounter"), "+" + std::to_string(after - 500));
    }
}

TEST(EndScreens, TheWinScreenThrowsConfettiThatFallsAway) {
    GameWorld game({.seed = ReturningPlayer(0, 500)});
    game.Start();
    PlayTo(game, 100);
    game.World().StepSeconds(1.05f);
    ASSERT_EQ(Shown(game), "W");
    auto& confetti = *Testing::FindDeep(WinScreen(game), "Confetti")->GetComponent<Confetti>();
    game.World().StepSeconds(0.5f);
    EXPECT_GT(confetti.PiecesInFlight(), 40);
    // The whole 720 by 1280 screen, with its origin in a corner.
    const Engine::UiRect screen = {glm::vec2(0.0f), glm::vec2(720.0f, 1280.0f)};
    int inside = 0;
    // A piece counts by its centre, so one that is cut by the edge may still be inside. Asking for
    // 30 when more than 40 are in flight leaves room for some that have strayed.
    for (auto* piece : confetti.GetGameObject().GetComponentsInChildren<Engine::Image>())
        inside += screen.Contains(piece->ScreenRect().Center()) ? 1 : 0;
    EXPECT_GT(inside, 30) << "the pieces fly over the screen, not off it";
    // A whole lifetime on top of the half second already gone, so the burst has had more than its
    // full time.
    game.World().StepSeconds(Confetti::Lifetime);
    EXPECT_EQ(confetti.PiecesInFlight(), 0);
    EXPECT_FALSE(confetti.IsPlaying());
}

// Six stickmen of six kinds: no free plate, nothing to merge.
Testing::StoreEntries FullBoard(int money) {
    // One of each kind, as two of the same kind could be merged and would free a plate. The
    // entries are added after those of ReturningPlayer.
    Testing::StoreEntries seed = ReturningPlayer(1, money);
    seed.push_back({"BabyStickmanKey", 1});
    for (const char* key : {"FatStickmanKey", "GirlStickmanKey", "ManStickmanKey",
                            "MuscularStickmanKey", "TeenagerStickmanKey"})
        seed.push_back({key, 1});
    return seed;
}

TEST(MenuScreen, BuyOnAFullBoardShakesTheButtonAndSaysTheBoardIsFull) {
    GameWorld game({.seed = FullBoard(500)});
    game.Start();
    Engine::GameObject& menu = MenuScreen(game);
    auto& notice = *Testing::FindDeep(menu, "BoardFull")->GetComponent<Toast>();
    auto& shake = *Testing::FindDeep(menu, "BuyButtonFrame")->GetComponent<WidgetShake>();
    const auto& gradient = Widget<Engine::Gradient>(menu, "BuyButton");
    // The look and the resting position are copied before the tap, as the checks after it compare
    // against them exactly.
    const glm::vec4 look = gradient.FirstColor();
    const glm::vec2 rest = shake.GetComponent<Engine::RectTransform>()->AnchoredPosition();
    EXPECT_FALSE(notice.IsShown());

    Testing::Tap(game, Widget<Engine::Button>(menu, "BuyButton"));
    EXPECT_TRUE(notice.IsShown());
    EXPECT_EQ(TextOf(notice.GetGameObject(), "Text"), "Board full");
    EXPECT_TRUE(shake.IsShaking());
    EXPECT_EQ(game.Storage().CurrentMoneyCount(), 500) << "nothing was bought";
    EXPECT_EQ(gradient.FirstColor(), look) << "the button's look still follows the money";

    // The notice lives through three phases, in, stay and out; the extra 0.1 s keeps the check off
    // the very last frame.
    game.World().StepSeconds(Toast::PopIn + Toast::Stay + Toast::PopOut + 0.1f);
    EXPECT_FALSE(notice.IsShown());
    EXPECT_FALSE(shake.IsShaking());
    // The shake must put the frame back exactly where it was, or repeated refusals would make the
    // button drift.
    EXPECT_EQ(shake.GetComponent<Engine::RectTransform>()->AnchoredPosition(), rest);
}

TEST(MenuScreen, TheTutorialFirstSaysToTapBuyThenToMerge) {
    // A player past the first launch but not yet through the merge tutorial, with one stickman on
    // the board and money in hand.
    GameWorld game({.seed = {{"IsItFirstLaunch", 1},
                             {"IsItFirstInition", 1},
                             {"IsMergeTutorial", 0},
                             {"BabyStickmanKey", 1},
                             {"MoneyCountKey", 500}}});
    game.Start();
    Engine::GameObject& menu = MenuScreen(game);
    Engine::GameObject& buyHint = *Testing::FindDeep(menu, "BuyHint");
    Engine::GameObject& mergeHint = *Testing::FindDeep(menu, "MergeHint");
    EXPECT_TRUE(buyHint.ActiveSelf());
    EXPECT_EQ(TextOf(buyHint, "Text"), "Tap BUY to get a stickman");
    EXPECT_FALSE(mergeHint.ActiveSelf());

    // Two purchases move the tutorial on from buying to merging, so the hints must change places.
    for (int i = 0; i < 2; ++i)
        Testing::Tap(game, Widget<Engine::Button>(menu, "BuyButton"));
    EXPECT_FALSE(buyHint.ActiveSelf());
    EXPECT_TRUE(mergeHint.ActiveSelf());
    // The tutorial holds the free plates: a third tap buys nothing and claims no full board.
    Testing::Tap(game, Widget<Engine::Button>(menu, "BuyButton"));
    EXPECT_FALSE(Testing::FindDeep(menu, "BoardFull")->ActiveSelf());
}

TEST(MenuScreen, TheLevelLabelFollowsLevelsSkippedWithTheCheatButtons) {
    // The cheat buttons are switched on by the patch, since the test goes through the levels with
    // them.
    GameWorld game({.patches = {{"CheatConfig", {{"isCheatsActiveAndEnabled", true}}}},
                    .seed = ReturningPlayer(1)});
    game.Start();
    Engine::GameObject& menu = MenuScreen(game);
    // The stored index counts from 0 and the label from 1, so index 1 reads "level 2". After the
    // tenth tap below the index is 11 and the label "level 12".
    EXPECT_EQ(TextOf(menu, "LevelCounter"), "level 2");
    for (int tap = 1; tap <= 10; ++tap) {
        Testing::Tap(game, Widget<Engine::Button>(menu, "NextButton"));
        EXPECT_EQ(game.Storage().CurrentLevelIndex(), 1 + tap);
        EXPECT_EQ(TextOf(menu, "LevelCounter"), "level " + std::to_string(2 + tap));
    }
    Testing::Tap(game, Widget<Engine::Button>(menu, "PreviousButton"));
    // The expected text comes from the stored index, so this checks that label and storage agree,
    // not which level the button leads to.
    EXPECT_EQ(TextOf(menu, "LevelCounter"),
              "level " + std::to_string(game.Storage().CurrentLevelIndex() + 1));
}

}  // namespace
