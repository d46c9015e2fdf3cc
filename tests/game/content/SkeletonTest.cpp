/*
 * Loads a bone table from config/Figure.json and checks the lengths it yields and the errors a bad
 * table raises. Each test writes the document into a temporary content folder, starts a world on
 * that folder and asks for the skeleton by file name together with a map of measures. The file has
 * to be written before the skeleton is asked for. Lengths stay unresolved until they are given
 * measures, and refusals arrive as a ContentError whose file and JSON pointer are compared.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/content/Skeleton.h"
#include "tests/support/TestWorld.h"

namespace {

using Game::Measures;
using Game::Skeleton;
using Testing::TempDir;
using Testing::TestWorld;

// A two-bone skeleton with `patch` merged into its document.
std::string TwoBones(const nlohmann::json& patch = nlohmann::json::object()) {
    nlohmann::json json = {
        {"class", "Skeleton"},
        {"measures", {"height", "limbRadius"}},
        {"drag", 0},
        {"angularDrag", 0.5},
        {"bones",
         {{{"name", "Torso"},
           {"shape", "capsule"},
           {"radius", 0.1},
           {"length", 0.4},
           {"mass", 0.6}},
          {{"name", "Arm"},
           {"parent", "Torso"},
           {"position", {{{"limbRadius", 2}, {"metres", 0.1}}, 0.25, 0}},
           {"shape", "sphere"},
           {"radius", {{"limbRadius", 1}}},
           {"mass", 0.4},
           {"joint", {{"anchor", {0, -0.1, 0}}, {"swing1", 40}, {"swing2", 30}, {"twist", 10}}}}}}};
    // A merge patch goes into objects key by key but replaces an array whole. So {"drag": -1}
    // leaves both bones in place, while a patch with "bones" has to spell out every bone it wants.
    json.merge_patch(patch);
    return json.dump();
}

TEST(Skeleton, LengthsAreSumsOfTheFiguresMeasures) {
    TempDir content;
    content.Write("config/Figure.json", TwoBones());
    TestWorld world({.contentDir = content.Path()});
    const Measures measures{{"height", 2.0f}, {"limbRadius", 0.05f}};
    const Skeleton& skeleton =
        Skeleton::Named(world.GetEngine().GetResources(), "Figure", measures);
    // Fatal on a mismatch, because the next line indexes the second bone.
    ASSERT_EQ(skeleton.Bones().size(), 2u);
    const Game::SkeletonBone& arm = skeleton.Bones()[1];
    EXPECT_EQ(arm.parent, "Torso");
    // An object adds up its terms: 2 limbRadius of 0.05 plus 0.1 metres gives 0.2. A bare number
    // is a multiple of height, so y is 0.25 * 2.0 = 0.5, and the torso's 0.4 below becomes 0.8.
    EXPECT_NEAR(arm.position.Of(measures).x, 2 * 0.05f + 0.1f, 1e-6f);
    EXPECT_NEAR(arm.position.Of(measures).y, 0.25f * 2.0f, 1e-6f);
    EXPECT_NEAR(skeleton.Bones()[0].length.Of(measures), 0.8f, 1e-6f);
    ASSERT_TRUE(arm.joint.has_value());
    // The joint in the document names no partner; the bone's parent supplies it.
    EXPECT_EQ(arm.joint->connectedTo, "Torso");
    EXPECT_NEAR(arm.joint->anchor.Of(measures).y, -0.2f, 1e-6f);
    EXPECT_TRUE(arm.sphere);
}

TEST(Skeleton, BadTablesNameTheFileAndTheField) {
    struct Case {
        const char* what;
        nlohmann::json patch;
        // Where the error must point, with bones counted from zero.
        std::string pointer;
    };
    const Case cases[] = {
        {"a measure the file does not list",
         {{"bones",
           {{{"name", "Torso"},
             {"shape", "capsule"},
             {"radius", {{"torsoRadius", 1}}},
             {"mass", 1}}}}},
         "/bones/0/radius/torsoRadius"},
        {"a parent listed later",
         {{"bones",
           {{{"name", "Torso"}, {"shape", "capsule"}, {"radius", 0.1}, {"mass", 1}},
            {{"name", "Arm"},
             {"parent", "Hand"},
             {"shape", "sphere"},
             {"radius", 0.1},
             {"mass", 0}}}}},
         "/bones/1/parent"},
        {"a joint to itself",
         {{"bones",
           {{{"name", "Torso"},
             {"shape", "capsule"},
             {"radius", 0.1},
             {"mass", 1},
             {"joint", {{"swing1", 1}, {"swing2", 1}, {"twist", 1}}}}}}},
         "/bones/0/joint"},
        {"a shape of no kind",
         {{"bones", {{{"name", "Torso"}, {"shape", "cube"}, {"radius", 0.1}, {"mass", 1}}}}},
         "/bones/0/shape"},
        {"no bones", {{"bones", nlohmann::json::array()}}, "/bones"},
        {"a negative drag", {{"drag", -1}}, "/drag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder and a world of its own for each case, so that no case reads an earlier one's
        // table.
        TempDir content;
        content.Write("config/Figure.json", TwoBones(c.patch));
        TestWorld world({.contentDir = content.Path()});
        try {
            (void)Skeleton::Named(world.GetEngine().GetResources(), "Figure",
                                  {{"height", 1.0f}, {"limbRadius", 0.1f}});
            // Reached only when the bad table loads. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const Engine::ContentError& error) {
            EXPECT_NE(error.File().find("Figure.json"), std::string::npos) << error.what();
            EXPECT_EQ(error.Pointer(), c.pointer) << error.what();
        }
    }
}

// The document is the one that loads in the first test; here the caller's map is short of
// limbRadius. The error therefore points at the file's list of measures, and its message has to
// name the missing one.
TEST(Skeleton, AFigureThatLacksAMeasureOfTheFileIsRefused) {
    TempDir content;
    content.Write("config/Figure.json", TwoBones());
    TestWorld world({.contentDir = content.Path()});
    try {
        (void)Skeleton::Named(world.GetEngine().GetResources(), "Figure", {{"height", 1.0f}});
        ADD_FAILURE() << "no error";
    } catch (const Engine::ContentError& error) {
        EXPECT_EQ(error.Pointer(), "/measures");
        EXPECT_NE(std::string(error.what()).find("limbRadius"), std::string::npos);
    }
}

}  // namespace
