// PhysicsSettings: the layer set-up, gravity and solver tuning read from content/config, and bad
// files.

#include "tests/engine/physics/PhysicsFixture.h"

namespace Testing {
namespace {

// Keeps one physics step per frame and points the engine at the test's own content directory. The
// settings file must be written before the Physics module is added, because adding it is what
// reads the file.
Engine::EngineOptions WithContent(const TempDir& dir) {
    Engine::EngineOptions options = OneStepPerFrame();
    options.contentDir = dir.Path();
    return options;
}

TEST(PhysicsSettingsTest, TheModuleTakesLayersAndGravityFromContent) {
    TempDir dir;
    // A layer's number is its position in the "layers" array: Plate is at index 8, Ragdoll at 12
    // and Ground at 14. The rules below it mix names and numbers on purpose, since both forms must
    // be accepted for the same layer.
    dir.Write("config/PhysicsSettings.json", R"({
        "class": "PhysicsSettings",
        "gravity": [0, -20, 0],
        "layers": ["Default", "", "", "", "", "", "", "", "Plate", "", "", "", "Ragdoll", "", "Ground"],
        "ignoredCollisions": [["Ragdoll", "Ragdoll"], ["Plate", 14]],
        "collidesOnlyWith": {"Ground": ["Ground", 12]},
        "solverIterations": 4,
        "broadphaseMargin": 0.01
    })");
    TestWorld world(WithContent(dir));
    auto& physics = world.GetEngine().AddModule<Engine::Physics>();
    const Engine::PhysicsLayers& layers = physics.Layers();
    EXPECT_EQ(layers.NameToLayer("Ground"), 14);
    EXPECT_EQ(layers.GetMask({"Plate", "Ragdoll"}), (1u << 8) | (1u << 12));
    EXPECT_FALSE(layers.Collide(12, 12));
    // The file gives this pair as Plate and 14, and it is asked for here the other way round, so a
    // rule has to work in both directions.
    EXPECT_FALSE(layers.Collide(14, 8));
    EXPECT_TRUE(layers.Collide(12, 14));
    EXPECT_TRUE(layers.Collide(14, 14));
    EXPECT_FALSE(layers.Collide(14, 0)) << "a layer that meets only the layers listed";
    // Ground is listed with itself and 12, so exactly bits 12 and 14 are set: 4096 + 16384 =
    // 20480.
    EXPECT_EQ(layers.CollisionMask(14), (1u << 12) | (1u << 14));
    EXPECT_EQ(Engine::Physics::Gravity(), glm::vec3(0, -20, 0));
}

TEST(PhysicsSettingsTest, ShippedSettingsNameTheGameLayers) {
    // Reads the project's real content directory, so renumbering or renaming a layer in the
    // shipped settings fails here.
    TestWorld world({.contentDir = std::filesystem::path(STICKFLING_SOURCE_DIR) / "content"});
    auto& physics = world.GetEngine().AddModule<Engine::Physics>();
    const char* names[] = {"Default", "Plate",  "MergeStickman", "MergeInput",  "ThrowStickman",
                           "Ragdoll", "Target", "Ground",        "FigureSensor"};
    // Paired with `names` by index. The loop's count of 9 has to follow when an entry is added to
    // both arrays.
    const int numbers[] = {0, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(physics.Layers().NameToLayer(names[i]), numbers[i]) << names[i];
    // A figure's sensor looks for background, which is ground: it meets nothing else.
    EXPECT_EQ(physics.Layers().CollisionMask(15), 1u << 14);
}

TEST(PhysicsSettingsTest, BadFilesNameTheField) {
    // `body` is a single JSON member with one mistake in it, and `pointer` is the path the error
    // must report. A wrong element is named by its index, as in /gravity/1, while an array of the
    // wrong length is named as a whole, as in /gravity.
    struct Case {
        const char* body;
        const char* pointer;
    };
    const Case cases[] = {
        {R"("gravity": [0, -9.81])", "/gravity"},
        {R"("gravity": [0, "down", 0])", "/gravity/1"},
        {R"("layers": ["Default", 3])", "/layers/1"},
        {R"("layers": ["Default", "Default"])", "/layers/1"},
        {R"("ignoredCollisions": [["Default", "Nowhere"]])", "/ignoredCollisions/0/1"},
        {R"("ignoredCollisions": [[0, 32]])", "/ignoredCollisions/0/1"},
        {R"("ignoredCollisions": [[0]])", "/ignoredCollisions/0"},
        {R"("gravitty": [0, 0, 0])", "/gravitty"},
        {R"("collidesOnlyWith": {"Nowhere": []})", "/collidesOnlyWith/Nowhere"},
        {R"("collidesOnlyWith": {"Default": "Default"})", "/collidesOnlyWith/Default"},
        {R"("collidesOnlyWith": {"Default": [40]})", "/collidesOnlyWith/Default/0"},
        {R"("solverIterations": 0)", "/solverIterations"},
        {R"("solverIterations": 2.5)", "/solverIterations"},
        {R"("broadphaseMargin": -0.01)", "/broadphaseMargin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        TempDir dir;
        // The file around the member is valid, so the error can only come from the member under
        // test.
        dir.Write("config/PhysicsSettings.json",
                  std::string(R"({"class": "PhysicsSettings", )") + c.body + "}");
        TestWorld world(WithContent(dir));
        try {
            world.GetEngine().AddModule<Engine::Physics>();
            // Reached only when the module accepted the bad file. Without it such a case would
            // pass silently.
            ADD_FAILURE() << "no error";
        } catch (const Engine::ContentError& error) {
            // `what()` is printed on a mismatch, so a failure shows the message as well as the
            // pointer.
            EXPECT_EQ(error.Pointer(), c.pointer) << error.what();
            EXPECT_NE(error.File().find("PhysicsSettings.json"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace Testing
