// The desktop's window, window input and off-screen context in the headless WebAssembly program
// (stickfling.js under node): it is the desktop's main unchanged, and these stand in for the SDL
// and EGL leaves, which do not exist there. Each says at once that it cannot be made, so the
// program's own messages tell the player to run headless (and that it draws no screenshots).

#include "engine/input/SdlInputSource.h"
#include "engine/render/EglOffscreenContext.h"
#include "engine/render/SdlWindowContext.h"

namespace Engine {

namespace {
constexpr const char* NoWindow =
    "the WebAssembly program has no window (the page is the browser's)";
}  // namespace

std::unique_ptr<SdlWindowContext> SdlWindowContext::Create(const WindowDescription&) {
    throw GraphicsContextError(NoWindow);
}
SdlWindowContext::~SdlWindowContext() = default;
void SdlWindowContext::MakeCurrent() {}
glm::ivec2 SdlWindowContext::DrawableSize() const {
    return glm::ivec2(1);
}
void SdlWindowContext::Present() {}
std::uint32_t SdlWindowContext::WindowId() const {
    return 0;
}
void SdlWindowContext::ToggleFullscreen() {}
WindowPlacement SdlWindowContext::Placement() const {
    return _windowed;
}

SdlInputSource::SdlInputSource(std::uint32_t) {
    throw GraphicsContextError(NoWindow);
}
SdlInputSource::~SdlInputSource() = default;
void SdlInputSource::Poll(std::int64_t, std::vector<PointerEvent>&) {}
void SdlInputSource::PollSignals(std::int64_t, FrameSignals&) {}

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::Create() {
    throw GraphicsContextError(
        "the WebAssembly program draws nothing off screen: take "
        "screenshots with the desktop build or in the browser");
}
EglOffscreenContext::~EglOffscreenContext() = default;
void EglOffscreenContext::MakeCurrent() {}

}  // namespace Engine
