// Build units: the figure count, stress destruction, the outline hint, the checks of the kit
// components and the placement of the anchored zone.

#include <gtest/gtest.h>

#include "engine/core/GameEngine.h"
#include "engine/fracture/FractureConnectivity.h"
#include "engine/fracture/FractureRigid.h"
#include "engine/fracture/FractureUnyielding.h"
#include "engine/physics/Physics.h"
#include "game/core/events/Events.h"
#include "game/structure/BuildUnit.h"
#include "game/structure/BuildUnitShape.h"
#include "game/structure/BuildUnitShapeView.h"
#include "tests/support/BusLog.h"
#include "tests/support/GlmExpect.h"
#include "tests/support/TestWorld.h"

using namespace Game;
using namespace Game::Events;

namespace {

// The defaults describe a complete unit; a test turns one flag off to leave that one link unset.
// With `shapeView` false the view component still exists but the unit is not given it, and with
// `shape` false the view is given no outline.
struct UnitParts {
    bool rigid = true;
    bool connectivity = true;
    bool unyielding = true;
    bool shapeView = true;
    bool shape = true;
};

class BuildUnitTest : public testing::Test {
protected:
    // The watcher turns the event into text, so a report of two figures is logged as
    // "OnDeactivatedRagdollsCount 2".
    BuildUnitTest() {
        world.GetEngine().AddModule<Engine::Physics>(world.GetEngine());
        bus.Watch<OtherEvents::OnDeactivatedRagdollsCount>(
            [](const auto& r) { return std::to_string(r.DeactivatedRagdollCount()); });
    }

    // A unit at `origin` with plain figure objects at `figures` (world); it is switched on (set
    // up) only by Enable, so a test may change it first.
    BuildUnit& Unit(const std::vector<glm::vec3>& figures = {{0, 0, 0}}, UnitParts parts = {},
                    const glm::vec3& origin = {0, 0, 0}) {
        Engine::GameObject& object = world.Create("Unit");
        // Switched off before any component is added: the links below must be in place when the
        // unit is set up, and a missing one must be found then.
        object.SetActive(false);
        object.GetTransform().SetPosition(origin);
        auto& unit = object.AddComponent<BuildUnit>();
        unit.SetFractureComponents(
            parts.rigid ? &object.AddComponent<Engine::FractureRigid>() : nullptr,
            parts.connectivity ? &object.AddComponent<Engine::FractureConnectivity>() : nullptr,
            parts.unyielding ? &object.AddComponent<Engine::FractureUnyielding>() : nullptr);
        // OutlineShown looks this child up by its name, so the two must agree.
        Engine::GameObject& outline = world.Create("Outline", &object.GetTransform());
        auto& shape = outline.AddComponent<BuildUnitShape>();
        auto& view = object.AddComponent<BuildUnitShapeView>();
        if (parts.shape)
            view.SetBuildUnitShape(shape);
        // Without the view the list holds one empty reference; it is not an empty list.
        unit.SetViews(
            {parts.shapeView ? Engine::Ref<BuildUnitView>(view) : Engine::Ref<BuildUnitView>()});
        std::vector<Engine::GameObject*> made;
        for (const glm::vec3& position : figures) {
            Engine::GameObject& figure = world.Create("Figure");
            figure.GetTransform().SetPosition(position);
            made.push_back(&figure);
        }
        // This also makes the figures children of the unit. Their positions were set in world
        // space before that.
        unit.AddToBuildingStickmen(made, object.GetTransform());
        return unit;
    }
    static void Enable(BuildUnit& unit) { unit.GetGameObject().SetActive(true); }
    static bool OutlineShown(BuildUnit& unit) {
        return unit.GetTransform().Find("Outline")->GetGameObject().ActiveSelf();
    }

    Testing::TestWorld world;
    Testing::BusLog bus;
};

TEST_F(BuildUnitTest, ReportsTheFiguresThatExistWhenTheThrowPhaseStarts) {
    BuildUnit& unit = Unit({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}});
    EXPECT_EQ(unit.GetBuildingStickmen()[0]->GetTransform().Parent(), &unit.GetTransform());
    // The figure goes while the unit is still off, so its list holds a reference to a destroyed
    // object until Enable. The count then falls from 3 to 2, and the event reports the same 2.
    world.GetEngine().DestroyImmediate(*unit.GetBuildingStickmen()[1]);
    Enable(unit);
    EXPECT_EQ(unit.GetBuildingStickmen().size(), 2u);
    Raise(LevelEvents::OnEnterCompleteProccessLevelEvent());
    EXPECT_EQ(bus.raised, std::vector<std::string>{"OnDeactivatedRagdollsCount 2"});
}

