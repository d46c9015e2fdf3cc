// The window back end draws what the off-screen one draws. SDL's offscreen video driver stands
// in for a display, so the test needs no X server.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/EglOffscreenContext.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OpenGLRenderer.h"
#include "engine/render/SdlWindowContext.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/TestWorld.h"

namespace {

// One frame of a small scene drawn through `context`.
Engine::Screenshot DrawScene(std::unique_ptr<Engine::GraphicsContext> context) {
    Testing::TestWorld world;
    auto& engine = world.GetEngine();
    auto& renderer = engine.AddModule<Engine::OpenGLRenderer>(engine, std::move(context));
    Testing::AddMainCamera(world, {90, 160});
    auto& box = world.Create("Box").AddComponent<Engine::MeshRenderer>();
    box.GetTransform().SetEulerAngles({20, 30, 0});
    box.SetMesh(Engine::Mesh::Primitive(engine.GetResources(), Engine::PrimitiveType::Box));
    box.SetSharedMaterial(engine.GetResources().Add(
        "Orange", std::make_unique<Engine::Material>(glm::vec4(1, 0.5f, 0.1f, 1))));
    world.StepFrames(1);
    return renderer.ReadFrame();
}

TEST(SdlWindowContextTest, AWindowShowsTheSameFrameAsOffScreen) {
    // Off screen first: the EGL display it leaves open keeps Mesa's driver loaded when SDL
    // unloads its own GL library with the window, so the driver's internal allocations are not
    // orphaned (LeakSanitizer would report them).
    std::string reason;
    std::unique_ptr<Engine::GraphicsContext> offscreen = Testing::TryOffscreenContext(reason);
    if (!offscreen)
        GTEST_SKIP() << reason;
    const Engine::Screenshot drawn = DrawScene(std::move(offscreen));

    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::unique_ptr<Engine::GraphicsContext> window;
    try {
        window = Engine::SdlWindowContext::Create({.size = {90, 160}, .vsync = false});
    } catch (const Engine::GraphicsContextError& error) {
        GTEST_SKIP() << "no window here: " << error.what();
    }
    EXPECT_TRUE(window->HasWindow());
    const Engine::Screenshot shown = DrawScene(std::move(window));

    EXPECT_EQ(shown.width, drawn.width);
    EXPECT_EQ(shown.height, drawn.height);
    EXPECT_TRUE(shown.pixels == drawn.pixels);
}

// A window placed where it was left opens there; one whose middle lies on no display opens centred
// instead; F11's switch keeps the windowed place for when the player comes back from fullscreen.
TEST(SdlWindowContextTest, AWindowOpensWhereItWasLeftAndRemembersItsPlaceThroughFullscreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const Engine::WindowPlacement left{.position = {30, 40}, .size = {90, 160}};
    std::unique_ptr<Engine::SdlWindowContext> window;
    try {
        window = Engine::SdlWindowContext::Create(
            {.size = {200, 300}, .vsync = false, .placement = left});
    } catch (const Engine::GraphicsContextError& error) {
        GTEST_SKIP() << "no window here: " << error.what();
    }
    EXPECT_EQ(window->Placement(), left);
    EXPECT_FALSE(window->IsFullscreen());
    window->ToggleFullscreen();
    EXPECT_TRUE(window->IsFullscreen());
    EXPECT_EQ(window->Placement(), (Engine::WindowPlacement{left.position, left.size, true}));
    window->ToggleFullscreen();
    EXPECT_FALSE(window->IsFullscreen());
    window.reset();

    // Far off every display: the remembered place is not used, the size asked for is.
    window = Engine::SdlWindowContext::Create(
        {.size = {80, 120},
         .vsync = false,
         .placement = Engine::WindowPlacement{.position = {-50000, -50000}, .size = {90, 160}}});
    EXPECT_EQ(window->Placement().size, glm::ivec2(80, 120));
    window.reset();

    // Left fullscreen: it opens fullscreen, over its windowed place.
    window = Engine::SdlWindowContext::Create(
        {.size = {80, 120},
         .vsync = false,
         .placement = Engine::WindowPlacement{left.position, left.size, true}});
    EXPECT_TRUE(window->IsFullscreen());
    EXPECT_EQ(window->Placement().size, left.size);
}

}  // namespace
