#pragma once
// Renderer: the engine module that draws the main camera's view once per frame, in the render
// phase, after everything else of the frame has run.
//
// Every back end shares this front end. Each frame it collects the renderers that are drawn
// (see MeshRenderer::IsDrawn) into batches, one per (mesh, material) pair in the order the pairs
// are first met in the scenes, so a back end draws each batch in one instanced call: the number
// of draw calls does not grow with the number of figures that look alike. With no main camera
// nothing is collected. Back ends:
//   NullRenderer    draws nothing, and collects nothing until its counts are asked for (tests
//                   read them): a headless run that nobody watches pays for no draw list;
//   OpenGLRenderer  OpenGL 3.3 core, on a window or off screen (see OpenGLRenderer.h).
//
// After the meshes come the see-through parts of the world, alpha blended over them: every
// drawn LineRenderer as a ribbon of triangles in world space that turns to face the camera at
// each point (neighbouring segments share their edge, so a many-point arc bends smoothly), all
// lines in one vertex list; and every live particle of the active ParticleEffects as one
// camera-facing dot, all of them one instanced draw. Meshes whose material's alpha is below 1
// are ghosts, drawn last of the world so all of it shows through them, each batch showing only
// its own nearest surface, blended over what lies behind. An Animator poses the renderers on its
// object and below it (see Animator.h): the collected model matrices carry the pose, the
// Transforms never do.
//
// Screen widgets (engine/ui) are collected too, after the scene: the active canvases by sort
// order, the widgets of each in the toolkit's draw order (the order its hit tests walk
// backwards), as quads in screen pixels. A widget's coloured rectangle (Image, or a Button
// without one) comes before its label; a label's outline or shadow before its glyphs.
// Consecutive quads on the same texture share one run, drawn in one call. An Animator on a
// widget's object (or above it) scales its quads about the centre of that object's rectangle.
//
// Screenshots. ReadFrame() gives the last drawn frame; RequestScreenshot(file, frame) writes the
// PNG of one frame when it has been drawn. A back end that draws nothing has no pixels and says
// so (InvalidOperationError).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameEngine.h"
#include "engine/render/Screenshot.h"

namespace Engine {

class Environment;
class FontAtlas;
class Material;
class Mesh;

// The look of the scene: a vertical sky gradient behind everything, one directional light and
// a soft ambient that is the sky's colour on faces looking up and the ground's on faces looking
// down. Colours are linear RGB, 0..1.
struct RenderSettings {
    glm::vec3 skyTop{0.36f, 0.62f, 0.96f};
    glm::vec3 skyBottom{0.80f, 0.91f, 1.00f};
    // The direction the light travels (from the light into the scene); need not be unit length.
    glm::vec3 lightDirection{0.35f, -1.0f, 0.55f};
    glm::vec3 lightColor{0.75f, 0.75f, 0.72f};
    glm::vec3 ambientSky{0.45f, 0.47f, 0.52f};
    glm::vec3 ambientGround{0.30f, 0.28f, 0.27f};
    // World height of the ground that blob shadows lie on, and how dark their centre is (0..1).
    float groundHeight = 0.0f;
    float shadowOpacity = 0.35f;
};

// What one frame drew (or, for the null back end, would have drawn).
struct RenderStats {
    int visibleRenderers = 0;
    int batches = 0;
    int shadows = 0;
    int lines = 0;
    int particles = 0;
};

// One frame's scene, as the back end receives it. Pointers are valid during Draw only.
struct RenderBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    std::vector<glm::mat4> models;
};

struct BlobShadow {
    glm::vec3 centre{0.0f};
    float radius = 0.5f;
};

// One corner of a line's ribbon triangles, in world space.
struct LineVertex {
    glm::vec3 position{0.0f};
    glm::vec4 color{1.0f};
};

// One particle's dot: world centre, full width in metres, colour with its fade in alpha.
struct ParticleInstance {
    glm::vec3 centre{0.0f};
    float size = 0.1f;
    glm::vec4 color{1.0f};
};

// One corner of a screen quad: screen pixels (origin bottom left), atlas point, colour.
struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

// Quads drawn together: plain colour (atlas null) or glyphs on one font atlas. Six vertices
// (two triangles) per quad, from `first` in RenderFrame::uiVertices.
struct UiDrawRun {
    const FontAtlas* atlas = nullptr;
    std::size_t first = 0;
    std::size_t count = 0;
};

