// The merge board driven through the bus: where stickmen stand, which purchases are accepted
// and reported, the tutorial's lock and its end, clearing, showing and hiding the board, and
// broken scene data.

#include <gtest/gtest.h>

#include "game/core/events/LevelEvents.h"
#include "game/core/events/PlayerEvents.h"
#include "game/core/events/TutorialEvents.h"
#include "tests/game/merge/board/Board.h"

using namespace Game;
using namespace Game::Events;
using Engine::TypeId;
using Engine::TypeOf;
using Testing::Board;
using Testing::BusLog;
using Testing::StandInBaby;
using Testing::StandInFat;
using Testing::StandInTeenager;

namespace {

std::string KindName(TypeId kind) {
    return kind.Name();
}

// Watches the events the board raises.
void WatchBoardEvents(BusLog& log) {
    // The lambda supplies the text after the event name, giving entries such as
    // "OnMergeStickmanAdded StandInFat". Events watched without one are logged by name alone.
    log.Watch<LevelEvents::OnMergeStickmanAdded>(
        [](const auto& r) { return KindName(r.GetStickmanType()); });
    log.Watch<LevelEvents::OnMergeStickmanAddedMerge>(
        [](const auto& r) { return KindName(r.GetStickmanType()); });
    log.Watch<LevelEvents::OnMergeSticlmanRemoved>(
        [](const auto& r) { return KindName(r.GetStickmanType()); });
    log.Watch<TutorialEvents::OnMergeStickmenBought>();
    log.Watch<TutorialEvents::OnMergeTutorialComplete>();
}

void Own(std::vector<MergeStickmanDataResult> inventory) {
    Raise(LevelEvents::OnMergeStickmanInit(std::move(inventory)));
}

void Buy(TypeId kind) {
    Raise(LevelEvents::OnMergeStickmanAdd(MergeStickmanDataResult(kind, 1)));
}

TEST(MergeBoard, TheInitialPlacementTakesTheLowestFreePlatesInOrder) {
    // busyBefore lists plates taken before the stickmen arrive; plates gives the expected plate
    // index of each stickman in creation order, -1 for none.
    struct Case {
        const char* name;
        std::vector<int> busyBefore;
        int owned;
        std::vector<int> plates;
    };
    const Case cases[] = {
        {"an empty board", {}, 3, {0, 1, 2}},
        {"plates 0 and 2 already taken", {0, 2}, 3, {1, 3, 4}},
        {"more stickmen than plates", {}, 7, {0, 1, 2, 3, 4, 5, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board board;
        // Marks the plate busy with no stickman on it, so placement must go by the busy state.
        for (int index : c.busyBefore)
            board.plates[index]->SetAsBusy();
        // One Fat and the rest Babies. Stickmen are created in inventory order, so the Fat comes
        // first and gets the lowest free plate.
        Own({{TypeOf<StandInFat>(), 1}, {TypeOf<StandInBaby>(), c.owned - 1}});

        EXPECT_EQ(board.PlateIndices(), c.plates);
        const auto& stickmen = board.stickmenView->stickmen;
        for (std::size_t i = 0; i < stickmen.size(); ++i) {
            // A stickman left without a plate stays where it was created, at the board's origin.
            const glm::vec3 expected = c.plates[i] < 0
                                           ? Board::origin
                                           : board.plates[c.plates[i]]->GetTransform().Position();
            EXPECT_EQ(stickmen[i]->GetTransform().Position(), expected) << "stickman " << i;
        }
        EXPECT_EQ(board.Model().GetMergeStickmenControllers(), stickmen);
        // The end of the placement is announced once, even when some stickmen found no plate.
        EXPECT_EQ(board.stickmenView->initedCount, 1);
    }
}

TEST(MergeBoard, PurchasesTakeTheHighestFreePlateUntilTheBoardIsFull) {
    Board board;
    BusLog log;
    WatchBoardEvents(log);
    Own({{TypeOf<StandInBaby>(), 3}});

    // Purchases fill the board from the other end: with plates 0 to 2 taken, the Fat gets 5 and
    // the Baby 4. The next one takes 3, the last free plate.
    Buy(TypeOf<StandInFat>());
    Buy(TypeOf<StandInBaby>());
    EXPECT_EQ(board.PlateIndices(), (std::vector<int>{0, 1, 2, 5, 4}));
    EXPECT_EQ(board.stickmenView->stickmen[3]->GetTransform().Position(),
              board.plates[5]->GetTransform().Position());
    Buy(TypeOf<StandInFat>());
    EXPECT_EQ(board.Occupancy(), "xxxxxx");

    // A full board creates nothing, so nothing is reported, stored or charged.
    Buy(TypeOf<StandInFat>());
    EXPECT_EQ(board.stickmenView->stickmen.size(), 6u);
    // The log was already watching when the three owned Babies were placed, so this also shows
    // that the initial placement is not reported as a purchase.
    EXPECT_EQ(log.raised, (std::vector<std::string>{"OnMergeStickmanAdded StandInFat",
                                                    "OnMergeStickmanAdded StandInBaby",
                                                    "OnMergeStickmanAdded StandInFat"}));
}

TEST(MergeBoard, AMergeResultStandsOnItsPlateWithTheMergeEffectThoughThePlateIsBusy) {
    Board board;
    BusLog log;
    WatchBoardEvents(log);
    Own({{TypeOf<StandInBaby>(), 2}});
    PlateController& target = *board.plates[0];
    // The case means nothing unless the target is already occupied, so the test stops here if it
    // is not.
    ASSERT_FALSE(target.IsItFree());

    board.Model().CallMergeStickmanEvent(TypeOf<StandInTeenager>(), target);

    // The view appends each stickman it creates, so the merge result is the last one.
    const auto& result = board.stickmenView->stickmen.back();
    EXPECT_EQ(result->GetMergeStickmanType(), TypeOf<StandInTeenager>());
    EXPECT_EQ(result->GetPlateUnit(), &target);
    EXPECT_EQ(result->GetTransform().Position(), target.GetTransform().Position());
    EXPECT_FALSE(target.IsItFree());
    // The merge effect must play on plate 0 and on no other.
    for (int i = 0; i < Board::plateCount; ++i)
        EXPECT_EQ(board.effects[i].merge->IsPlaying(), i == 0) << "plate " << i;
    EXPECT_EQ(log.raised, std::vector<std::string>{"OnMergeStickmanAddedMerge StandInTeenager"});
}

TEST(MergeBoard, AStickmanMovingToAnotherPlateFreesTheOneItLeaves) {
    Board board;
    Own({{TypeOf<StandInBaby>(), 1}});
    BaseMergeStickmanController& stickman = *board.stickmenView->stickmen[0];
    // Plate 0 gets a busy event before the move, so the check on its busy effect below is about a
    // plate being left, not one never touched.
    board.plates[0]->BusyEvent();

    stickman.SetPlateUnit(*board.plates[3]);
    EXPECT_EQ(stickman.GetPlateUnit(), board.plates[3]);
    EXPECT_EQ(board.Occupancy(), "oooxoo");
    EXPECT_FALSE(board.effects[0].busy->IsPlaying()) << "the plate left shows it is free";
    EXPECT_FALSE(board.effects[3].busy->IsPlaying()) << "taking a plate shows nothing";

    // Frees the plate while the stickman still refers to it. If setting the same plate were not
    // ignored, the plate would turn busy again.
    board.plates[3]->SetAsFree();
    stickman.SetPlateUnit(*board.plates[3]);
    EXPECT_TRUE(board.plates[3]->IsItFree()) << "setting the current plate again changes nothing";
}

TEST(MergeBoard, ModelCallbacksAreReportedOnTheBus) {
    struct Case {
        const char* name;
        std::function<void(PanelModel&, BaseMergeStickmanController&)> call;
        std::string raised;
    };
    const Case cases[] = {
        {"a purchase placed",
         [](PanelModel& m, BaseMergeStickmanController&) {
             m.CallStickmanAddedEvent(TypeOf<StandInFat>());
         },
         "OnMergeStickmanAdded StandInFat"},
        {"a merge result placed",
         [](PanelModel& m, BaseMergeStickmanController&) {
             m.CallStickmanAddedMergeEvent(TypeOf<StandInTeenager>());
         },
         "OnMergeStickmanAddedMerge StandInTeenager"},
        {"a stickman merged away, by its kind",
         [](PanelModel& m, BaseMergeStickmanController& s) { m.CallRemovedStickmanEvent(s); },
         "OnMergeSticlmanRemoved StandInBaby"},
        {"the tutorial's purchases done",
         [](PanelModel& m, BaseMergeStickmanController&) { m.CallMergeStickmenBoughtEvent(); },
         "OnMergeStickmenBought"},
        {"the tutorial over",
         [](PanelModel& m, BaseMergeStickmanController&) {
             m.OnMergeStickmenTutorialComplete.Invoke();
         },
         "OnMergeTutorialComplete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board board;
        // The stickman is placed before the log starts watching, so each case expects exactly one
        // entry, the one from its own call.
        Own({{TypeOf<StandInBaby>(), 1}});
        BusLog log;
        WatchBoardEvents(log);
        c.call(board.Model(), *board.stickmenView->stickmen[0]);
        EXPECT_EQ(log.raised, std::vector<std::string>{c.raised});
    }
}

TEST(MergeBoard, TheTutorialLocksThePlatesAndItsFirstMergeRebuildsOccupancy) {
    Board board;
    BusLog log;
    WatchBoardEvents(log);
    std::vector<BaseMergeStickmanController*> tutorialPlacements;
    // Takes the place of the tutorial: it records the stickmen handed over and gives them no
    // plate, which is why the plate is null below.
    const Engine::Connection placing = board.Model().OnMergeTutorialStickmanAdd.Add(
        Engine::Delegate<void(BaseMergeStickmanController&)>::FromLambda(
            [&](BaseMergeStickmanController& s) { tutorialPlacements.push_back(&s); }));
    Own({{TypeOf<StandInBaby>(), 3}});
    Raise(TutorialEvents::OnMergeTutorialStart());
    ASSERT_TRUE(board.Model().IsItMergeTutorial());

    // While the tutorial runs a purchase is placed by the tutorial, not on the highest plate.
    Buy(TypeOf<StandInFat>());
    ASSERT_EQ(tutorialPlacements.size(), 1u);
    EXPECT_EQ(tutorialPlacements[0]->GetPlateUnit(), nullptr);
    // The recorded stickman has no plate and is not needed further. Its list entry comes after the
    // three Babies, so their indices still hold.
    Engine::DestroyImmediate(tutorialPlacements[0]->GetGameObject());

    board.Model().CallMergeStickmenBoughtEvent();
    // Only three Babies stand on the board, yet all six plates count as busy: that is the lock. It
    // shows no busy effect, and purchases are turned away as on a full board.
    EXPECT_EQ(board.Occupancy(), "xxxxxx");
    for (const auto& plate : board.effects)
        EXPECT_FALSE(plate.busy->IsPlaying());
    Buy(TypeOf<StandInFat>());
    EXPECT_EQ(tutorialPlacements.size(), 1u) << "a purchase during the lock";

    // The Baby on plate 1 is merged away onto the one on plate 0; the one on plate 2 moved to 4.
    auto& stickmen = board.stickmenView->stickmen;
    // This move makes the real positions differ from those at the start of the lock, so the
    // rebuild cannot pass by restoring an old state.
    stickmen[2]->SetPlateUnit(*board.plates[4]);
    Engine::DestroyImmediate(stickmen[1]->GetGameObject());
    board.Model().CallMergeStickmanEvent(TypeOf<StandInTeenager>(), *board.plates[0]);

    // Occupancy now follows the stickmen that still exist: plate 0 has the merge result and plate
    // 4 the moved Baby. Plates 1 and 2 were left, and the others were only locked.
    EXPECT_EQ(board.Occupancy(), "xoooxo");
    EXPECT_FALSE(board.Model().IsItMergeTutorial());
    // The merge result is reported before the end of the tutorial. The purchase the tutorial took
    // over leaves no OnMergeStickmanAdded entry.
    EXPECT_EQ(log.raised, (std::vector<std::string>{"OnMergeStickmenBought",
                                                    "OnMergeStickmanAddedMerge StandInTeenager",
                                                    "OnMergeTutorialComplete"}));
    log.raised.clear();
    // Only the first merge ends the tutorial; a later one reports its result and nothing more.
    board.Model().CallMergeStickmanEvent(TypeOf<StandInTeenager>(), *board.plates[4]);
    EXPECT_EQ(log.raised, std::vector<std::string>{"OnMergeStickmanAddedMerge StandInTeenager"});
}

TEST(MergeBoard, EnteringThePhasesClearsTheBoardAndShowsOrHidesIt) {
    Board board;
    BusLog log;
    WatchBoardEvents(log);
    Own({{TypeOf<StandInBaby>(), 2}});
    Buy(TypeOf<StandInFat>());
    // All six plates get the event, including the three without a stickman, so clearing has to
    // reset every one.
    for (PlateController* plate : board.plates)
        plate->BusyEvent();

    Raise(LevelEvents::OnEnterStartProccessLevelEvent());
    EXPECT_FALSE(board.root->ActiveSelf());
    EXPECT_EQ(board.Occupancy(), "oooooo");
    EXPECT_TRUE(board.stickmenView->stickmen.empty());
    for (const auto& plate : board.effects) {
        EXPECT_FALSE(plate.busy->IsPlaying());
        EXPECT_EQ(plate.busy->ParticleCount(), 0);
    }
    // The hidden board's views hear nothing: a purchase finds free plates but nobody places it.
    Buy(TypeOf<StandInFat>());
    EXPECT_TRUE(board.stickmenView->stickmen.empty());

    // The controller has to hear this while its own object is inactive, or the board could never
    // be shown again.
    Raise(LevelEvents::OnEnterMergeLevelEvent());
    EXPECT_TRUE(board.root->ActiveSelf());
    Own({{TypeOf<StandInBaby>(), 1}});
    Buy(TypeOf<StandInFat>());
    // Placement starts afresh on the cleared board: the Baby takes the lowest plate and the Fat
    // the highest.
    EXPECT_EQ(board.PlateIndices(), (std::vector<int>{0, 5}));
    // One entry is from before hiding and one from after showing; the purchase made while hidden
    // is not reported.
    EXPECT_EQ(log.raised, (std::vector<std::string>{"OnMergeStickmanAdded StandInFat",
                                                    "OnMergeStickmanAdded StandInFat"}));
}

TEST(MergeBoard, DragEventsReachTheModelWithThePickedStickman) {
    Board board;
    Own({{TypeOf<StandInBaby>(), 1}});
    std::vector<std::string> heard;
    Engine::Connections listening;
    listening += board.Model().OnMatchingStart.Add(
        Engine::Delegate<void(BaseMergeStickmanController&)>::FromLambda(
            [&](BaseMergeStickmanController& s) { heard.push_back("start " + s.Name()); }));
    listening += board.Model().OnMatchingComplete.Add(
        Engine::Delegate<void()>::FromLambda([&] { heard.push_back("end"); }));

    Raise(PlayerEvents::OnMergingMatchingStart(board.stickmenView->stickmen[0]));
    // A start event with no stickman is dropped, so the model's listeners hear a single start.
    Raise(PlayerEvents::OnMergingMatchingStart(nullptr));
    Raise(PlayerEvents::OnMergingMatchingEnd());
    EXPECT_EQ(heard, (std::vector<std::string>{"start Stickman StandInBaby", "end"}));
}

// Listener counts belong to the event types, not to a board, so the test compares them with the
// count taken before its board exists.
std::size_t BoardListeners() {
    return EventHolder<LevelEvents::OnEnterMergeLevelEvent>::ListenerCount() +
           EventHolder<LevelEvents::OnEnterStartProccessLevelEvent>::ListenerCount() +
           EventHolder<LevelEvents::OnMergeStickmanInit>::ListenerCount() +
           EventHolder<LevelEvents::OnMergeStickmanAdd>::ListenerCount() +
           EventHolder<PlayerEvents::OnMergingMatchingStart>::ListenerCount() +
           EventHolder<PlayerEvents::OnMergingMatchingEnd>::ListenerCount() +
           EventHolder<TutorialEvents::OnMergeTutorialStart>::ListenerCount();
}

TEST(MergeBoard, TheControllerSubscribesOnceAndLeavesTheBusWhenDestroyed) {
    const std::size_t before = BoardListeners();
    {
        Board board;
        // One listener for each of the seven events summed above.
        EXPECT_EQ(BoardListeners(), before + 7);
        // Switching off and on enables the controller again. Subscribing anew each time would
        // raise the count past seven, and binding the views twice would log an error.
        board.root->SetActive(false);
        board.root->SetActive(true);
        EXPECT_EQ(BoardListeners(), before + 7);
        EXPECT_EQ(board.world.Log().Count(Engine::LogLevel::Error), 0u) << "views bound once";
    }
    // The board was destroyed at the end of the block, and its listeners must have gone with it.
    EXPECT_EQ(BoardListeners(), before);
}

TEST(MergeBoard, AMissingReferenceSwitchesItsComponentOffWithAnInvalidOperation) {
    struct Case {
        const char* name;
        // Destroys something the returned component refers to, never that component itself, so it
        // can still be inspected afterwards.
        std::function<Engine::Component&(Board&)> breakScene;  // returns the component to blame
        std::string message;
    };
    const Case cases[] = {
        {"a board view",
         [](Board& b) -> Engine::Component& {
             Engine::DestroyImmediate(*b.stickmenView);
             return *b.panel;
         },
         "PanelController on 'Board': _views[1] is missing"},
        {"a plate of the plates view",
         [](Board& b) -> Engine::Component& {
             Engine::DestroyImmediate(b.plates[3]->GetGameObject());
             return *b.platesView;
         },
         "PanelPlatesView on 'Plates': _plateUnits[3] is missing"},
        {"a plate view",
         [](Board& b) -> Engine::Component& {
             Engine::DestroyImmediate(*b.plates[2]->GetComponent<VFXPlateView>());
             return *b.plates[2];
         },
         "PlateController on 'Plate2': _views[0] is missing"},
        {"a plate effect",
         [](Board& b) -> Engine::Component& {
             Engine::DestroyImmediate(b.effects[4].pair->GetGameObject());
             return *b.plates[4]->GetComponent<VFXPlateView>();
         },
         "VFXPlateView on 'Plate4': _matchPassivePlate is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Component* blamed = nullptr;
        // The callback runs after the board is wired but before it is activated, so the broken
        // reference is first met in OnEnable.
        Board board([&](Board& b) { blamed = &c.breakScene(b); });
        EXPECT_FALSE(blamed->Enabled());
        EXPECT_TRUE(board.world.Log().Contains(c.message)) << c.message;
        // During activation the engine catches the exception and logs it, so the Board constructor
        // still completes.
        EXPECT_TRUE(board.world.Log().Contains("exception in OnEnable"));
    }

    // Called directly, the error reaches the caller.
    Board board([](Board& b) { b.panel->SetViews({Engine::Ref<PanelView>()}); });
    // No engine stands between this call and the test, so the exception arrives here. The
    // controller is already off from the failed activation and stays off.
    EXPECT_THROW(board.panel->OnEnable(), Engine::InvalidOperationError);
    EXPECT_FALSE(board.panel->Enabled());
}

}  // namespace
