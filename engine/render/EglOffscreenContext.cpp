/*
 * Builds an OpenGL context on EGL's surfaceless platform in a fixed order: display,
 * initialisation, API choice, config, context, then making it current. Each step depends on the
 * one before and throws GraphicsContextError when it fails. The half-built object owns what exists
 * so far, so a throw midway cleans up through the destructor.
 */
#include "engine/render/EglOffscreenContext.h"

#include <epoxy/egl.h>
#include <fmt/format.h>

#include <string>

namespace Engine {

namespace {

// eglGetError reports on the latest EGL call of this thread and then resets, so call this straight
// after the failing step, with no EGL call in between.
[[noreturn]] void Fail(const char* step) {
    throw GraphicsContextError(
        fmt::format("off-screen OpenGL: {} failed (EGL error 0x{:04x}); Mesa's EGL and its "
                    "software driver (libegl-mesa0, libgl1-mesa-dri) are needed",
                    step, static_cast<unsigned>(eglGetError())));
}

}  // namespace

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::Create() {
    // Asked without a display, this queries the client extensions, which must be known before a
    // platform display can be requested.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
        throw GraphicsContextError(
            "off-screen OpenGL: EGL has no surfaceless platform (EGL_MESA_platform_surfaceless); "
            "Mesa's EGL (libegl-mesa0) provides it");
    std::unique_ptr<EglOffscreenContext> made(new EglOffscreenContext());

    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        Fail("opening the surfaceless display");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor))
        Fail("initialising the surfaceless display");
    // Stored only once initialised: until then the destructor sees null and makes no EGL calls.
    made->_display = display;
    if (!epoxy_has_egl_extension(display, "EGL_KHR_surfaceless_context"))
        throw GraphicsContextError(
            "off-screen OpenGL: the EGL display cannot make a context current without a surface "
            "(EGL_KHR_surfaceless_context)");
    // The API binding is per thread and starts as OpenGL ES, so it must be changed before
    // eglCreateContext to get desktop OpenGL.
    if (!eglBindAPI(EGL_OPENGL_API))
        Fail("choosing desktop OpenGL");

    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count))
        Fail("choosing an OpenGL config");
    // eglChooseConfig succeeds even when nothing matches, so the count has to be checked. A
    // context drawing only to its own framebuffers can do without a config where the extension
    // allows it.
    if (count == 0) {
        if (!epoxy_has_egl_extension(display, "EGL_KHR_no_config_context"))
            throw GraphicsContextError("off-screen OpenGL: the EGL display has no OpenGL config");
        config = EGL_NO_CONFIG_KHR;
    }

    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
        Fail("creating an OpenGL 3.3 core context");
    made->_context = context;
    made->MakeCurrent();
    return made;
}

EglOffscreenContext::~EglOffscreenContext() {
    if (_display == nullptr)
        return;
    // A context that is still current is only marked for deletion, so it is released first.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_context != nullptr)
        eglDestroyContext(_display, _context);
    // The display is left initialised: it is the process's one surfaceless display, which the
    // next context takes up again, and terminating it unloads the driver while allocations of
    // the driver's own are still held by it.
    eglReleaseThread();
}

void EglOffscreenContext::MakeCurrent() {
    if (!eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context))
        Fail("making the off-screen context current");
}

}  // namespace Engine
