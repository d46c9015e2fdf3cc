#pragma once
// EglOffscreenContext: an OpenGL 3.3 core context with no window and no X server, on Mesa's
// surfaceless EGL platform (llvmpipe when there is no GPU). Its pixels repeat byte for byte
// from run to run, which is what screenshot and pixel tests rely on.
//
// Creating one fails with GraphicsContextError, whose message names the step that failed (no
// surfaceless platform, no GL 3.3 core config...). Contexts may be made and destroyed any
// number of times; the EGL display they share stays initialised until the process ends.

#include <memory>

#include "engine/render/GraphicsContext.h"

namespace Engine {

class EglOffscreenContext final : public GraphicsContext {
public:
    static std::unique_ptr<EglOffscreenContext> Create();
    ~EglOffscreenContext() override;
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

    void MakeCurrent() override;
    bool HasWindow() const override { return false; }

private:
    EglOffscreenContext() = default;

    // EGLDisplay and EGLContext, kept opaque so this header needs no EGL.
    void* _display = nullptr;
    void* _context = nullptr;
};

}  // namespace Engine
