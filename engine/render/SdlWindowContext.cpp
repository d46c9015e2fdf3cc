#include "engine/render/SdlWindowContext.h"

#include <SDL.h>
#include <fmt/format.h>

namespace Engine {

namespace {

[[noreturn]] void Fail(const char* step) {
    throw GraphicsContextError(fmt::format("the game window: {} failed: {}", step, SDL_GetError()));
}

}  // namespace

std::unique_ptr<SdlWindowContext> SdlWindowContext::Create(const WindowDescription& description) {
    std::unique_ptr<SdlWindowContext> made(new SdlWindowContext());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        Fail("starting SDL's video");

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer multisamples its own framebuffer; the window's needs neither samples nor depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (description.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window =
        SDL_CreateWindow(description.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         description.size.x, description.size.y, flags);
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

void SdlWindowContext::Present() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window));
}

}  // namespace Engine
