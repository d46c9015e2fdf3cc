// The throwing assets as shipped, and what bad values in them report.

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "game/core/config/Configuration.h"
#include "game/merge/MergeStickmanKinds.h"
#include "game/throwing/PlayerGeneralConfig.h"
#include "game/throwing/ThrowStickmanKinds.h"
#include "tests/game/throwing/ThrowWorld.h"

namespace ThrowTesting {
namespace {

using namespace Game;
using Engine::TypeOf;

// Walks the six merge kinds from weakest to strongest. For each kind it resolves the thrown
// template, instantiates it to check which controller it carries, then compares its data with that
// of the kind before. Adding a merge kind means adding a row at its place in the order, because
// the comparison is between neighbours.
TEST(ThrowConfig, EveryKindHasItsThrownTemplateAndHigherMergeResultsHitHarder) {
    ThrowWorld world;
    const ThrowStickmanGeneralConfig& config =
        Game::Configuration::Get<Game::ThrowStickmanGeneralConfig>();
    // The configured layer list is read back as a bit mask, not a layer number: layer 13 becomes 1
    // << 13 = 8192. It is the layer ThrowWorld::Figure puts targets on by default.
    EXPECT_EQ(config.GetThrowOverlapLayer(), 1u << 13);
    // In merge order: each merge result is a stronger stickman than what it was made of.
    struct Kind {
        Engine::TypeId merge;
        std::string controller;
    };
    const Kind order[] = {{TypeOf<BabyMergeStickman>(), "BabyThrowController"},
                          {TypeOf<TeenagerMergeStickman>(), "TeenagerThrowController"},
                          {TypeOf<GirlMergeStickman>(), "GirlThrowController"},
                          {TypeOf<ManMergeStickman>(), "ManThrowController"},
                          {TypeOf<FatMergeStickman>(), "FatThrowController"},
                          {TypeOf<MuscularMergeStickman>(), "MuscularThrowController"}};
    // Null for the first kind, which has nothing to be compared with, so six kinds give five
    // comparisons.
    const ThrowStickmanData* previous = nullptr;
    for (const Kind& kind : order) {
        SCOPED_TRACE(kind.controller);
        const Engine::ObjectTemplate* found = nullptr;
        // Fatal on failure, because found is dereferenced on the next line.
        ASSERT_TRUE(config.TryGetThrowStickman(kind.merge, found));
        Engine::GameObject& copy = world.GetEngine().Instantiate(*found);
        // KindOf returns "none" for a null pointer, so a template without a controller fails here
        // as a name mismatch instead of crashing.
        EXPECT_EQ(KindOf(copy.GetComponent<BaseThrowStickmanController>()), kind.controller);
        // The data is looked up by the template, not by the copy made from it.
        const ThrowStickmanData* data = config.GetTemplateData(*found);
        ASSERT_NE(data, nullptr);
        if (previous != nullptr) {
            EXPECT_GT(data->GetOrderPowerValue(), previous->GetOrderPowerValue());
            EXPECT_GT(data->GetDestroyRadius(), previous->GetDestroyRadius());
            EXPECT_GT(data->GetPunchPower(), previous->GetPunchPower());
        }
        previous = data;
    }
    // A type that is no merge kind must be refused, and the out parameter must stay null so that a
    // caller cannot pick up a stray template.
    const Engine::ObjectTemplate* none = nullptr;
    EXPECT_FALSE(config.TryGetThrowStickman(TypeOf<Background>(), none));
    EXPECT_EQ(none, nullptr);
}

// The ThrowWorld constructor is what is tested here: it patches the content, loads the
// configuration, registers the templates and runs Init, and a case may fail at any of these steps.
TEST(ThrowConfig, BadValuesNameTheFileAndTheField) {
    struct Case {
        Patches patches;
        std::string expected;
    };
    // A merge patch replaces a value or an array whole and adds a key that is not there, which is
    // how the misspelt "throwPowr" gets into the file. Some expected texts stop after the field
    // pointer, leaving the rest of the message free to change.
    const std::vector<Case> cases = {
        {{{"ThrowStickmanGeneralConfig", {{"fatThrowController", "FatThrower"}}}},
         "ThrowStickmanGeneralConfig.json: /fatThrowController: the name of a registered object "
         "template (no template 'FatThrower')"},
        {{{"ThrowStickmanGeneralConfig", {{"fatThrowController", "ThrowRig"}}}},
         "ThrowStickmanGeneralConfig.json: /fatThrowController: a thrown stickman template"},
        {{{"ThrowStickmanGeneralConfig", {{"forceModeOnThrow", "Push"}}}},
         "ThrowStickmanGeneralConfig.json: /forceModeOnThrow: one of \"Force\", \"Impulse\", "
         "\"VelocityChange\", \"Acceleration\", found \"Push\""},
        {{{"ThrowStickmanGeneralConfig", {{"positionYLimits", {5, -5}}}}},
         "ThrowStickmanGeneralConfig.json: /positionYLimits: [min, max] with min not above max"},
        {{{"ThrowStickmanGeneralConfig", {{"throwOverlapLayer", {40}}}}},
         "ThrowStickmanGeneralConfig.json: /throwOverlapLayer/0"},
        {{{"ThrowStickmanDataGirl", {{"colliderRadius", 0}}}},
         "ThrowStickmanDataGirl.json: /colliderRadius: a number above 0"},
        {{{"ThrowStickmanDataGirl", {{"orderPowerValue", 1.5}}}},
         "ThrowStickmanDataGirl.json: /orderPowerValue"},
        // Loaded as the class it names, like every file, it fails as that class.
        {{{"ThrowStickmanDataGirl", {{"class", "Material"}}}},
         "ThrowStickmanDataGirl.json: /color"},
        {{{"PlayerGeneralConfig", {{"rubberTensionEaseIn", "Wobbly"}}}},
         "PlayerGeneralConfig.json: /rubberTensionEaseIn: an ease curve name"},
        {{{"PlayerGeneralConfig", {{"rotationYLimits", {-200, 10}}}}},
         "PlayerGeneralConfig.json: /rotationYLimits: [min, max] in degrees from -180 to 180"},
        {{{"PlayerGeneralConfig", {{"rubberTenstionDurationOut", -1}}}},
         "PlayerGeneralConfig.json: /rubberTenstionDurationOut"},
        {{{"PlayerGeneralConfig", {{"throwPowr", 3}}}}, "PlayerGeneralConfig.json: /throwPowr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        try {
            ThrowWorld world(c.patches);
            // Reached when the bad value was accepted. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const Engine::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace ThrowTesting
