#pragma once
// SdlWindowContext: a window with an OpenGL 3.3 core context, through SDL2. The renderer draws
// each frame off screen as always, then copies it to the window and swaps.
//
// It only owns the window and its context: the window's events (close, resize, fingers, keys) are
// read by the SDL input source, which must pump them every frame.
//
// Placement. A window can open where the player left it (WindowDescription::placement) and tell
// where it is now (Placement()), so the app can keep it between runs. A placement is used only
// when its middle lies on one of the displays (a screen unplugged since would hide the window);
// it is then shrunk to fit that display's usable area. ToggleFullscreen switches between the
// window and the whole display (the desktop's fullscreen, no change of video mode); Placement()
// gives the windowed place and size throughout, with the fullscreen flag beside them. Creating one
// fails with GraphicsContextError naming what SDL said (no display, no GL 3.3 core); also when SDL
// finds no display and falls back to its invisible driver unasked (SDL_VIDEODRIVER=offscreen asks).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/GraphicsContext.h"

namespace Engine {

// Where a window is: its client area in desktop coordinates (screen coordinates, not drawable
// pixels), and whether it fills its display.
struct WindowPlacement {
    glm::ivec2 position{0};
    glm::ivec2 size{0};
    bool fullscreen = false;

    bool operator==(const WindowPlacement&) const = default;
};

struct WindowDescription {
    std::string title = "Stickfling";
    // The size in screen coordinates; the drawable may be larger on high-density screens.
    glm::ivec2 size{720, 1280};
    // Shrink the size, keeping its aspect, to fit the usable area of the display (with room for
    // the title bar), so a tall portrait window fits on a landscape desktop.
    bool fitDisplay = false;
    bool resizable = true;
    // Wait for the display's refresh on each swap.
    bool vsync = true;
    // Where to open instead of centred at `size` (see Placement above).
    std::optional<WindowPlacement> placement;
};

class SdlWindowContext final : public GraphicsContext {
public:
    static std::unique_ptr<SdlWindowContext> Create(const WindowDescription& description = {});
    ~SdlWindowContext() override;
    SdlWindowContext(const SdlWindowContext&) = delete;
    SdlWindowContext& operator=(const SdlWindowContext&) = delete;

    void MakeCurrent() override;
    bool HasWindow() const override { return true; }
    glm::ivec2 DrawableSize() const override;
    void Present() override;
    // SDL's id of the window, for the SDL input source that reads its events.
    std::uint32_t WindowId() const;

    bool IsFullscreen() const;
    void ToggleFullscreen();
    // The windowed place and size (kept while fullscreen) and the fullscreen flag.
    WindowPlacement Placement() const;

private:
    SdlWindowContext() = default;

    // SDL_Window* and SDL_GLContext, kept opaque so this header needs no SDL.
    void* _window = nullptr;
    void* _context = nullptr;
    // The windowed place and size from before fullscreen, while fullscreen.
    WindowPlacement _windowed;
};

}  // namespace Engine
