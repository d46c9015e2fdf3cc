/*
 * Makes a WebGL2 context on a page canvas, and destroys it with the object that owns it. Creation
 * either throws or returns a context that is already current, so the caller can issue GL calls at
 * once.
 */
#include "engine/render/WebGlCanvasContext.h"

#include <emscripten/html5.h>
#include <fmt/format.h>

#include <algorithm>

namespace Engine {

std::unique_ptr<WebGlCanvasContext> WebGlCanvasContext::Create(
    const CanvasDescription& description) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    // The renderer multisamples its own framebuffer; the canvas must not, or the copy onto it
    // is not allowed.
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    // The browser may clear the canvas once it has shown it, so each frame has to cover it whole.
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle =
        emscripten_webgl_create_context(description.selector.c_str(), &attributes);
    if (handle <= 0)
        throw GraphicsContextError(
            fmt::format("this browser gives no WebGL2 context on the canvas '{}' (error {})",
                        description.selector, static_cast<int>(handle)));
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<WebGlCanvasContext> context(new WebGlCanvasContext());
    context->_selector = description.selector;
    // Out-of-range requests are adjusted, not refused: 0 becomes 1 and 4 becomes 2.
    context->_samples = std::clamp(description.samples, 1, 2);
    context->_context = static_cast<long>(handle);
    context->MakeCurrent();
    return context;
}

WebGlCanvasContext::~WebGlCanvasContext() {
    if (_context > 0)
        emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(_context));
}

void WebGlCanvasContext::MakeCurrent() {
    emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(_context));
}

glm::ivec2 WebGlCanvasContext::DrawableSize() const {
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(_selector.c_str(), &width, &height);
    // A canvas of 0 by 720 reports 1 by 720, so sizes and aspect ratios derived from it never meet
    // a zero.
    return glm::max(glm::ivec2(width, height), glm::ivec2(1));
}

}  // namespace Engine
