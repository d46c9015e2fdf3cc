// Dust where figures land: a figure knocked off the structure reports its landing on the
// scenery once, and the level's dust puffs there; the thrown stickman's hit puffs too.

#include <gtest/gtest.h>

#include "engine/core/GameEngine.h"
#include "engine/render/ParticleEffect.h"
#include "game/core/events/Events.h"
#include "game/structure/GarbageCollector.h"
#include "game/structure/LandingBuildStickmanView.h"
#include "game/structure/LandingDust.h"
#include "tests/support/LevelRun.h"

namespace {

using namespace Game;

TEST(LandingDust, FiguresKnockedDownPuffDustWhereTheyLandOnTheScenery) {
    Testing::GameWorld game(
        Testing::ThrowPhaseOptions(0, {{"MuscularStickmanKey", 1}}, Testing::ThrowScript(1)));
    std::vector<glm::vec3> landings;
    auto onLanded = Engine::Delegate<void(const OtherEvents::OnRagdollLanded&)>::FromLambda(
        [&](const auto& record) {
            landings.push_back(record.GetPosition());
            EXPECT_GT(record.GetImpulse(), 0.0f);
        });
    Engine::Connection hearing =
        EventHolder<OtherEvents::OnRagdollLanded>::AddListener(onLanded, false);
    Testing::EnterThrowPhase(game);
    auto* dust = game.GetEngine().FindObjectOfType<LandingDust>();
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->PuffCount(), 0) << "nothing has fallen before the throw";
    EXPECT_EQ(dust->ImpactPuffCount(), 0);
    game.World().StepSeconds(4.0f);
    hearing.Disconnect();
    EXPECT_EQ(dust->ImpactPuffCount(), 1) << "one throw, one hit";

    // Of the figures knocked loose, some come down on the platform, others on each other.
    ASSERT_GE(landings.size(), 3u) << "the hit knocks figures down";
    EXPECT_LT(static_cast<int>(landings.size()),
              game.GetEngine().FindObjectOfType<GarbageCollector>()->ActivatedStickmenSum());
    for (const glm::vec3& point : landings)
        EXPECT_LT(point.y, 0.7f) << "on the ground or the platform, not on other figures";
    EXPECT_GT(dust->PuffCount(), 0);
    EXPECT_LE(dust->PuffCount(), static_cast<int>(landings.size()));
    // Each figure lands once: the figures still there that landed reported once each.
    int landed = 0;
    for (auto* figure : game.GetEngine().FindObjectsOfType<LandingBuildStickmanView>())
        landed += figure->HasLanded() ? 1 : 0;
    EXPECT_GT(landed, 0);
    EXPECT_LE(landed, static_cast<int>(landings.size()));
}

}  // namespace
