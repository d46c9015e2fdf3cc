#pragma once
// GraphicsContext: an OpenGL 3.3 core context that the OpenGL renderer draws with. Off screen
// (EglOffscreenContext) the renderer's own framebuffer is the only target; a window context
// also shows each frame on its default framebuffer.

#include <stdexcept>

#include <glm/glm.hpp>

namespace Engine {

// A context could not be made (no driver, no display, an old GL).
class GraphicsContextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;
    // Makes the context current on the calling thread; the renderer calls it before drawing.
    virtual void MakeCurrent() = 0;
    // True when the context has a default framebuffer that is shown with Present().
    virtual bool HasWindow() const = 0;
    // The default framebuffer's size in pixels (unused off screen).
    virtual glm::ivec2 DrawableSize() const { return glm::ivec2(0); }
    // Shows the default framebuffer (a window's buffer swap).
    virtual void Present() {}
    // The most samples per pixel the renderer may draw with here: a phone's fill rate is the
    // limit in the browser, where the page chooses none or 2.
    virtual int MaximumSamples() const { return 4; }
};

}  // namespace Engine
