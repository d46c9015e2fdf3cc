#pragma once
// Shared set-up of the pixel tests: an off-screen GL context (or the reason there is none, for
// GTEST_SKIP) and a main camera at a small portrait screen size, four metres behind the origin.

#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/EglOffscreenContext.h"
#include "tests/support/TestWorld.h"

namespace Testing {

constexpr int RenderWidth = 160;
constexpr int RenderHeight = 284;

// The context, or nullptr with `reason` filled in.
inline std::unique_ptr<Engine::EglOffscreenContext> TryOffscreenContext(std::string& reason) {
    try {
        return Engine::EglOffscreenContext::Create();
    } catch (const Engine::GraphicsContextError& error) {
        reason = std::string("no off-screen OpenGL here: ") + error.what();
        return nullptr;
    }
}

inline Engine::Camera& AddMainCamera(TestWorld& world,
                                     glm::ivec2 screen = {RenderWidth, RenderHeight}) {
    auto& camera = world.Create("Main Camera").AddComponent<Engine::Camera>();
    camera.SetIsMain(true);
    camera.SetScreenSize(screen);
    camera.GetTransform().SetPosition({0, 0, -4});
    return camera;
}

}  // namespace Testing
