// The merge phase on the whole composed game: the board, its stickmen and the finger.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/events/Events.h"
#include "game/core/storage/StorageManager.h"
#include "game/merge/BaseMergeStickmanController.h"
#include "game/merge/MergeStickmanKinds.h"
#include "game/merge/MergeStickmanStorage.h"
#include "game/merge/PowerBadge.h"
#include "game/merge/board/MergeRewardView.h"
#include "game/merge/board/PanelPlatesView.h"
#include "game/merge/board/PlateController.h"
#include "game/merge/board/VFXPlateView.h"
#include "game/throwing/PlayerStatesController.h"
#include "tests/support/GameWorld.h"

using namespace Game;
using namespace Game::Events;
using Engine::TypeOf;
using Testing::GameWorld;
using Testing::StoreEntries;

namespace {

// Seeds a save that is past its first launch, so Start() opens on the merge board and not in the
// throw phase. The counts are store keys with amounts, such as {"BabyStickmanKey", 2}, and go in
// after the fixed entries; a kind left out gets no entry.
StoreEntries Owning(std::vector<std::pair<std::string, int>> counts, bool tutorialDone = true,
                    int money = 0) {
    // The stored tutorial flag means done: 1 once it is completed, 0 while it is still to be
    // played. Inventory().IsMergeTutorial() reads the other way round and is true while the
    // tutorial runs.
    StoreEntries seed{{"IsItFirstLaunch", 1},     {"IsItFirstInition", 1},
                      {"HighScoreLevelIndex", 1}, {"LevelLoopIndexKey", 1},
                      {"MoneyCountKey", money},   {"IsMergeTutorial", tutorialDone ? 1 : 0}};
    for (auto& c : counts)
        seed.push_back(c);
    return seed;
}

// The position in this list is the plate number used throughout these tests. The board must exist,
// so call it after Start(); the pointers are borrowed from the game and are of no use once it is
// gone.
std::vector<PlateController*> Plates(GameWorld& game) {
    std::vector<PlateController*> plates;
    for (const auto& ref : game.GetEngine().FindObjectOfType<PanelPlatesView>()->PlateUnits())
        plates.push_back(ref.Get());
    return plates;
}

// The kind standing on each plate ("" for none), in plate order.
std::vector<std::string> Kinds(GameWorld& game) {
    // Occupancy is read from the stickmen's side, by comparing the plate each one points to, and
    // not from the plates' own IsItFree(). That lets a test check the two against each other.
    const auto plates = Plates(game);
    std::vector<std::string> kinds(plates.size());
    for (auto* stickman : game.GetEngine().FindObjectsOfType<BaseMergeStickmanController>())
        for (std::size_t i = 0; i < plates.size(); ++i)
            if (stickman->GetPlateUnit() == plates[i])
                kinds[i] = stickman->GetMergeStickmanType().Name();
    // The ending is cut by length alone: 17 letters less 13 leaves the 4 of "Baby". A free plate's
    // empty string is shorter than the suffix and stays as it is.
    const std::string suffix = "MergeStickman";  // "BabyMergeStickman" is a "Baby"
    for (auto& k : kinds)
        if (k.size() > suffix.size())
            k = k.substr(0, k.size() - suffix.size());
    return kinds;
}

// Looks up a named child of the plate, here "Pair" or "Merge", and dereferences it unchecked, so
// the name must exist on the plate and carry a ParticleEffect.
Engine::ParticleEffect& Effect(const PlateController& plate, const char* name) {
    return *plate.GetTransform().Find(name)->GetGameObject().GetComponent<Engine::ParticleEffect>();
}

// The finger's script, to add actions to after the game has started.
Engine::ScriptedInputSource& Finger() {
    // The cast is to a reference, so a game running on another kind of input source throws
    // std::bad_cast here instead of going on with a null pointer.
    return dynamic_cast<Engine::ScriptedInputSource&>(Engine::Input::Current().Source());
}

// Drags from one plate to a screen point, starting next frame; returns the frame after the drop
// has settled.
std::int64_t Drag(GameWorld& game, glm::vec2 from, glm::vec2 to) {
    // Script frames are absolute, so the drag is placed relative to the current count. From frame
    // 100 the finger goes down at 101, starts a 30-frame move at 103, rests on the target and
    // lifts at 141; the 120 steps leave about 80 frames for the drop to settle. Drags can follow
    // one another because each starts after the last has played out.
    const std::int64_t start = game.GetEngine().GetTime().FrameCount() + 1;
    Finger().Down(start, from).Move(start + 2, to, 30).Up(start + 40);
    game.World().StepFrames(120);
    return game.GetEngine().GetTime().FrameCount();
}

// Where a finger presses to take what stands on a plate: a little above the plate.
glm::vec2 OnScreen(const PlateController& plate) {
    const glm::vec3 body = plate.GetTransform().Position() + glm::vec3(0.0f, 0.3f, 0.0f);
    // The conversion to vec2 drops the depth. Screen y grows upwards, which the comparisons of
    // heights in these tests rely on.
    return glm::vec2(Engine::Camera::Main()->WorldToScreenPoint(body));
}

TEST(MergeBoard, TheInitialPlacementPutsTheBabiesLastAndMarksPairs) {
    GameWorld game(
        {.seed = Owning({{"BabyStickmanKey", 2}, {"FatStickmanKey", 1}, {"GirlStickmanKey", 1}})});
    game.Start();
    // The Babies come first in the seed but stand behind the Fat and the Girl, so the order on the
    // board does not follow the order of the entries.
    EXPECT_EQ(Kinds(game), (std::vector<std::string>{"Fat", "Girl", "Baby", "Baby", "", ""}));
    const auto plates = Plates(game);
    for (std::size_t i = 0; i < plates.size(); ++i) {
        SCOPED_TRACE(i);
        // Four stickmen fill plates 0 to 3 without a gap, which leaves 4 and 5 free.
        EXPECT_EQ(plates[i]->IsItFree(), i >= 4);
        // The two Babies show that they can merge.
        EXPECT_EQ(Effect(*plates[i], "Pair").IsPlaying(), i == 2 || i == 3);
    }
}

TEST(MergeBoard, PurchasesLandOnTheHighestFreePlateUntilTheBoardIsFull) {
    // The money is far more than the purchases need, so the refusal at the end comes from the full
    // board and not from an empty purse.
    GameWorld game({.seed = Owning({{"BabyStickmanKey", 2}}, true, 100000)});
    game.Start();
    // Watched only after Start(), so that nothing from the initial placement can enter the count.
    game.Watch<LevelEvents::OnMergeStickmanAdded>();
    const std::vector<std::vector<std::string>> expected{
        {"Baby", "Baby", "", "", "", "Baby"},
        {"Baby", "Baby", "", "", "Baby", "Baby"},
        {"Baby", "Baby", "", "Baby", "Baby", "Baby"},
        {"Baby", "Baby", "Baby", "Baby", "Baby", "Baby"},
        {"Baby", "Baby", "Baby", "Baby", "Baby", "Baby"},  // full: refused
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // Read before the purchase, as the refused one must leave exactly this amount.
        const int money = game.Storage().CurrentMoneyCount();
        game.Raise(UIEvents::OnBuyStickmanEvent());
        game.World().StepFrames(1);
        EXPECT_EQ(Kinds(game), expected[i]);
        // The count follows the purchases up to the fourth and stays there: 1, 2, 3, 4, 4. The
        // refused fifth raises no event.
        EXPECT_EQ(game.CountRaised("OnMergeStickmanAdded"),
                  static_cast<int>(std::min<std::size_t>(i + 1, 4)));
        if (i == 4) {
            EXPECT_EQ(game.Storage().CurrentMoneyCount(), money) << "nothing charged";
        }
    }
    // Two seeded Babies and four bought ones; the fifth purchase is not in the inventory either.
    EXPECT_EQ(game.Inventory().BabyStickmanCount(), 6);
}

TEST(MergeBoard, TheTutorialFromItsStartToItsCompletion) {
    GameWorld game({.seed = Owning({{"BabyStickmanKey", 1}}, false, 1000)});
    // Both watches are set before Start(), so an event raised too early, while the game starts,
    // would show up in the lists below.
    game.Watch<TutorialEvents::OnMergeStickmenBought>();
    game.Watch<TutorialEvents::OnMergeTutorialComplete>();
    game.Start();
    // The owned Baby moved to the tutorial's plate.
    EXPECT_EQ(Kinds(game), (std::vector<std::string>{"", "", "", "", "Baby", ""}));
    // The player cannot pick anything up yet; the state changes to waiting for a pick-up once both
    // Babies are bought.
    EXPECT_EQ(game.PlayerState(), TypeOf<NonePlayerState>());
    for (int i = 0; i < 2; ++i) {
        game.Raise(UIEvents::OnBuyStickmanEvent());
        game.World().StepFrames(1);
    }
    // The highest free plate is taken here too: first 5, then 3, because the owned Baby already
    // stands on 4.
    EXPECT_EQ(Kinds(game), (std::vector<std::string>{"", "", "", "Baby", "Baby", "Baby"}));
    EXPECT_EQ(game.Raised(), std::vector<std::string>{"OnMergeStickmenBought"});
    EXPECT_EQ(game.PlayerState(), TypeOf<AwaitPickUpPlayerState>());
    // Plates 0 to 2 are still free at this point, so it is the tutorial that refuses this purchase
    // and not a lack of room.
    game.Raise(UIEvents::OnBuyStickmanEvent());
    game.World().StepFrames(1);
    EXPECT_EQ(game.Inventory().MergeStickmanBoughtCount(), 2) << "the locked board refuses a third";
    EXPECT_TRUE(game.Inventory().IsMergeTutorial());

    // The merge the hint asks for ends the tutorial.
    const auto plates = Plates(game);
    Drag(game, OnScreen(*plates[3]), OnScreen(*plates[4]));
    // The result stands on the plate the Baby was dropped on; plate 3, where the drag began, is
    // left free.
    EXPECT_EQ(Kinds(game), (std::vector<std::string>{"", "", "", "", "Teenager", "Baby"}));
    EXPECT_EQ(game.Raised(),
              (std::vector<std::string>{"OnMergeStickmenBought", "OnMergeTutorialComplete"}));
    EXPECT_FALSE(game.Inventory().IsMergeTutorial());
    // The inventory's flag has turned false while the stored one has turned to 1, so a later start
    // finds the tutorial done.
    EXPECT_EQ(game.Store().GetInt("IsMergeTutorial"), 1);
    for (std::size_t i = 0; i < plates.size(); ++i)
        EXPECT_EQ(plates[i]->IsItFree(), i != 4 && i != 5) << i;
}

TEST(MergeBoard, TheFingerMergesMovesAndDropsOverNothing) {
    GameWorld game({.seed = Owning({{"BabyStickmanKey", 3}, {"FatStickmanKey", 1}})});
    // The formatter's text is recorded after the event's name, so the lists below check the kind
    // as well as the order.
    game.Watch<LevelEvents::OnMergeStickmanAddedMerge>(
        [](const auto& r) { return r.GetStickmanType().Name(); });
    game.Watch<LevelEvents::OnMergeSticlmanRemoved>(
        [](const auto& r) { return r.GetStickmanType().Name(); });
    game.Watch<PlayerEvents::OnMergingMatchingStart>();
    game.Watch<PlayerEvents::OnMergingMatchingEnd>();
    game.Start();
    ASSERT_EQ(Kinds(game), (std::vector<std::string>{"Fat", "Baby", "Baby", "Baby", "", ""}));
    const auto plates = Plates(game);

    Drag(game, OnScreen(*plates[1]), OnScreen(*plates[2]));
    // The new kind is announced before the two Babies are removed, the carried one and the one it
    // was dropped on, and the end of the matching comes last. Listeners therefore see the Teenager
    // added while the removals are still to come.
    EXPECT_EQ(game.Raised(),
              (std::vector<std::string>{
                  "OnMergingMatchingStart", "OnMergeStickmanAddedMerge TeenagerMergeStickman",
                  "OnMergeSticlmanRemoved BabyMergeStickman",
                  "OnMergeSticlmanRemoved BabyMergeStickman", "OnMergingMatchingEnd"}));
    EXPECT_EQ(Kinds(game), (std::vector<std::string>{"Fat", "", "Teenager", "Baby", "", ""}));
    EXPECT_TRUE(Effect(*plates[2], "Merge").IsPlaying());

    // A drop on a free plate is a plain move: plate 3 is released and plate 4 taken.
    Drag(game, OnScreen(*plates[3]), OnScreen(*plates[4]));
    EXPECT_EQ(Kinds(game), (std::vector<std::string>{"Fat", "", "Teenager", "", "Baby", ""}));

    // In front of the board, over no plate: back to where it was picked up.
    const glm::vec2 nothing = OnScreen(*plates[0]) + (OnScreen(*plates[0]) - OnScreen(*plates[3]));
    // The target is plate 3's screen point mirrored through plate 0, which puts it as far before
    // plate 0 as plate 3 lies behind it.
    Drag(game, OnScreen(*plates[0]), nothing);
    EXPECT_EQ(Kinds(game), (std::vector<std::string>{"Fat", "", "Teenager", "", "Baby", ""}));

    // Across the free plate 5 and off the board's right side: it stays with the plate it passed.
    const glm::vec2 beyond =
        OnScreen(*plates[5]) + (OnScreen(*plates[5]) - OnScreen(*plates[4])) * 0.8f;
    // The drop point lies 0.8 of a plate's spacing past plate 5, so the finger crosses that plate
    // before leaving the board. A free plate is claimed in passing, which is why the Baby does not
    // return to plate 4.
    Drag(game, OnScreen(*plates[4]), beyond);
    EXPECT_EQ(Kinds(game), (std::vector<std::string>{"Fat", "", "Teenager", "", "", "Baby"}));
    // Brings the Baby back to plate 4, as it stood before the last drag.
    Drag(game, OnScreen(*plates[5]), OnScreen(*plates[4]));
    EXPECT_EQ(Kinds(game), (std::vector<std::string>{"Fat", "", "Teenager", "", "Baby", ""}));

    // A Teenager onto the Fat does not match: it snaps back to its plate, which is the free
    // plate 1 it claimed on the way.
    Drag(game, OnScreen(*plates[2]), OnScreen(*plates[0]));
    EXPECT_EQ(Kinds(game), (std::vector<std::string>{"Fat", "Teenager", "", "", "Baby", ""}));
    // Each plate's own flag must agree with where the stickmen say they stand; a plate left
    // claimed after all these drags would show here.
    for (std::size_t i = 0; i < plates.size(); ++i)
        EXPECT_EQ(plates[i]->IsItFree(), Kinds(game)[i].empty()) << i;
    // Of the three seeded Babies two went into the Teenager, so one of each is left. The moves and
    // the failed match change no count.
    EXPECT_EQ(game.Inventory().BabyStickmanCount(), 1);
    EXPECT_EQ(game.Inventory().TeenagerStickmanCount(), 1);
    EXPECT_EQ(game.PlayerState(), TypeOf<AwaitPickUpPlayerState>());
}

TEST(MergeBoard, AMergeBurstsInTheNewKindsColourAndFloatsItsNameUpFromAboveItsBadge) {
    GameWorld game({.seed = Owning({{"BabyStickmanKey", 2}})});
    game.Start();
    const auto plates = Plates(game);
    auto* reward = game.GetEngine().FindObjectOfType<MergeRewardView>();
    ASSERT_NE(reward, nullptr);
    EXPECT_FALSE(reward->GetLabel()->IsShowing());
    // The two Babies stand on the first two plates; one onto the other makes a Teenager.
    ASSERT_EQ(Kinds(game), (std::vector<std::string>{"Baby", "Baby", "", "", "", ""}));
    // The same gesture as Drag, but stepped for only 45 frames. The finger lifts at the 41st, so
    // the burst and the name are looked at within a few frames of the merge, before the name has
    // floated away.
    const std::int64_t start = game.GetEngine().GetTime().FrameCount() + 1;
    Finger()
        .Down(start, OnScreen(*plates[0]))
        .Move(start + 2, OnScreen(*plates[1]), 30)
        .Up(start + 40);
    game.World().StepFrames(45);
    ASSERT_EQ(Kinds(game)[1], "Teenager");

    const glm::vec4 teenager =
        MergeRewardView::KindColor(game.GetEngine(), TypeOf<TeenagerMergeStickman>());
    // Plain white is ruled out first, so that the comparison with the burst below proves a real
    // tint.
    EXPECT_NE(teenager, glm::vec4(1.0f));
    Engine::ParticleEffect& burst = Effect(*plates[1], "Merge");
    EXPECT_TRUE(burst.IsPlaying());
    EXPECT_EQ(burst.Color(), teenager) << "the burst is the new kind's colour";
    EXPECT_EQ(reward->GetLabel()->ShownText(), "Teenager");
    // Above the plate on the screen, within a plate's width of it.
    const auto* rect = reward->GetLabel()->GetComponent<Engine::RectTransform>();
    const glm::vec2 name = rect->ScreenRect().Center();
    EXPECT_NEAR(name.x, OnScreen(*plates[1]).x, 80.0f);
    EXPECT_GT(name.y, OnScreen(*plates[1]).y);
    // Clear of the new stickman's power badge, the only stickman left on the board: the whole
    // line is above it.
    const auto badges = game.GetEngine().FindObjectsOfType<PowerBadge>();
    ASSERT_EQ(badges.size(), 1u);
    const glm::vec3 badgeOnScreen =
        Engine::Camera::Main()->WorldToScreenPoint(badges[0]->GetTransform().Position());
    // min.y is the lower edge of the text's rectangle, so the whole line is clear of the badge's
    // position and not just its centre.
    EXPECT_GT(rect->ScreenRect().min.y, badgeOnScreen.y) << "the name starts above the badge";
    game.World().StepFrames(90);
    EXPECT_FALSE(reward->GetLabel()->IsShowing()) << "it floats away";
}

TEST(MergeBoard, APressOnAButtonNeverReachesTheBoard) {
    GameWorld game({.seed = Owning({{"BabyStickmanKey", 2}})});
    game.Watch<PlayerEvents::OnMergingMatchingStart>();
    game.Start();
    const auto plates = Plates(game);
    // A button lying over the Baby on plate 1 (at 720x1280 a reference pixel is a screen pixel).
    auto& canvas = game.GetEngine().CreateGameObject("Canvas").AddComponent<Engine::Canvas>();
    auto& object = game.GetEngine().CreateGameObject("Button", &canvas.GetTransform());
    auto& rect = object.AddComponent<Engine::RectTransform>();
    // Both anchors sit in the canvas's lower left corner, so the anchored position can take the
    // plate's screen point as it is.
    rect.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rect.SetAnchoredPosition(OnScreen(*plates[1]));
    rect.SetSizeDelta({160.0f, 160.0f});
    auto& button = object.AddComponent<Engine::Button>();
    int clicks = 0;
    // The handler counts into a local by reference; the local is declared before the connection
    // and so outlives it.
    auto click = Engine::Delegate<void()>::FromLambda([&] { ++clicks; });
    const Engine::Connection clicking = button.OnClick().Add(click);

    // The finger moves only 5 pixels, well within the 160-pixel button, so press and release both
    // fall on it and make one click.
    Drag(game, OnScreen(*plates[1]), OnScreen(*plates[1]) + glm::vec2(5.0f, 0.0f));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(game.Raised().empty()) << "nothing was picked up";
    EXPECT_EQ(Kinds(game), (std::vector<std::string>{"Baby", "Baby", "", "", "", ""}));

    // Elsewhere the finger works as before.
    Drag(game, OnScreen(*plates[0]), OnScreen(*plates[3]));
    // The one start in the whole record belongs to the drag from plate 0, and that drag has not
    // clicked the button again.
    EXPECT_EQ(game.CountRaised("OnMergingMatchingStart"), 1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
