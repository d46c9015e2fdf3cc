// The six kinds told apart at a glance: each its own colour, far from the others', its own
// size and build, and its power shown over its head on the board and at its feet in the rig.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "game/content/MergeStickmanTemplates.h"
#include "game/content/PowerBadges.h"
#include "game/content/ThrowTemplates.h"
#include "game/core/config/Configuration.h"
#include "game/flow/config/ConfigurationLoader.h"
#include "game/merge/MergeConfig.h"
#include "game/merge/MergeStickmanConfig.h"
#include "game/merge/PowerBadge.h"
#include "game/throwing/ThrowStickmanData.h"
#include "game/throwing/ThrowStickmanGeneralConfig.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace Game;

// Sets up the shipped content on a bare engine, without starting the game, so the tests can load
// materials and data and instantiate stickmen by name.
class KindLooks : public ::testing::Test {
protected:
    KindLooks()
        : world(Engine::EngineOptions{.contentDir = std::filesystem::path(STICKFLING_SOURCE_DIR) /
                                                    "content"}) {
        Engine::GameEngine& engine = world.GetEngine();
        engine.AddModule<Engine::Physics>(engine);
        engine.AddModule<Engine::Tweens>();
        LoadConfiguration(engine);
        // Works on the merge config, so it has to come after LoadConfiguration has made that
        // available.
        Configuration::Get<MergeConfig>().InitMergeMatch();
        RegisterMergeStickmanTemplates(engine);
        RegisterThrowTemplates(engine);
    }

    Testing::TestWorld world;
};

TEST_F(KindLooks, EveryKindHasAColourOfItsOwnFarFromEveryOther) {
    // Filled in the order of the type names, so the indices of a failing pair also give the names
    // in the message.
    std::vector<glm::vec3> colours;
    for (std::string_view kind : kMergeStickmanTypeNames) {
        const auto material = world.GetEngine().GetResources().Load<Engine::Material>(
            std::string(kind) + "MergeStickman");
        ASSERT_TRUE(material) << kind;
        colours.emplace_back(material->Color());
    }
    // Apart in RGB by more than a shade: two blues once told a Man from a Teenager.
    for (std::size_t a = 0; a < colours.size(); ++a)
        for (std::size_t b = a + 1; b < colours.size(); ++b)
            EXPECT_GT(glm::distance(colours[a], colours[b]), 0.3f)
                << kMergeStickmanTypeNames[a] << " and " << kMergeStickmanTypeNames[b];
}

TEST_F(KindLooks, EveryKindHasItsOwnSizeAndBuild) {
    const MergeStickmanConfig& config = Configuration::Get<MergeStickmanConfig>();
    std::vector<MergeStickmanBody> bodies;
    // The index is cast to the type, so the names and the enum values must stand in the same
    // order; otherwise a failure would name the wrong kinds.
    for (std::size_t i = 0; i < kMergeStickmanTypeNames.size(); ++i)
        bodies.push_back(config.GetStickmanBody(static_cast<MergeStickmanType>(i)));
    // Height or girth (shoulders, trunk, limbs) differ by a tenth or more between any two.
    const auto apart = [](float x, float y) { return std::abs(x - y) >= 0.1f * std::max(x, y); };
    for (std::size_t a = 0; a < bodies.size(); ++a)
        for (std::size_t b = a + 1; b < bodies.size(); ++b) {
            const MergeStickmanBody& p = bodies[a];
            const MergeStickmanBody& q = bodies[b];
            // Each comparison adds 1 when the two values differ by at least a tenth of the larger.
            // Heights of 1.0 and 0.88 count, since 0.12 is over 0.1, but 1.0 and 0.95 do not.
            const int differences =
                apart(p.height, q.height) + apart(p.shoulderWidth, q.shoulderWidth) +
                apart(p.torsoRadius, q.torsoRadius) + apart(p.limbRadius, q.limbRadius);
            // One differing measure is not enough: two of the four must be apart, so kinds that
            // differ only in height fail.
            EXPECT_GE(differences, 2)
                << kMergeStickmanTypeNames[a] << " and " << kMergeStickmanTypeNames[b];
        }
}