struct RenderFrame {
    // The renderer's settings with the live Environment's colours, if there is one.
    RenderSettings settings;
    glm::ivec2 screen{1};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    bool hasCamera = false;
    std::vector<RenderBatch> batches;
    std::vector<BlobShadow> shadows;
    // Three vertices per triangle; `lines` counts the LineRenderers they came from.
    std::vector<LineVertex> lineVertices;
    int lines = 0;
    std::vector<ParticleInstance> particles;
    std::vector<UiVertex> uiVertices;
    std::vector<UiDrawRun> uiRuns;
};

class Renderer : public EngineModule {
public:
    explicit Renderer(GameEngine& engine) : _engine(engine) {}

    // The renderer's own settings; a live Environment overrides their colours (see
    // Environment.h), and ActiveSettings() is what a frame is drawn with.
    const RenderSettings& Settings() const { return _settings; }
    void SetSettings(const RenderSettings& settings) { _settings = settings; }
    RenderSettings ActiveSettings() const;

    // Called by Environment while it is live; the last one added wins.
    void AddEnvironment(const Environment& environment);
    void RemoveEnvironment(const Environment& environment);

    // Where a blob shadow lies: given the point under a caster's bounds (at their lowest
    // height), the height of the surface below it, or nothing to use RenderSettings'
    // groundHeight. The app asks the physics world, so shadows lie on plates and platforms too.
    using GroundProbe = std::function<std::optional<float>(const glm::vec3& from)>;
    void SetGroundProbe(GroundProbe probe) { _groundProbe = std::move(probe); }

    // What the last frame drew. A back end that draws nothing counts it when asked, from the
    // scene as it stands.
    const RenderStats& LastFrameStats() const;
    std::int64_t FramesDrawn() const { return _framesDrawn; }

    // Draws one frame in `interval` (1, the default: every frame); the game itself runs every
    // frame. A test on a software rasteriser, whose cost is in drawing, plays faster so; a frame
    // with a screenshot requested is always drawn. Below 1 counts as 1.
    void SetDrawInterval(int interval) { _drawInterval = interval < 1 ? 1 : interval; }
    int DrawInterval() const { return _drawInterval; }

    // The pixels of the last frame drawn, top row first.
    virtual Screenshot ReadFrame();
    // Writes the PNG of the frame whose Time::FrameCount() is `frame` once it is drawn; a
    // second request replaces the first. A frame already past is never written: check
    // ScreenshotPending() after the run.
    void RequestScreenshot(std::filesystem::path file, std::int64_t frame);
    bool ScreenshotPending() const { return _screenshot.has_value(); }

    // Collects the scene and hands it to the back end; the render phase of the frame loop.
    void Render() final;

    // The frame as the front end collects it, without drawing; for back ends and tests.
    RenderFrame Collect() const;

protected:
    virtual void Draw(const RenderFrame& frame) = 0;
    // False for a back end that draws nothing: its frames are not collected.
    virtual bool DrawsFrames() const { return true; }
    GameEngine& GetEngine() const { return _engine; }

private:
    void CollectLines(RenderFrame& frame, const glm::vec3& eye) const;
    void CollectParticles(RenderFrame& frame) const;

    struct PendingScreenshot {
        std::filesystem::path file;
        std::int64_t frame = 0;
    };

    static RenderStats StatsOf(const RenderFrame& frame);

    GameEngine& _engine;
    RenderSettings _settings;
    // Live environments, oldest first. Each removes itself when it stops being live.
    std::vector<const Environment*> _environments;
    GroundProbe _groundProbe;
    mutable RenderStats _stats;
    // The frame went uncollected: the counts are made on request.
    mutable bool _statsPending = false;
    std::int64_t _framesDrawn = 0;
    int _drawInterval = 1;
    std::optional<PendingScreenshot> _screenshot;
};

// Draws nothing and keeps the counts of what it would have drawn.
class NullRenderer final : public Renderer {
public:
    using Renderer::Renderer;

protected:
    void Draw(const RenderFrame& /*frame*/) override {}
    bool DrawsFrames() const override { return false; }
};

}  // namespace Engine
