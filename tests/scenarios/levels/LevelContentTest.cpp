// The shipped level files as built levels: structure, world switch, outline hint, and the
// errors bad level data gets.

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"
#include "engine/fracture/FractureConnectivity.h"
#include "game/core/Background.h"
#include "game/core/events/Events.h"
#include "game/flow/config/LevelSystem.h"
#include "game/flow/level/LevelMergeState.h"
#include "game/flow/level/LevelProcessState.h"
#include "game/structure/BuildStickmanController.h"
#include "game/structure/BuildUnit.h"
#include "game/structure/BuildUnitShape.h"
#include "game/structure/LevelGameWorldController.h"
#include "tests/support/LevelRun.h"

using namespace Game;
using namespace Game::Events;
using Engine::TypeOf;
using Testing::GameWorld;

namespace {

// Sums the figures held by the level's units. The true argument brings in inactive units too, so
// the total does not depend on whether the world is being shown.
int Figures(GameWorld& game) {
    int count = 0;
    for (BuildUnit* unit : game.GetEngine().FindObjectsOfType<BuildUnit>(true))
        count += static_cast<int>(unit->GetBuildingStickmen().size());
    return count;
}

// Compares the figure count from two sides: what the units hold, and what they announce in events
// on the way into the throw phase.
TEST(LevelContent, EachShippedLevelStandsOnItsBaseAndReportsItsFigures) {
    struct Case {
        int index;
        int units;
        int figures;
    };
    // Level index from 0, then the expected number of units and of figures. A change to one of
    // these level files has to be matched here.
    for (const Case& c : {Case{0, 2, 100}, Case{1, 1, 93}, Case{2, 1, 76}}) {
        SCOPED_TRACE(c.index);
        GameWorld game(Testing::ThrowPhaseOptions(c.index));
        // Watched before the throw phase is entered, because the counts are raised on the way in
        // and would otherwise be missed.
        game.Watch<OtherEvents::OnDeactivatedRagdollsCount>(
            [](const auto& r) { return std::to_string(r.DeactivatedRagdollCount()); });
        Testing::EnterThrowPhase(game);
        ASSERT_EQ(game.LevelState(), TypeOf<LevelProcessState>());
        EXPECT_EQ(static_cast<int>(game.GetEngine().FindObjectsOfType<BuildUnit>().size()),
                  c.units);
        EXPECT_EQ(Figures(game), c.figures);
        int reported = 0;
        // A recorded line is the event name, a space and the value, so the number starts after the
        // first space: "OnDeactivatedRagdollsCount 93" gives 93. The values are added up because
        // the total may arrive in several events.
        for (const std::string& line : game.Raised())
            reported += std::stoi(line.substr(line.find(' ') + 1));
        EXPECT_EQ(reported, c.figures);
        // Standing still: a second of the throw phase frees nothing.
        game.World().StepSeconds(1.0f);
        for (BuildUnit* unit : game.GetEngine().FindObjectsOfType<BuildUnit>())
            EXPECT_EQ(unit->FractureConnectivity()->FreePieceCount(), 0)
                << unit->GetGameObject().Name();
        for (auto* figure : game.GetEngine().FindObjectsOfType<BuildStickmanController>())
            EXPECT_FALSE(figure->IsItActivated());
        EXPECT_FALSE(game.GetEngine().FindObjectsOfType<Background>().empty());
    }
}

// Every level of the list, as a player meets it: it is built, holds figures within the frame
// budget, and nothing of it falls or is freed before the first throw (a unit that overhangs or
// stands badly would collapse on its own).
TEST(LevelContent, EveryListedLevelStandsStillUntilItIsThrownAt) {
    // The list can be read once a game has started. The inner braces end this probe game before
    // the loop builds its own.
    std::size_t listed = 0;
    {
        GameWorld probe;
        probe.Start();
        listed = LevelSystem::Get().LevelTemplates().size();
    }
    // Without this an empty list would skip the loop and let the test pass with nothing checked.
    ASSERT_GT(listed, 0u);
    for (std::size_t index = 0; index < listed; ++index) {
        SCOPED_TRACE("level " + std::to_string(index + 1));
        GameWorld game(Testing::ThrowPhaseOptions(static_cast<int>(index)));
        Testing::EnterThrowPhase(game);
        ASSERT_EQ(game.LevelState(), TypeOf<LevelProcessState>());
        const int figures = Figures(game);
        EXPECT_GT(figures, 0);
        EXPECT_LE(figures, 300);
        game.World().StepSeconds(1.0f);
        for (BuildUnit* unit : game.GetEngine().FindObjectsOfType<BuildUnit>())
            EXPECT_EQ(unit->FractureConnectivity()->FreePieceCount(), 0)
                << unit->GetGameObject().Name();
        // Counted first and compared once, so a collapsing level gives one failure with the number
        // of figures instead of one failure per figure.
        int activated = 0;
        for (auto* figure : game.GetEngine().FindObjectsOfType<BuildStickmanController>())
            activated += figure->IsItActivated() ? 1 : 0;
        EXPECT_EQ(activated, 0);
    }
}

// Every listed level and the levels after the list, two runs through every generated shape: each
// unit's figures are held, every group of them joined by bonds to an anchored one. A group with no
// anchored figure stands only until the unit's first connectivity check, then falls whole to a hit
// anywhere else on it.
TEST(LevelContent, EveryUnitIsHeldByItsAnchoredZone) {
    std::size_t listed = 0;
    {
        GameWorld probe;
        probe.Start();
        listed = LevelSystem::Get().LevelTemplates().size();
    }
    // Indexes past the end of the list reach the generated levels. The 26 depends on how many
    // generated shapes there are, so it has to grow with them to keep covering two runs.
    for (std::size_t index = 0; index < listed + 26; ++index) {
        SCOPED_TRACE("level " + std::to_string(index + 1));
        GameWorld game(Testing::ThrowPhaseOptions(static_cast<int>(index)));
        Testing::EnterThrowPhase(game);
        ASSERT_EQ(game.LevelState(), TypeOf<LevelProcessState>());
        // One frame only: the bonds are inspected directly, so there is no need to wait and see
        // whether something falls.
        game.World().StepFrames(1);
        const auto units = game.GetEngine().FindObjectsOfType<BuildUnit>();
        ASSERT_FALSE(units.empty());
        for (BuildUnit* unit : units) {
            int unheld = 0;
            // An island is a group of pieces joined by bonds. Supported islands add 0 and the
            // others add their size, so a unit with one anchored group of 40 and a loose group of
            // 3 gives 3. This finds a loose group even where it would stand still through the
            // stillness test.
            for (const auto& island : unit->FractureConnectivity()->Graph().ComputeIslands())
                unheld += island.supported ? 0 : static_cast<int>(island.nodes.size());
            EXPECT_EQ(unheld, 0) << unit->GetGameObject().Name();
        }
    }
}

TEST(LevelContent, TheWorldIsHiddenInTheMergePhaseAndShownForThrowing) {
    GameWorld game({.seed = Testing::ReturningPlayer(1)});
    game.Start();
    ASSERT_EQ(game.LevelState(), TypeOf<LevelMergeState>());
    // The true argument is needed because the world is inactive in this phase and an ordinary
    // search would return null.
    auto* world = game.GetEngine().FindObjectOfType<LevelGameWorldController>(true);
    ASSERT_NE(world, nullptr);
    EXPECT_FALSE(world->GetGameObject().ActiveSelf());
    game.Raise(UIEvents::OnStartEvent());
    EXPECT_TRUE(world->GetGameObject().ActiveSelf());
    // Going back to merging must hide the world again, so the switch is checked in both
    // directions.
    game.Raise(LevelEvents::OnEnterMergeLevelEvent());
    EXPECT_FALSE(world->GetGameObject().ActiveSelf());
}

TEST(LevelContent, TheOutlineShowsOnTheFirstLevelUntilTheFirstHit) {
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        GameWorld game(Testing::ThrowPhaseOptions(index));
        Testing::EnterThrowPhase(game);
        // Counts afresh at each call. Hidden shapes are included in the search and then filtered
        // by their own active flag, so the count follows the outlines being switched on and off.
        const auto shown = [&game] {
            int count = 0;
            for (auto* shape : game.GetEngine().FindObjectsOfType<BuildUnitShape>(true))
                count += shape->GetGameObject().ActiveSelf() ? 1 : 0;
            return count;
        };
        const int units = static_cast<int>(game.GetEngine().FindObjectsOfType<BuildUnit>().size());
        // One outline per unit on the first level, which makes 2 for its two units, and none on
        // the second.
        EXPECT_EQ(shown(), index == 0 ? units : 0);
        game.Raise(PlayerEvents::OnPlayerHit());
        EXPECT_EQ(shown(), 0);
        // A repeated hit must leave the outlines hidden, not toggle them back.
        game.Raise(PlayerEvents::OnPlayerHit());
        EXPECT_EQ(shown(), 0);
    }
}

