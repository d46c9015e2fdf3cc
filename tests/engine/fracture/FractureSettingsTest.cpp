// The kit's tuning from content: the shipped file, a block taking it, and bad files.

#include <gtest/gtest.h>

#include "engine/fracture/FractureConnectivity.h"
#include "engine/fracture/FractureSettingsAsset.h"
#include "tests/support/TestWorld.h"

namespace Testing {
namespace {

// Follows the fracture tuning from config/FractureSettings.json into a FractureConnectivity block,
// and checks what a faulty file leads to. The text below is a complete valid file: one test loads
// it as it stands, another swaps one fragment of it at a time to make a bad one. Where a test
// writes its own file, it does so before creating the TestWorld on that directory, then reads the
// settings through the engine's resources or through a block added to the world.
const char* const kGood = R"({"class": "FractureSettings", "gapTolerance": 0.1,
    "impactThreshold": 9, "stressBreaksPerSecond": 2, "solverIterations": 4,
    "compressionLimit": 100, "tensionLimit": 200, "shearLimit": 300, "stressWeakening": 0.5})";

// Equality is exact and field by field, so a number changed in the shipped JSON or in the struct's
// initialisers fails here until the other is changed to match.
TEST(FractureSettingsTest, TheShippedFileHoldsTheDefaults) {
    TestWorld world({.contentDir = std::filesystem::path(STICKFLING_SOURCE_DIR) / "content"});
    const Engine::FractureSettings shipped =
        Engine::Assets::FractureSettings::FromContent(world.GetEngine().GetResources());
    const Engine::FractureSettings defaults;
    EXPECT_EQ(shipped.gapTolerance, defaults.gapTolerance);
    EXPECT_EQ(shipped.impactThreshold, defaults.impactThreshold);
    EXPECT_EQ(shipped.stressBreaksPerSecond, defaults.stressBreaksPerSecond);
    EXPECT_EQ(shipped.solverIterations, defaults.solverIterations);
    EXPECT_EQ(shipped.compressionLimit, defaults.compressionLimit);
    EXPECT_EQ(shipped.tensionLimit, defaults.tensionLimit);
    EXPECT_EQ(shipped.shearLimit, defaults.shearLimit);
    EXPECT_EQ(shipped.stressWeakening, defaults.stressWeakening);
}

TEST(FractureSettingsTest, ABlockTakesTheContentsValuesUnlessGivenOthersFirst) {
    TempDir dir;
    dir.Write("config/FractureSettings.json", kGood);
    TestWorld world({.contentDir = dir.Path()});
    auto& loaded = world.Create("Loaded").AddComponent<Engine::FractureConnectivity>();
    EXPECT_EQ(loaded.Settings().impactThreshold, 9.0f);
    EXPECT_EQ(loaded.Settings().solverIterations, 4);
    EXPECT_EQ(loaded.Settings().stressWeakening, 0.5f);

    Engine::GameObject& object = world.Create("Given");
    // The object is inactive while the component is added, so SetSettings comes before activation.
    // The file says 9 and this block is given 1, so reading 1 after SetActive(true) shows that
    // activation did not load the file over it.
    object.SetActive(false);
    auto& given = object.AddComponent<Engine::FractureConnectivity>();
    Engine::FractureSettings mine;
    mine.impactThreshold = 1.0f;
    given.SetSettings(mine);
    object.SetActive(true);
    EXPECT_EQ(given.Settings().impactThreshold, 1.0f);
}

TEST(FractureSettingsTest, BadFilesNameTheField) {
    struct Case {
        // Must occur in kGood character for character, or the case cannot be built. The removal
        // case takes the trailing comma with it, so the text stays valid JSON and only the field
        // is missing.
        const char* replace;  // a field of the good file
        const char* with;
        const char* pointer;
    };
    const Case cases[] = {
        {"\"impactThreshold\": 9,", "", "/impactThreshold"},
        {"\"impactThreshold\": 9", "\"impactTreshold\": 9", "/impactTreshold"},
        {"\"gapTolerance\": 0.1", "\"gapTolerance\": -0.1", "/gapTolerance"},
        {"\"stressBreaksPerSecond\": 2", "\"stressBreaksPerSecond\": 0", "/stressBreaksPerSecond"},
        {"\"solverIterations\": 4", "\"solverIterations\": 0", "/solverIterations"},
        {"\"solverIterations\": 4", "\"solverIterations\": 2.5", "/solverIterations"},
        {"\"tensionLimit\": 200", "\"tensionLimit\": \"strong\"", "/tensionLimit"},
        {"\"stressWeakening\": 0.5", "\"stressWeakening\": 1.5", "/stressWeakening"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        std::string text = kGood;
        const std::size_t at = text.find(c.replace);
        // Guards the table against edits to kGood: replacing at npos would throw std::out_of_range
        // instead of showing which case went stale.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.replace).size(), c.with);
        TempDir dir;
        dir.Write("config/FractureSettings.json", text);
        TestWorld world({.contentDir = dir.Path()});
        try {
            Engine::Assets::FractureSettings::FromContent(world.GetEngine().GetResources());
            ADD_FAILURE() << "no error for " << text;
        } catch (const Engine::ContentError& error) {
            // The pointer names the field itself. For the misspelt threshold that is the unknown
            // member found in the file, not the correct name that is absent.
            EXPECT_EQ(error.Pointer(), c.pointer) << error.what();
            EXPECT_NE(error.File().find("FractureSettings.json"), std::string::npos);
        }
        // A block meeting the bad file logs the error and keeps the defaults: no crash.
        auto& block = world.Create("Block").AddComponent<Engine::FractureConnectivity>();
        EXPECT_EQ(block.Settings().impactThreshold, Engine::FractureSettings{}.impactThreshold);
        EXPECT_TRUE(world.Log().Contains("FractureSettings.json")) << "the error is logged";
    }
}

}  // namespace
}  // namespace Testing
