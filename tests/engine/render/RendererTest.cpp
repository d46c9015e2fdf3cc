// The renderer front end on the null back end: what is drawn, how it is batched, shared
// materials, blob shadows; and PNG screenshots.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "engine/core/Errors.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "tests/support/GlmExpect.h"
#include "tests/support/TestWorld.h"

using Engine::Material;
using Engine::Mesh;
using Engine::MeshRenderer;
using Engine::PrimitiveType;
using Engine::Ref;

namespace {

// Checks what the renderer picks to draw and how it groups it, using a back end without pixels, so
// no graphics context is needed. The fixture sets up a world, the renderer, a main camera and two
// materials. Tests add shapes and then either step frames and read the statistics of the last one
// drawn, or call Collect to look at the gathered batches, shadows and settings directly. The
// screenshot tests at the end need no world: they write images to a temporary folder, read them
// back or expect an error.
class RendererTest : public testing::Test {
protected:
    // `_renderer` is a reference and has to be bound here, through engine() and therefore
    // `_world`. That works because `_world` is declared first and so is already constructed.
    RendererTest() : _renderer(engine().AddModule<Engine::NullRenderer>(engine())) {
        auto& camera = _world.Create("Main Camera").AddComponent<Engine::Camera>();
        camera.SetIsMain(true);
        camera.SetScreenSize({160, 284});
        camera.GetTransform().SetPosition({0, 1, -6});
        _red =
            engine().GetResources().Add("Red", std::make_unique<Material>(glm::vec4(1, 0, 0, 1)));
        _blue =
            engine().GetResources().Add("Blue", std::make_unique<Material>(glm::vec4(0, 0, 1, 1)));
    }
    Engine::GameEngine& engine() { return _world.GetEngine(); }

    // With the default position shapes lie on top of each other, which is fine for tests that only
    // count them.
    MeshRenderer& Add(PrimitiveType type, const Ref<Material>& material,
                      const glm::vec3& position = {0, 0, 0}) {
        auto& object = _world.Create("Shape");
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(Mesh::Primitive(engine().GetResources(), type));
        renderer.SetSharedMaterial(material);
        return renderer;
    }