// Each case breaks one thing in a single level file and expects starting the game to fail with an
// error that carries the file and a pointer to the field.
TEST(LevelContent, BadLevelDataNamesTheFileAndTheField) {
    struct Case {
        nlohmann::json patch;
        const char* pointer;
    };
    // A unit with plausible values throughout; the three copies below each spoil its layers in one
    // way, so that the error can be traced to that change.
    const nlohmann::json unit = {{"name", "U"},
                                 {"position", {0, 0.6, 12}},
                                 {"size", {1, 1, 1}},
                                 {"layers", {{{"count", {2, 2}}}}}};
    nlohmann::json noLayers = unit;
    noLayers["layers"] = nlohmann::json::array();
    nlohmann::json zeroCount = unit;
    zeroCount["layers"][0]["count"] = {0, 2};
    nlohmann::json tooMany = unit;
    // A layer of 10 x 10 repeated 4 times makes 400 cells. No single field is wrong by itself, so
    // the error points to the whole unit list and not to a layer.
    tooMany["layers"][0] = {{"count", {10, 10}}, {"repeat", 4}};
    // Pointers differ in depth: a bad cell size is reported on the array as a whole, a bad count
    // on the element itself, here index 0.
    const Case cases[] = {
        {{{"figure", {{"cell", {0.3, -0.5, 0.3}}}}}, "/figure/cell"},
        {{{"rig", 5}}, "/rig"},
        {{{"camera", {{"blendEase", "Wobbly"}}}}, "/camera/blendEase"},
        {{{"platform", {{"colour", 1}}}}, "/platform/colour"},
        {{{"background", nlohmann::json::array()}}, "/background"},
        {{{"buildUnits", {noLayers}}}, "/buildUnits/0/layers"},
        {{{"buildUnits", {zeroCount}}}, "/buildUnits/0/layers/0/count/0"},
        {{{"buildUnits", {tooMany}}}, "/buildUnits"},
        {{{"garbageCollector", {{"deletePerSeconds", -1}}}}, "/garbageCollector/deletePerSeconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        GameWorld game({.patches = {{"levels/Level2", c.patch}}});
        try {
            game.Start();
            ADD_FAILURE() << "no error";
        } catch (const Engine::ContentError& error) {
            // The file is matched by its name within the path, while the pointer must be equal in
            // full, so an error on a parent or child field fails the case.
            EXPECT_NE(error.File().find("Level2.json"), std::string::npos) << error.File();
            EXPECT_EQ(error.Pointer(), c.pointer) << error.what();
        }
    }
}

}  // namespace
