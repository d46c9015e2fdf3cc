// The OpenGL back end off screen: pixels of a small scene, repeatable frames, instanced batches,
// shared materials, blob shadows and screenshots. Few and small frames, as software GL is slow.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <stb_image.h>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/EglOffscreenContext.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OpenGLRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/TestWorld.h"

using Engine::Material;
using Engine::Mesh;
using Engine::MeshRenderer;
using Engine::PrimitiveType;
using Engine::Ref;
using Engine::Screenshot;

namespace {

// Draws small scenes through the OpenGL back end and judges the pixels read back. The fixture
// builds a world with the renderer as a module, a main camera and one red material; a test adds
// shapes to it, steps frames, then reads the last one. Sample points are mostly given in world
// space and projected through that same camera, so they follow it when a test moves it. Colours
// are checked with tolerances or channel ratios, and byte for byte where two images must be the
// same. Without an off-screen context the tests are skipped.
constexpr int Width = Testing::RenderWidth;
constexpr int Height = Testing::RenderHeight;

// Drops alpha and widens the channels to int, so that vector differences can go negative and a
// streamed channel prints as a number, not as a character.
glm::ivec3 Rgb(const glm::u8vec4& pixel) {
    return glm::ivec3(pixel);
}

// `expected` is in 0 to 1 and is scaled and rounded before comparing: 0.25 becomes 63.75, then 64,
// so a tolerance of 2 accepts 62 to 66. The checks don't stop at the first miss, so every channel
// that is off gets reported.
void ExpectColour(const glm::u8vec4& pixel, const glm::vec3& expected, int tolerance,
                  const char* where) {
    const glm::ivec3 want(glm::round(expected * 255.0f));
    const glm::ivec3 got = Rgb(pixel);
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(std::abs(got[i] - want[i]), tolerance)
            << where << ": got (" << got.x << ", " << got.y << ", " << got.z << "), want ("
            << want.x << ", " << want.y << ", " << want.z << ")";
}

class OpenGLRendererTest : public testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        std::unique_ptr<Engine::EglOffscreenContext> context = Testing::TryOffscreenContext(reason);
        // Skipping in SetUp also keeps the test body from running, so no test sees the null
        // `_renderer` and `_camera`.
        if (!context)
            GTEST_SKIP() << reason;
        _renderer = &engine().AddModule<Engine::OpenGLRenderer>(engine(), std::move(context));
        _camera = &Testing::AddMainCamera(_world);
        _red = engine().GetResources().Add(
            "Red", std::make_unique<Material>(glm::vec4(0.9f, 0.1f, 0.1f, 1)));
    }
    Engine::GameEngine& engine() { return _world.GetEngine(); }

    MeshRenderer& Add(PrimitiveType type, const Ref<Material>& material,
                      const glm::vec3& position) {
        // Shapes given the same type and material are meant to end up in one batch, which the draw
        // call counts below rely on. The reference returned lets a test go on to scale the shape
        // or turn on its shadow.
        auto& object = _world.Create("Shape");
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(Mesh::Primitive(engine().GetResources(), type));
        renderer.SetSharedMaterial(material);
        return renderer;
    }
    // The image pixel (top-down) where a world point lands.
    glm::u8vec4 PixelAt(const Screenshot& image, const glm::vec3& world) const {
        const glm::vec3 screen = _camera->WorldToScreenPoint(world);
        // Screen y counts up from the bottom while image rows count down from the top: y = 0 is
        // row 283 and y = 283 is row 0. The point has to project onto the screen, as nothing here
        // clamps it.
        return image.At(static_cast<int>(screen.x), Height - 1 - static_cast<int>(screen.y));
    }
    Screenshot Draw() {
        // Changes made to the scene since the last call show up only through this step; reading
        // alone would give the old frame.
        _world.StepFrames(1);
        return _renderer->ReadFrame();
    }

    // Declared before `_red` so that it is destroyed after it: the material reference is let go
    // while the engine still exists.
    Testing::TestWorld _world;
    Engine::OpenGLRenderer* _renderer = nullptr;
    Engine::Camera* _camera = nullptr;
    Ref<Material> _red;
};

