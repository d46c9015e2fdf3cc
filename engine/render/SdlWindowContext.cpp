#include "engine/render/SdlWindowContext.h"

#include <algorithm>
#include <string_view>

#include <SDL.h>
#include <fmt/format.h>

namespace Engine {

namespace {

[[noreturn]] void Fail(const char* step) {
    throw GraphicsContextError(fmt::format("the game window: {} failed: {}", step, SDL_GetError()));
}

// The share of the display's usable area a fitted window may take: the rest is left for the
// title bar and borders, which the usable bounds do not count.
constexpr float DisplayShare = 0.92f;

glm::ivec2 FitDisplay(glm::ivec2 size) {
    SDL_Rect usable;
    const int display = 0;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w < 1 || usable.h < 1)
        return size;
    const glm::vec2 room = glm::vec2(usable.w, usable.h) * DisplayShare;
    const float scale =
        std::min({1.0f, room.x / static_cast<float>(size.x), room.y / static_cast<float>(size.y)});
    return glm::max(glm::ivec2(glm::round(glm::vec2(size) * scale)), glm::ivec2(1));
}

// The placement shrunk to fit the display its middle lies on; nothing when it lies on none.
std::optional<WindowPlacement> OnADisplay(const WindowPlacement& placement) {
    const glm::ivec2 middle = placement.position + placement.size / 2;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display, &bounds) != 0)
            continue;
        if (middle.x < bounds.x || middle.x >= bounds.x + bounds.w || middle.y < bounds.y ||
            middle.y >= bounds.y + bounds.h)
            continue;
        SDL_Rect usable = bounds;
        SDL_GetDisplayUsableBounds(display, &usable);
        WindowPlacement fitted = placement;
        fitted.size =
            glm::max(glm::min(placement.size, glm::ivec2(usable.w, usable.h)), glm::ivec2(1));
        return fitted;
    }
    return std::nullopt;
}

}  // namespace

std::unique_ptr<SdlWindowContext> SdlWindowContext::Create(const WindowDescription& description) {
    std::unique_ptr<SdlWindowContext> made(new SdlWindowContext());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        Fail("starting SDL's video");
    // Without a display SDL falls back to a driver that shows nothing; a window nobody can see
    // is only wanted when named (SDL_VIDEODRIVER=offscreen, for checks on a machine without one).
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string_view driver = current != nullptr ? current : "";
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((driver == "offscreen" || driver == "dummy") && (named == nullptr || *named == '\0'))
        throw GraphicsContextError(
            "the game window: no display found (SDL fell back to its invisible driver); set "
            "SDL_VIDEODRIVER=offscreen to draw unseen");
    // The GL driver stays loaded for the rest of the process, as SDL's video does: SDL unloads
    // it with the last window, orphaning the driver's own allocations (LeakSanitizer reports
    // them), and the next window would only load it again. A failure shows when the window opens.
    static const bool driverKept = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)driverKept;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer multisamples its own framebuffer; the window's needs neither samples nor depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (description.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    const std::optional<WindowPlacement> placed =
        description.placement ? OnADisplay(*description.placement) : std::nullopt;
    const glm::ivec2 size = placed                   ? placed->size
                            : description.fitDisplay ? FitDisplay(description.size)
                                                     : description.size;
    const glm::ivec2 position =
        placed ? placed->position : glm::ivec2(static_cast<int>(SDL_WINDOWPOS_CENTERED));
    SDL_Window* window =
        SDL_CreateWindow(description.title.c_str(), position.x, position.y, size.x, size.y, flags);
    if (window == nullptr)
        Fail("opening the window");
    made->_window = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr)
        Fail("creating an OpenGL 3.3 core context");
    made->_context = context;
    made->MakeCurrent();
    // Adaptive sync first, then plain; a driver with neither just swaps at once.
    if (description.vsync && SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
    if (!description.vsync)
        SDL_GL_SetSwapInterval(0);
    if (placed && placed->fullscreen)
        made->ToggleFullscreen();
    return made;
}

SdlWindowContext::~SdlWindowContext() {
    if (_context != nullptr)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window != nullptr)
        SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    // SDL's video is left started, as the EGL display is off screen: quitting it unloads the GL
    // driver while allocations of the driver's own are still held by it, and the next window
    // (or the SDL input source) takes it up again at no cost.
}

void SdlWindowContext::MakeCurrent() {
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window),
                           static_cast<SDL_GLContext>(_context)) != 0)
        Fail("making the window's context current");
}

glm::ivec2 SdlWindowContext::DrawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &width, &height);
    return {width, height};
}

std::uint32_t SdlWindowContext::WindowId() const {
    return SDL_GetWindowID(static_cast<SDL_Window*>(_window));
}

bool SdlWindowContext::IsFullscreen() const {
    const Uint32 flags = SDL_GetWindowFlags(static_cast<SDL_Window*>(_window));
    return (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindowContext::ToggleFullscreen() {
    auto* window = static_cast<SDL_Window*>(_window);
    if (IsFullscreen()) {
        SDL_SetWindowFullscreen(window, 0);
        return;
    }
    // The window's own place and size, for Placement() and the way back.
    _windowed = Placement();
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

WindowPlacement SdlWindowContext::Placement() const {
    if (IsFullscreen())
        return {_windowed.position, _windowed.size, true};
    auto* window = static_cast<SDL_Window*>(_window);
    WindowPlacement placement;
    SDL_GetWindowPosition(window, &placement.position.x, &placement.position.y);
    SDL_GetWindowSize(window, &placement.size.x, &placement.size.y);
    return placement;
}

void SdlWindowContext::Present() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window));
}

}  // namespace Engine