// Each row replays events on a fresh unit. A hit hides the outline for good, while stress can be
// stopped and started again by the next hit.
TEST_F(BuildUnitTest, TheOutlineShowsUntilTheFirstHitAndEveryHitRestartsStress) {
    struct Case {
        const char* name;
        std::vector<std::string> events;
        std::vector<bool> shown;  // after each event
    };
    const Case cases[] = {
        {"hint, two hits", {"outline", "hit", "stop", "hit"}, {true, false, false, false}},
        {"no hint on this level", {"hit", "stop", "hit"}, {false, false, false}},
        {"hint twice", {"outline", "outline", "hit"}, {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildUnit& unit = Unit();
        Enable(unit);
        // Counts how often the model announces a shot, which is checked against the whole event
        // list at the end.
        int shooted = 0;
        auto counter = Engine::Delegate<void()>::FromLambda([&shooted] { ++shooted; });
        Engine::Connection counting = unit.Model().OnShooted.Add(counter);
        EXPECT_FALSE(OutlineShown(unit));
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const std::string& event = c.events[i];
            if (event == "outline")
                Raise(LevelEvents::OnBuildShapeOutlineEnabled());
            if (event == "hit")
                Raise(LevelEvents::OnStartStressDestruction());
            if (event == "stop")
                Raise(LevelEvents::OnStopStressDestruction());
            EXPECT_EQ(OutlineShown(unit), c.shown[i]) << event << " " << i;
            // Stress runs after a hit and at no other step: "stop" ends it and "outline" does not
            // start it.
            EXPECT_EQ(unit.FractureConnectivity()->IsStressDestructionRunning(), event == "hit")
                << event << " " << i;
        }
        const bool hinted = c.events.front() == "outline";
        // With the hint, two hits still count as one shot, as in the first row; without the hint
        // there is no outline to take away and the count stays 0.
        EXPECT_EQ(shooted, hinted ? 1 : 0);
        // Disconnected first, because the connection belongs to the model of the unit destroyed
        // next. Removing the unit keeps it from hearing the events of the following row.
        counting.Disconnect();
        world.GetEngine().DestroyImmediate(unit.GetGameObject());
    }
}

TEST_F(BuildUnitTest, AMissingViewOrKitComponentSwitchesTheUnitOff) {
    struct Case {
        const char* name;
        UnitParts parts;
        bool unitOn;
    };
    // A view that lacks its shape fails alone and the unit stays on; the other four gaps switch
    // off the unit.
    const Case cases[] = {
        {"no view", {.shapeView = false}, false},
        {"no destructible rigid", {.rigid = false}, false},
        {"no connectivity", {.connectivity = false}, false},
        {"no anchored zone", {.unyielding = false}, false},
        {"a shape view without its shape", {.shape = false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bus.raised.clear();
        // The log keeps growing over the rows, so each one is compared with the count before its
        // own unit was made.
        const std::size_t errors = world.Log().Count(Engine::LogLevel::Error);
        BuildUnit& unit = Unit({{0, 0, 0}}, c.parts);
        Enable(unit);
        EXPECT_EQ(unit.Enabled(), c.unitOn);
        EXPECT_FALSE(unit.GetGameObject().GetComponent<BuildUnitShapeView>()->Enabled());
        EXPECT_GT(world.Log().Count(Engine::LogLevel::Error), errors);
        // Shows that the unit is really out of play: one switched off leaves the event unanswered,
        // while one still on reports its figure count once.
        Raise(LevelEvents::OnEnterCompleteProccessLevelEvent());
        EXPECT_EQ(bus.raised.size(), c.unitOn ? 1u : 0u);
        world.GetEngine().DestroyImmediate(unit.GetGameObject());
    }
}

TEST_F(BuildUnitTest, TheAnchoredZoneSitsUnderTheLowestFigure) {
    struct Case {
        const char* name;
        glm::vec3 origin;
        std::vector<glm::vec3> figures;
        glm::vec3 bottom;  // world
        glm::vec3 size;
    };
    // The size is the spread of the figures in X and Z with a height of 1. In the first row X runs
    // from 1 to 3 and Z from 2 to 5, giving {2, 1, 3}; in the third X runs from -3 to 1, giving 4.
    // A single figure has no spread, so X and Z are 0.
    const Case cases[] = {
        {"the first is lowest: its own X and Z",
         {0, 0, 0},
         {{1, 0, 2}, {3, 1, 5}},
         {1, 0, 2},
         {2, 1, 3}},
        {"a later one is lower: the unit's X and Z",
         {10, 0, -4},
         {{1, 1, 2}, {3, 0, 5}},
         {10, 0, -4},
         {2, 1, 3}},
        {"as low as the first: the first stays",
         {10, 0, -4},
         {{1, 0, 2}, {-3, 0, 5}},
         {1, 0, 2},
         {4, 1, 3}},
        {"one figure", {5, 2, 5}, {{6, 3, 7}}, {6, 3, 7}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildUnit& unit = Unit(c.figures, {}, c.origin);
        // Called directly on a unit that was never switched on; the placement needs nothing but
        // the figure list and the unit's transform.
        unit.UpdateFractureUnyieldingComponent();
        // The centre is kept in the unit's local space, so it is turned into a world point before
        // it is compared.
        Testing::ExpectNear(unit.GetTransform().TransformPoint(unit.FractureUnyielding()->Center()),
                            c.bottom, 1e-4f);
        Testing::ExpectNear(unit.FractureUnyielding()->Size(), c.size, 1e-4f);
    }
    // With no figures there is no lowest one to place the zone under, and the call throws instead
    // of leaving a zone at some default.
    BuildUnit& empty = Unit({});
    EXPECT_THROW(empty.UpdateFractureUnyieldingComponent(), Engine::InvalidOperationError);
}

TEST_F(BuildUnitTest, CleaningKeepsTheFiguresThatExistInOrder) {
    BuildUnit& unit = Unit({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}});
    // A copy, so it still holds all three references, in their old order, after the unit's own
    // list is cleaned.
    const auto before = unit.GetBuildingStickmen();
    world.GetEngine().DestroyImmediate(*before[0]);
    unit.CleanBuildingStickmen();
    const auto after = unit.GetBuildingStickmen();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].Get(), before[1].Get());
    EXPECT_EQ(after[1].Get(), before[2].Get());
}

}  // namespace
