#pragma once
// WebGlCanvasContext: a WebGL2 context on the page's canvas, through emscripten's html5.h (the
// browser build only). The renderer draws each frame into its own framebuffer as always, then
// copies it onto the canvas; the browser shows the canvas when the frame's callback returns.
//
// The page sizes the canvas: its pixel size is its CSS size times the device pixel ratio (with
// a cap) times the render scale, and the renderer draws at exactly that size. The canvas has no
// antialiasing, depth or alpha of its own: the renderer's framebuffer has depth, and
// multisamples as the description allows (phones' fill rate: none or 2).
//
// Creating one fails with GraphicsContextError where the browser has no WebGL2.

#include <memory>
#include <string>

#include "engine/render/GraphicsContext.h"

namespace Engine {

struct CanvasDescription {
    // The canvas element, as a CSS selector.
    std::string selector = "#canvas";
    // Samples per pixel of the renderer's framebuffer: 1 (none) or 2.
    int samples = 1;
};

class WebGlCanvasContext final : public GraphicsContext {
public:
    static std::unique_ptr<WebGlCanvasContext> Create(const CanvasDescription& description = {});
    ~WebGlCanvasContext() override;
    WebGlCanvasContext(const WebGlCanvasContext&) = delete;
    WebGlCanvasContext& operator=(const WebGlCanvasContext&) = delete;

    void MakeCurrent() override;
    bool HasWindow() const override { return true; }
    // The canvas's pixel size (its width and height attributes).
    glm::ivec2 DrawableSize() const override;
    int MaximumSamples() const override { return _samples; }

private:
    WebGlCanvasContext() = default;

    std::string _selector;
    int _samples = 1;
    // emscripten's EMSCRIPTEN_WEBGL_CONTEXT_HANDLE.
    long _context = 0;
};

}  // namespace Engine
