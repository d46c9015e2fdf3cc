// The paced clean-up: counting ragdolls, removal waves and the reset on a level change.

#include <gtest/gtest.h>

#include "game/core/events/Events.h"
#include "game/structure/BuildStickmanController.h"
#include "game/structure/GarbageCollector.h"
#include "tests/support/BusLog.h"
#include "tests/support/TestWorld.h"

using namespace Game;
using namespace Game::Events;

namespace {

constexpr float kDelay = 0.5f;
constexpr float kPace = 0.25f;
constexpr float kFrame = 1.0f / 60.0f;

// Game time to a moment between the n-th wave and the next: a wave takes the frame that
// finds the pace reached, so waves come every kPace plus one frame.
float UntilWave(int n) {
    // With these constants the waves come at about 0.75, 1.02 and 1.28 s. UntilWave(2) is about
    // 1.12 s, after the second and well before the third.
    return kDelay + kPace + static_cast<float>(n - 1) * (kPace + kFrame) + 0.1f;
}

class GarbageCollectorTest : public testing::Test {
protected:
    GarbageCollectorTest() {
        collector = &world.Create("GarbageCollector").AddComponent<GarbageCollector>();
        collector->SetActivateDeleteDelay(kDelay);
        collector->SetDeletePerSeconds(kPace);
        // Both counts go into one list, so a test can also check the order in which they are
        // raised.
        bus.Watch<OtherEvents::OnActiveRagdollsCount>(
            [](const auto& r) { return std::to_string(r.ActiveRagdollCount()); });
        bus.Watch<OtherEvents::OnActivatedRagdollCount>(
            [](const auto& r) { return std::to_string(r.ActivatedRagdollCount()); });
    }

    // `count` figures turned ragdoll, queued in this order.
    std::vector<Engine::Ref<BuildStickmanController>> Ragdolls(int count) {
        std::vector<Engine::Ref<BuildStickmanController>> figures;
        for (int i = 0; i < count; ++i) {
            auto& figure =
                world.Create("Figure " + std::to_string(i)).AddComponent<BuildStickmanController>();
            // The reference turns false once its figure is destroyed, which is how the tests see
            // what a wave removed.
            figures.emplace_back(figure);
            Raise(LevelEvents::OnBuildStickmanTriggered(figures.back()));
        }
        return figures;
    }

    // The waiting counts the waves reported, in order.
    std::vector<int> Waves() const {
        std::vector<int> waves;
        // The prefix with its space is 22 characters long, and the number follows it. Queuing a
        // figure raises the same event, so a test that wants the waves alone clears `bus.raised`
        // after queuing.
        for (const std::string& line : bus.raised)
            if (line.rfind("OnActiveRagdollsCount ", 0) == 0)
                waves.push_back(std::stoi(line.substr(22)));
        return waves;
    }

    Testing::TestWorld world;
    Testing::BusLog bus;
    GarbageCollector* collector = nullptr;
};

TEST_F(GarbageCollectorTest, EachWaveRemovesATenthRoundedUpOldestFirst) {
    struct Case {
        int queued;
        int waves;
        std::vector<int> remaining;
    };
    // For 25 figures the waves take 3, 3, 2 and 2, since 2.5, 2.2, 1.9 and 1.7 are rounded up.
    // Rounding up also lets a short queue run empty.
    const Case cases[] = {
        {25, 4, {22, 19, 17, 15}},
        {10, 2, {9, 8}},
        {1, 3, {0, 0, 0}},  // an empty queue still makes waves, each reporting 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queued);
        // Empties the queue and stops the timing of the previous case, so each case waits the full
        // delay again.
        Raise(GameEvents::Restart());
        const auto figures = Ragdolls(c.queued);
        bus.raised.clear();
        world.StepSeconds(UntilWave(c.waves));
        EXPECT_EQ(Waves(), c.remaining);
        const int removed = c.queued - c.remaining.back();
        for (int i = 0; i < c.queued; ++i)
            EXPECT_EQ(!figures[i], i < removed) << "figure " << i;
    }
}

TEST_F(GarbageCollectorTest, TheFirstWaveWaitsForTheDelayAndThePace) {
    Ragdolls(3);
    bus.raised.clear();
    // Steps to 0.70 s, just short of the first wave at 0.75 s; the next step passes it, and one of
    // the three figures goes.
    world.StepSeconds(kDelay + kPace - 0.05f);
    EXPECT_TRUE(Waves().empty());
    world.StepSeconds(0.1f);
    EXPECT_EQ(Waves(), std::vector<int>{2});
}

TEST_F(GarbageCollectorTest, TheCountOnlyGrowsUntilALevelChangeResetsIt) {
    Ragdolls(12);
    // Long enough for some waves to run, so the 13 below counts figures that are already
    // destroyed.
    world.StepSeconds(kDelay + 4 * kPace);
    Ragdolls(1);
    EXPECT_EQ(collector->ActivatedStickmenSum(), 13);
    EXPECT_EQ(bus.Count("OnActivatedRagdollCount 13"), 1);

    for (int change = 0; change < 3; ++change) {
        SCOPED_TRACE(change);
        const auto waiting = Ragdolls(2);
        if (change == 0)
            Raise(GameEvents::GoToNextLevel());
        if (change == 1)
            Raise(GameEvents::GoToPreviousLevel());
        if (change == 2)
            Raise(GameEvents::Restart());
        EXPECT_FALSE(collector->IsRunning());
        EXPECT_EQ(collector->QueuedCount(), 0);
        EXPECT_EQ(collector->ActivatedStickmenSum(), 0);
        // What was still queued is left to the level's unloading.
        world.StepSeconds(kDelay + 3 * kPace);
        EXPECT_TRUE(waiting[0] && waiting[1]);
    }
    bus.raised.clear();
    Ragdolls(1);
    EXPECT_EQ(bus.raised,
              (std::vector<std::string>{"OnActiveRagdollsCount 1", "OnActivatedRagdollCount 1"}));
}

TEST_F(GarbageCollectorTest, AFigureGoneBeforeItsWaveOnlyLeavesTheQueue) {
    auto figures = Ragdolls(2);
    world.GetEngine().DestroyImmediate(figures[0]->GetGameObject());
    world.StepSeconds(UntilWave(2));
    // The 1 and 2 come from queuing. The first wave takes the entry of the destroyed figure and
    // reports 1; the second takes the living one and reports 0.
    EXPECT_EQ(Waves(), (std::vector<int>{1, 2, 1, 0}));
    EXPECT_FALSE(figures[1]);
    EXPECT_EQ(world.Log().Count(Engine::LogLevel::Error), 0u);
}

TEST_F(GarbageCollectorTest, ADisabledCollectorHearsNothing) {
    collector->SetEnabled(false);
    Ragdolls(2);
    EXPECT_FALSE(collector->IsRunning());
    EXPECT_TRUE(bus.raised.empty());
}

}  // namespace