TEST_F(OpenGLRendererTest, DrawsALitBoxOnTheSkyTheSameEveryTime) {
    Add(PrimitiveType::Box, _red, {0, 0, 0});
    const Screenshot first = Draw();
    ASSERT_EQ(first.width, Width);
    ASSERT_EQ(first.height, Height);

    const glm::ivec3 centre = Rgb(first.At(Width / 2, Height / 2));
    EXPECT_GT(centre.r, 120) << "the box's face is lit";
    // A ratio instead of a fixed colour leaves room for the lighting: with red at 150, green may
    // reach 49. The material's own green is a ninth of its red.
    EXPECT_LT(centre.g, centre.r / 3);
    EXPECT_LT(centre.b, centre.r / 3);
    const Engine::RenderSettings& sky = _renderer->Settings();
    // The sky gradient runs from the bottom colour at the bottom edge to the top colour at the
    // top edge, so the outermost rows are within a step of each.
    ExpectColour(first.At(Width / 2, 0), sky.skyTop, 2, "top row");
    ExpectColour(first.At(0, Height - 1), sky.skyBottom, 2, "bottom row");
    for (const glm::u8vec4& pixel : {first.At(0, 0), first.At(Width - 1, Height / 2)})
        EXPECT_EQ(pixel.a, 255);

    // Nothing in the scene changes between the two draws, but a frame has passed, so a picture
    // that depended on the frame count or the clock would fail here.
    const Screenshot second = Draw();
    EXPECT_TRUE(first.pixels == second.pixels) << "two frames of one scene differ";
}

TEST_F(OpenGLRendererTest, LookalikesShareOneInstancedDrawAndOneSharedMaterial) {
    Add(PrimitiveType::Box, _red, {-0.8f, 0, 0});
    Add(PrimitiveType::Box, _red, {0.8f, 0, 0});
    _world.StepFrames(1);
    // The sky and one batch.
    EXPECT_EQ(_renderer->DrawCalls(), 2);
    // x runs from -2.0 to 1.8. The batch grows from 2 to 22 shapes, yet the number of draw calls
    // must stay at 2.
    for (int i = 0; i < 20; ++i)
        Add(PrimitiveType::Box, _red, {-2.0f + 0.2f * i, -2.0f, 3.0f});
    _world.StepFrames(1);
    EXPECT_EQ(_renderer->DrawCalls(), 2);
    EXPECT_EQ(_renderer->LastFrameStats().visibleRenderers, 22);

    // The colour is changed after frames have already been drawn with the material, so a back end
    // that kept the old colour would still show red boxes.
    _red->SetColor({0.1f, 0.9f, 0.1f, 1});
    const Screenshot image = Draw();
    for (const float x : {-0.8f, 0.8f}) {
        SCOPED_TRACE(x);
        // z = -0.5 is the box's front face; the row of twenty lies farther back, at z = 3.
        const glm::ivec3 pixel = Rgb(PixelAt(image, {x, 0, -0.5f}));
        EXPECT_GT(pixel.g, 120);
        EXPECT_LT(pixel.r, pixel.g / 3);
    }
}

TEST_F(OpenGLRendererTest, ACastingRendererDarkensTheGroundUnderIt) {
    _camera->GetTransform().SetPositionAndRotation({0, 3, -6},
                                                   Engine::QuaternionFromEuler({25, 0, 0}));
    const Ref<Material> grass = engine().GetResources().Add(
        "Grass", std::make_unique<Material>(glm::vec4(0.3f, 0.8f, 0.3f, 1)));
    MeshRenderer& ground = Add(PrimitiveType::Plane, grass, {0, 0, 0});
    ground.GetTransform().SetLocalScale({20, 1, 20});
    // Raised so that the ground below stays in view: the line from the camera to the origin passes
    // about 1.34 from the ball's centre.
    MeshRenderer& ball = Add(PrimitiveType::Sphere, _red, {0, 1.5f, 0});

    const Screenshot plain = Draw();
    // The only change between the two images, so a difference at a ground point comes from the
    // shadow.
    ball.SetCastShadows(true);
    const Screenshot shadowed = Draw();
    const glm::ivec3 before = Rgb(PixelAt(plain, {0, 0, 0}));
    const glm::ivec3 after = Rgb(PixelAt(shadowed, {0, 0, 0}));
    EXPECT_LT(after.g, before.g - 30) << "no shadow under the ball";
    const glm::ivec3 away = Rgb(PixelAt(shadowed, {3, 0, -1}));
    // Exact equality, as this point is over 3 units from the shadow's centre and must not be
    // touched at all.
    EXPECT_EQ(away, Rgb(PixelAt(plain, {3, 0, -1}))) << "the shadow spreads beyond the ball";
    EXPECT_EQ(shadowed.At(Width / 2, Height / 2).a, 255);
}

