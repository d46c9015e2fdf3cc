#pragma once
// OpenGLRenderer: the OpenGL 3.3 core back end, on any GraphicsContext.
//
// Making one, for a headless run with screenshots or for the game window:
//     engine.AddModule<Engine::OpenGLRenderer>(engine, Engine::EglOffscreenContext::Create());
//     engine.AddModule<Engine::OpenGLRenderer>(engine, Engine::SdlWindowContext::Create());
//
// Each frame is drawn into the renderer's own framebuffer, the size of the main camera's
// screen, multisampled (4 samples where the driver has them) for smooth edges, then resolved
// into a plain framebuffer; ReadFrame() reads that one, so a screenshot never depends on a
// window's buffer swap. With a window the resolved frame is then copied to the window and shown.
//
// What a frame draws, in order: the sky gradient; every batch of lit, flat-coloured meshes in
// one instanced call each (per-instance model matrices); the blob shadows of the renderers that
// cast them, all in one instanced call, blended over the ground; the lines (one call for all of
// them) and the particles (one instanced call for all of them), alpha blended over the opaque
// scene and depth tested against it without writing depth; then the screen widgets in an
// orthographic pass in screen pixels, alpha blended, one call per run of quads (plain colour, or
// glyphs of one font atlas; see Renderer.h). A font atlas is kept as a single-channel texture and
// uploaded again only when its pixels change.
//
// Shaders are written in the subset common to GLSL 3.30 core and GLSL ES 3.00; the #version
// line is prepended here. Meshes are uploaded on first use and again when their vertices change;
// the GPU copy of a mesh that no longer exists is released at the next frame.

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

class OpenGLRenderer final : public Renderer {
public:
    // Throws GraphicsContextError when the context lacks what the renderer needs.
    OpenGLRenderer(GameEngine& engine, std::unique_ptr<GraphicsContext> context);
    ~OpenGLRenderer() override;
    OpenGLRenderer(const OpenGLRenderer&) = delete;
    OpenGLRenderer& operator=(const OpenGLRenderer&) = delete;

    Screenshot ReadFrame() override;
    // The samples per pixel of the multisampled framebuffer (1 where the driver has none).
    int Samples() const { return _samples; }
    // Draw calls of the last frame, the sky, the shadows, the lines and the particles included.
    int DrawCalls() const { return _drawCalls; }

protected:
    void Draw(const RenderFrame& frame) override;

private:
    struct GpuMesh {
        Ref<const Mesh> mesh;
        std::uint64_t version = 0;
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        // Indices drawn: three per triangle.
        int vertexCount = 0;
    };

    void CreatePrograms();
    void CreateShadowQuad();
    void ResizeTargets(glm::ivec2 size);
    void DeleteTargets();
    GpuMesh& Upload(const Mesh& mesh);
    void ReleaseDeadMeshes();
    void UploadInstances(const std::vector<glm::mat4>& models);
    void BindInstanceAttributes(unsigned vertexArray);
    void CreateUiBuffers();
    unsigned AtlasTexture(const FontAtlas& atlas);
    void DrawUi(const RenderFrame& frame, glm::ivec2 size);
    void CreateEffectBuffers();
    void DrawEffects(const RenderFrame& frame, const glm::mat4& viewProjection);
    // The opaque batches, or the see-through ones (a material's alpha below 1).
    void DrawMeshes(const RenderFrame& frame, const glm::mat4& viewProjection, bool seeThrough);

    // Destroyed last, so GL objects are deleted while their context still exists.
    std::unique_ptr<GraphicsContext> _context;
    int _samples = 1;
    int _drawCalls = 0;
    glm::ivec2 _size{0};

    unsigned _litProgram = 0;
    unsigned _skyProgram = 0;
    unsigned _shadowProgram = 0;
    unsigned _emptyVertexArray = 0;
    unsigned _instanceBuffer = 0;
    unsigned _shadowVertexArray = 0;
    unsigned _shadowQuadBuffer = 0;

    unsigned _msFramebuffer = 0;
    unsigned _msColor = 0;
    unsigned _msDepth = 0;
    unsigned _resolveFramebuffer = 0;
    unsigned _resolveColor = 0;
    bool _hasFrame = false;

    std::map<const Mesh*, GpuMesh> _meshes;

    struct GpuAtlas {
        unsigned texture = 0;
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
    };
    unsigned _uiProgram = 0;
    unsigned _uiVertexArray = 0;
    unsigned _uiBuffer = 0;
    std::map<const FontAtlas*, GpuAtlas> _atlases;

    unsigned _lineProgram = 0;
    unsigned _lineVertexArray = 0;
    unsigned _lineBuffer = 0;
    unsigned _particleProgram = 0;
    unsigned _particleVertexArray = 0;
    unsigned _particleBuffer = 0;
};

}  // namespace Engine