TEST_F(KindLooks, EachStickmanShowsItsKindsPowerOnTheBoardAndInTheRig) {
    Engine::GameEngine& engine = world.GetEngine();
    // The strongest kind's power has to be known before the badges are looked at, because every
    // badge must give it as its maximum whatever its own kind.
    int highest = 0;
    for (std::string_view kind : kMergeStickmanTypeNames)
        highest =
            std::max(highest, engine.GetResources()
                                  .Load<ThrowStickmanData>("ThrowStickmanData" + std::string(kind))
                                  ->GetOrderPowerValue());
    std::vector<int> powers;
    for (std::string_view kind : kMergeStickmanTypeNames) {
        SCOPED_TRACE(std::string(kind));
        const int expected = engine.GetResources()
                                 .Load<ThrowStickmanData>("ThrowStickmanData" + std::string(kind))
                                 ->GetOrderPowerValue();
        // A kind has two templates, one for the board and one for the rig. Both must show the same
        // power, and they differ in where the badge hangs.
        for (const std::string suffix : {"MergeStickman", "ThrowStickman"}) {
            Engine::GameObject& stickman = engine.Instantiate(std::string(kind) + suffix);
            const auto* badge = stickman.GetComponentInChildren<PowerBadge>();
            ASSERT_NE(badge, nullptr) << suffix;
            EXPECT_EQ(badge->Power(), expected) << suffix;
            EXPECT_EQ(badge->MaxPower(), highest);
            // Measured from the stickman's own origin, so the result does not depend on where the
            // template is placed.
            const float y =
                badge->GetTransform().Position().y - stickman.GetTransform().Position().y;
            if (suffix == "MergeStickman")
                EXPECT_GT(y, 0.8f) << "over the head";
            else
                EXPECT_LT(y, 0.0f) << "at the feet";
        }
        // Added once for a kind, outside the loop over the two templates. Inside it, every power
        // would appear twice and the check for duplicates would fail.
        powers.push_back(expected);
    }
    // The powers rank the kinds: no two alike.
    std::sort(powers.begin(), powers.end());
    // adjacent_find sees only equal neighbours, hence the sort before it. Reaching the end means
    // that no two powers are the same.
    EXPECT_EQ(std::adjacent_find(powers.begin(), powers.end()), powers.end());
}

TEST(PowerBadge, ThePipsLitAreThePowerOfTheRowAlongTheCamerasRight) {
    Testing::TestWorld world;
    Engine::GameObject& camera = world.Create("Camera");
    camera.AddComponent<Engine::Camera>().SetIsMain(true);
    camera.GetTransform().SetEulerAngles({0, 90, 0});  // its right is world -Z
    auto& badge = world.Create("Badge").AddComponent<PowerBadge>();
    // Four pips lit out of six. The frame stepped next lets the badge lay out its line for the
    // camera's current direction before the points are read.
    badge.SetPower(4, 6);
    world.StepFrames(1);
    const Engine::LineRenderer* pips = badge.Pips();
    ASSERT_NE(pips, nullptr);
    ASSERT_EQ(pips->PositionCount(), 2);
    // The row runs from the first point to the second. With the camera turned by 90 degrees it
    // must have no x part and point towards -Z.
    const glm::vec3 along = pips->GetPosition(1) - pips->GetPosition(0);
    EXPECT_NEAR(along.x, 0.0f, 1e-4f);
    EXPECT_LT(along.z, 0.0f);
    // Four slots of the six, less the last gap: each dash is a pip.
    EXPECT_NEAR(glm::length(along) + (PowerBadge::kSlot - pips->DashLength()),
                4 * PowerBadge::kSlot, 1e-4f);
    // A power above the maximum is held at the maximum, so 9 of 6 reads back as 6.
    badge.SetPower(9, 6);
    EXPECT_EQ(badge.Power(), 6);
    // With nothing lit the line renderer stays but loses its points, so the pointer taken earlier
    // is still the one to check.
    badge.SetPower(0, 6);
    world.StepFrames(1);
    EXPECT_EQ(pips->PositionCount(), 0) << "no pip lit";
}

}  // namespace