TEST_F(OpenGLRendererTest, LinesAndParticlesBlendOverTheSceneBehindWhatIsInFront) {
    Add(PrimitiveType::Box, _red, {0, 0, 0});
    auto& band = _world.Create("Band").AddComponent<Engine::LineRenderer>();
    // Across the top of the screen, and through the box from behind it.
    band.SetPositions({{-1.5f, 1.2f, 0}, {1.5f, 1.2f, 0}});
    // The band covers y from 1.15 to 1.25, so the sample at 1.45 must be sky again.
    band.SetWidth(0.1f);
    band.SetColor({0.25f, 0.15f, 0.05f, 1.0f});
    auto& hidden = _world.Create("Behind").AddComponent<Engine::LineRenderer>();
    // z = 1 is behind the box as seen from the camera at z = -4. The ends reach past the box's
    // sides, so one line tests both the hidden and the visible case.
    hidden.SetPositions({{-1.5f, 0, 1}, {1.5f, 0, 1}});
    hidden.SetWidth(0.2f);
    hidden.SetColor({0, 0, 1, 1});
    auto& glass = _world.Create("Glass").AddComponent<Engine::LineRenderer>();
    glass.SetPositions({{-1.5f, -1.2f, 0}, {1.5f, -1.2f, 0}});
    glass.SetWidth(0.2f);
    glass.SetColor({0, 0, 0, 0.5f});
    auto& object = _world.Create("Puff");
    object.GetTransform().SetPosition({0, -2.2f, 0});
    auto& puff = object.AddComponent<Engine::ParticleEffect>();
    // No steady emission, no speed and no gravity: the three burst particles stay where the effect
    // is, and the sample point can be fixed beforehand.
    puff.SetEmissionRate(0.0f);
    puff.SetBurstCount(3);
    puff.SetStartSpeed(0.0f);
    puff.SetGravity(0.0f);
    puff.SetStartSize(0.4f);
    puff.SetColor({0.1f, 0.8f, 0.1f, 1.0f});
    puff.Play();

    const Screenshot image = Draw();
    // The sky, the box, the lines in one call and the particles in one call.
    EXPECT_EQ(_renderer->DrawCalls(), 4);
    // The hidden line counts as well, since the depth test works on pixels and not on whole lines.
    EXPECT_EQ(_renderer->LastFrameStats().lines, 3);
    ExpectColour(PixelAt(image, {0, 1.2f, 0}), glm::vec3(band.Color()), 2, "the band");
    const glm::ivec3 skyAbove = Rgb(PixelAt(image, {0, 1.45f, 0}));
    EXPECT_GT(skyAbove.b, 200) << "the band is only its width";
    const glm::ivec3 box = Rgb(PixelAt(image, {0.3f, 0, -0.5f}));
    EXPECT_GT(box.r, 120);
    EXPECT_LT(box.b, 60) << "a line behind the box shows through it";
    EXPECT_GT(Rgb(PixelAt(image, {1.3f, 0, 1})).b, Rgb(PixelAt(image, {1.3f, 0, 1})).r + 60)
        << "the line behind the box is drawn where nothing is in front of it";
    // Half black over the sky: half as bright, the frame still opaque.
    const glm::ivec3 sky = Rgb(PixelAt(image, {0, -1.45f, 0}));
    // The sky is sampled 0.25 below the glass, where the gradient is slightly different, hence the
    // tolerance of 6: a sky channel of 200 accepts 94 to 106.
    const glm::ivec3 tinted = Rgb(PixelAt(image, {0, -1.2f, 0}));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(tinted[i], sky[i] / 2, 6) << "channel " << i;
    EXPECT_EQ(PixelAt(image, {0, -1.2f, 0}).a, 255);
    const glm::ivec3 dot = Rgb(PixelAt(image, {0.05f, -2.2f, 0}));
    EXPECT_GT(dot.g, dot.r + 60) << "no particle at the effect";
    EXPECT_GT(dot.g, dot.b + 60) << "no particle at the effect";
}