    // Must stay the first member: the constructor uses it to bind `_renderer`, and the materials
    // below have to be released before it goes.
    Testing::TestWorld _world;
    Engine::NullRenderer& _renderer;
    Ref<Material> _red;
    Ref<Material> _blue;
};

TEST_F(RendererTest, BatchesArePerMeshAndMaterial) {
    struct Group {
        PrimitiveType type;
        // Picks `_red` when true and `_blue` when false, as the table can't name the fixture's
        // members.
        bool red;
        int count;
    };
    struct Case {
        const char* name;
        std::vector<Group> groups;
        int batches;
        int visible;
    };
    // The batches expected are the distinct pairs of mesh and material. In the interleaved case
    // box, sphere, box, sphere gives 2 and not 4, so grouping must not depend on equal shapes
    // being added one after another.
    const Case cases[] = {
        {"nothing", {}, 0, 0},
        {"twelve identical boxes", {{PrimitiveType::Box, true, 12}}, 1, 12},
        {"boxes in two materials",
         {{PrimitiveType::Box, true, 3}, {PrimitiveType::Box, false, 4}},
         2,
         7},
        {"one material on two meshes",
         {{PrimitiveType::Box, true, 2}, {PrimitiveType::Capsule, true, 2}},
         2,
         4},
        {"interleaved pairs still share batches",
         {{PrimitiveType::Box, true, 1},
          {PrimitiveType::Sphere, false, 1},
          {PrimitiveType::Box, true, 1},
          {PrimitiveType::Sphere, false, 1}},
         2,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world, so the objects of each are remembered and removed before the
        // next.
        std::vector<Engine::GameObject*> made;
        for (const Group& group : c.groups)
            for (int i = 0; i < group.count; ++i)
                made.push_back(
                    &Add(group.type, group.red ? _red : _blue, {i * 1.5f, 0, 0}).GetGameObject());
        _world.StepFrames(1);
        EXPECT_EQ(_renderer.LastFrameStats().batches, c.batches);
        EXPECT_EQ(_renderer.LastFrameStats().visibleRenderers, c.visible);
        // Immediate, so that nothing is left for the next case's frame: the twelve boxes would
        // otherwise raise its count from 7 to 19.
        for (Engine::GameObject* object : made)
            engine().DestroyImmediate(*object);
    }
}

// Six boxes are added and one is visible; each of the others is held back by a different cause, so
// a count above 1 means that one of the checks is not working.
TEST_F(RendererTest, HiddenRenderersAreNotDrawn) {
    Add(PrimitiveType::Box, _red);  // always drawn
    Add(PrimitiveType::Box, _red).SetEnabled(false);
    Add(PrimitiveType::Box, _red).GetGameObject().SetActive(false);
    auto& parent = _world.Create("Inactive parent");
    Add(PrimitiveType::Box, _red).GetTransform().SetParent(&parent.GetTransform());
    // Switched off after the child is attached. The child's own active flag is never touched, so
    // the renderer has to take the parents into account.
    parent.SetActive(false);
    Add(PrimitiveType::Box, nullptr);
    Add(PrimitiveType::Box, _red).SetMesh(nullptr);
    _world.StepFrames(1);
    EXPECT_EQ(_renderer.LastFrameStats().visibleRenderers, 1);
    EXPECT_EQ(_renderer.LastFrameStats().batches, 1);
}

TEST_F(RendererTest, NothingIsDrawnWithoutAMainCamera) {
    Add(PrimitiveType::Box, _red);
    // The camera still exists and only loses its flag, so the renderer must not fall back on just
    // any camera it finds.
    engine().FindObjectOfType<Engine::Camera>()->SetIsMain(false);
    _world.StepFrames(1);
    EXPECT_EQ(_renderer.LastFrameStats().visibleRenderers, 0);
    EXPECT_FALSE(_renderer.Collect().hasCamera);
}

TEST_F(RendererTest, ChangingASharedMaterialChangesEveryRendererUsingIt) {
    MeshRenderer& a = Add(PrimitiveType::Box, _red, {-1, 0, 0});
    MeshRenderer& b = Add(PrimitiveType::Sphere, _red, {1, 0, 0});
    Add(PrimitiveType::Box, _blue, {0, 2, 0});
    // Set through `a` and read back through `b`: both hold the same material, not a copy of it.
    a.SharedMaterial()->SetColor({0, 1, 0, 1});

    EXPECT_EQ(b.SharedMaterial()->Color(), glm::vec4(0, 1, 0, 1));
    const Engine::RenderFrame frame = _renderer.Collect();
    // Red box, red sphere and blue box. The indices below rely on batches coming in the order
    // their first shapes were added.
    ASSERT_EQ(frame.batches.size(), 3u);
    EXPECT_EQ(frame.batches[0].material->Color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(frame.batches[1].material->Color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(frame.batches[2].material->Color(), glm::vec4(0, 0, 1, 1));
}

TEST_F(RendererTest, ShadowsLieOnTheGroundUnderTheirCastersAtWorldScale) {
    Engine::RenderSettings settings;
    // Not zero, so shadows placed at a fixed height of 0 would be noticed.
    settings.groundHeight = 0.25f;
    _renderer.SetSettings(settings);
    MeshRenderer& big = Add(PrimitiveType::Box, _red, {3, 4, 5});
    big.GetTransform().SetLocalScale({2, 1, 2});
    big.SetCastShadows(true);
    Add(PrimitiveType::Sphere, _red, {-2, 1, 0}).SetCastShadows(true);
    Add(PrimitiveType::Box, _blue);  // casts none

    _world.StepFrames(1);
    EXPECT_EQ(_renderer.LastFrameStats().shadows, 2);
    const Engine::RenderFrame frame = _renderer.Collect();
    ASSERT_EQ(frame.shadows.size(), 2u);
    // x and z come from the caster and y from the ground: a box at (3, 4, 5) has its shadow at (3,
    // 0.25, 5).
    Testing::ExpectNear(frame.shadows[0].centre, {3, 0.25f, 5});
    Testing::ExpectNear(frame.shadows[1].centre, {-2, 0.25f, 0});
    // Twice as wide at twice the scale.
    EXPECT_NEAR(frame.shadows[0].radius, 2.0f * frame.shadows[1].radius, 1e-4f);
}

TEST_F(RendererTest, ALiveEnvironmentColoursTheSkyAndLightUntilItIsSwitchedOff) {
    Engine::RenderSettings settings;
    settings.groundHeight = 0.25f;
    _renderer.SetSettings(settings);
    auto& dusk = _world.Create("Dusk").AddComponent<Engine::Environment>();
    dusk.SetSkyTop({0.3f, 0.1f, 0.4f});
    dusk.SetAmbientGround({0.2f, 0.1f, 0.0f});
    auto& noon = _world.Create("Noon").AddComponent<Engine::Environment>();
    noon.SetSkyTop({0.2f, 0.6f, 1.0f});

    // The last one made live wins; the renderer's own ground and light direction stay.
    Engine::RenderFrame frame = _renderer.Collect();
    Testing::ExpectNear(frame.settings.skyTop, {0.2f, 0.6f, 1.0f});
    EXPECT_FLOAT_EQ(frame.settings.groundHeight, 0.25f);
    Testing::ExpectNear(frame.settings.lightDirection, settings.lightDirection);
    // Dusk has to come back with its own values, so a newer environment may hide an older one but
    // not overwrite it.
    noon.SetEnabled(false);
    frame = _renderer.Collect();
    Testing::ExpectNear(frame.settings.skyTop, {0.3f, 0.1f, 0.4f});
    Testing::ExpectNear(frame.settings.ambientGround, {0.2f, 0.1f, 0.0f});
    // Destroying must end an environment's effect just as disabling does. With none left, the
    // renderer's own settings return unchanged.
    engine().DestroyImmediate(dusk.GetGameObject());
    frame = _renderer.Collect();
    Testing::ExpectNear(frame.settings.skyTop, settings.skyTop);
}

TEST_F(RendererTest, ADrawIntervalDrawsOneFrameInN) {
    Add(PrimitiveType::Box, _red);
    _renderer.SetDrawInterval(4);
    _world.StepFrames(12);
    EXPECT_EQ(_renderer.FramesDrawn(), 3) << "frames 4, 8 and 12";
    EXPECT_EQ(_renderer.LastFrameStats().batches, 1);

    // The count of frames drawn carries on from 3, and both new frames are drawn, which makes 5.
    _renderer.SetDrawInterval(0);
    _world.StepFrames(2);
    EXPECT_EQ(_renderer.FramesDrawn(), 5) << "an interval below 1 draws every frame";
}

TEST_F(RendererTest, TheNullRendererHasNoPixels) {
    // A frame is stepped first, so the error can't be put down to nothing having been rendered
    // yet.
    _world.StepFrames(1);
    EXPECT_THROW(_renderer.ReadFrame(), Engine::InvalidOperationError);
}

TEST(ScreenshotTest, WritesAPngTopRowFirstMakingItsFolder) {
    Testing::TempDir dir;
    Engine::Screenshot image{3, 2, {}};
    // Red runs 0, 40, 80 in the top row and 120, 160, 200 in the bottom one, so swapped rows or
    // pixels can't go unnoticed.
    for (int i = 0; i < 6; ++i)
        image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(40 * i), 10, 200, 255});
    const auto file = dir.Path() / "shots" / "today" / "frame.png";
    Engine::WritePng(file, image);

    int width = 0, height = 0, channels = 0;
    unsigned char* read = stbi_load(file.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(read, nullptr) << stbi_failure_reason();
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    // 3 by 2 pixels of 4 bytes are 24 bytes; loading with 4 channels gives the same layout as the
    // image.
    EXPECT_EQ(std::vector<std::uint8_t>(read, read + 24), image.pixels);
    stbi_image_free(read);
}

TEST(ScreenshotTest, FlipRowsReversesTheRows) {
    Engine::Screenshot image{2, 3, {}};
    // Each row of 2 pixels is 8 bytes, all holding the row's number. With three rows the middle
    // one must stay in place.
    for (std::uint8_t row = 0; row < 3; ++row)
        for (int i = 0; i < 8; ++i)
            image.pixels.push_back(row);
    Engine::FlipRows(image);
    EXPECT_EQ(image.At(1, 0), glm::u8vec4(2));
    EXPECT_EQ(image.At(0, 1), glm::u8vec4(1));
    EXPECT_EQ(image.At(1, 2), glm::u8vec4(0));
}

TEST(ScreenshotTest, FailuresNameTheFile) {
    Testing::TempDir dir;
    const auto blocker = dir.Write("taken", "a file where a folder should be");
    Engine::Screenshot image{1, 1, {0, 0, 0, 255}};
    // The first path needs a folder where a file already is; the second is itself a folder and
    // can't be opened as a file.
    const auto cases = {blocker / "frame.png", dir.Path()};
    for (const auto& file : cases) {
        SCOPED_TRACE(file.string());
        // Caught by hand because the message has to be examined too, not just the type of the
        // error.
        try {
            Engine::WritePng(file, image);
            ADD_FAILURE() << "wrote without an error";
        } catch (const Engine::ScreenshotError& error) {
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos)
                << error.what();
        }
    }
    // The folder is a good one here, so the error must come from the image having no pixels.
    EXPECT_THROW(Engine::WritePng(dir.Path() / "empty.png", Engine::Screenshot{}),
                 Engine::ScreenshotError);
}

}  // namespace