TEST_F(OpenGLRendererTest, ABurstIsACloudOfDotsAroundItsEffectThatClears) {
    auto& object = _world.Create("Merge");
    auto& burst = object.AddComponent<Engine::ParticleEffect>();
    burst.SetEmissionRate(0.0f);
    burst.SetBurstCount(30);
    burst.SetDuration(0.1f);
    burst.SetSpread(1.0f);
    burst.SetStartSpeed(2.5f);
    burst.SetGravity(2.0f);
    burst.SetStartSize(0.15f);
    burst.SetColor({1.0f, 0.5f, 0.1f, 1.0f});
    // Taken before Play, this is the bare sky: the baseline for the dot count and for the last
    // comparison.
    const Screenshot before = Draw();
    burst.Play();
    _world.StepFrames(12);
    const Screenshot during = _renderer->ReadFrame();

    // Orange dots over the sky, spread out on every side of the effect.
    const glm::vec3 centre = _camera->WorldToScreenPoint({0, 0, 0});
    int changed = 0;
    int quarters[4] = {0, 0, 0, 0};
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const glm::ivec3 was = Rgb(before.At(x, y));
            const glm::ivec3 now = Rgb(during.At(x, y));
            // A pixel must be orange and also have become redder than before, so a warm patch of
            // sky is not counted. The pure particle colour is about (255, 128, 26), a red-blue gap
            // of 229.
            if (now.r - now.b > 60 && now.r - was.r > 40) {
                ++changed;
                const bool right = x > centre.x;
                const bool up = Height - 1 - y > centre.y;
                // Right adds 1 and up adds 2, so 0 is lower left, 1 lower right, 2 upper left and
                // 3 upper right.
                ++quarters[(right ? 1 : 0) + (up ? 2 : 0)];
            }
        }
    EXPECT_GT(changed, 200);
    for (int q = 0; q < 4; ++q)
        EXPECT_GT(quarters[q], 10) << "quarter " << q;

    // Stop has to remove live particles at once: the very next frame is compared with the empty
    // one.
    burst.Stop();
    EXPECT_TRUE(Draw().pixels == before.pixels) << "a cleared burst leaves nothing behind";
}

TEST_F(OpenGLRendererTest, ARequestedScreenshotIsThatFrameAsAPng) {
    Add(PrimitiveType::Capsule, _red, {0, 0, 0});
    Testing::TempDir dir;
    const auto file = dir.Path() / "shots" / "capsule.png";
    // The frame is an absolute number, hence the current count plus 2: still pending after one
    // step, written in the second.
    _renderer->RequestScreenshot(file, engine().GetTime().FrameCount() + 2);
    _world.StepFrames(1);
    EXPECT_TRUE(_renderer->ScreenshotPending());
    _world.StepFrames(1);
    EXPECT_FALSE(_renderer->ScreenshotPending());
    // No step lies between the screenshot and this read, so both hold the same frame.
    const Screenshot drawn = _renderer->ReadFrame();

    int width = 0, height = 0, channels = 0;
    unsigned char* read = stbi_load(file.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(read, nullptr) << stbi_failure_reason();
    EXPECT_EQ(width, Width);
    EXPECT_EQ(height, Height);
    const std::vector<std::uint8_t> png(read, read + drawn.pixels.size());
    stbi_image_free(read);
    EXPECT_TRUE(png == drawn.pixels);
}

TEST_F(OpenGLRendererTest, AScreenshotIsDrawnWhateverTheDrawInterval) {
    Add(PrimitiveType::Capsule, _red, {0, 0, 0});
    // None of the three frames stepped is due at this interval, so the single frame drawn is the
    // one the screenshot forced.
    _renderer->SetDrawInterval(1000);
    Testing::TempDir dir;
    const auto file = dir.Path() / "capsule.png";
    _renderer->RequestScreenshot(file, engine().GetTime().FrameCount() + 3);
    _world.StepFrames(3);
    EXPECT_FALSE(_renderer->ScreenshotPending());
    EXPECT_EQ(_renderer->FramesDrawn(), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

}  // namespace
