#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

// The disc under a renderer: centred below its world bounds, as wide as they are, on the surface
// the probe finds below them (or at the ground height).
BlobShadow ShadowOf(const Mesh& mesh, const glm::mat4& model, float groundHeight,
                    const Renderer::GroundProbe& probe) {
    const glm::vec3 lo = mesh.BoundsMin();
    const glm::vec3 hi = mesh.BoundsMax();
    glm::vec3 worldLo(0.0f), worldHi(0.0f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                              (corner & 4) ? hi.z : lo.z);
        const glm::vec3 world = glm::vec3(model * glm::vec4(local, 1.0f));
        worldLo = corner == 0 ? world : glm::min(worldLo, world);
        worldHi = corner == 0 ? world : glm::max(worldHi, world);
    }
    const glm::vec3 centre = (worldLo + worldHi) * 0.5f;
    const glm::vec3 extent = worldHi - worldLo;
    if (probe) {
        // A hair above the surface, so the disc is not lost in it.
        if (const std::optional<float> surface = probe({centre.x, worldLo.y, centre.z}))
            groundHeight = *surface + 0.005f;
    }
    return {{centre.x, groundHeight, centre.z}, 0.6f * std::max(extent.x, extent.z)};
}

// A screen-space pose: p -> p * scale + offset.
struct UiPose {
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};

    glm::vec2 Apply(glm::vec2 p) const { return p * scale + offset; }
    // This pose after `inner`.
    UiPose After(const UiPose& inner) const {
        return {scale * inner.scale, inner.offset * scale + offset};
    }
};

// The poses of the live animators of one frame, by the transform they sit on. Looked up by
// walking from a renderer to its root, innermost animator first; a frame without animators
// costs nothing beyond finding that out.
class Poses {
public:
    explicit Poses(const GameEngine& engine) {
        engine.ForEachObjectOfType<Animator>([&](const Animator& one) {
            const Animator* animator = &one;
            if (!animator->IsActiveAndEnabled())
                return;
            const Transform& transform = animator->GetTransform();
            const glm::mat4 pose = animator->Pose();
            const glm::mat4 world = transform.LocalToWorldMatrix();
            // The pose acts in the animator's own space: into it, pose, back out. An object
            // scaled to nothing (a figure popping in) has no space to pose in and draws as is.
            Entry entry;
            if (std::abs(glm::determinant(world)) > 1e-12f)
                entry.world = world * pose * glm::inverse(world);
            if (const RectTransform* rect = animator->GetComponent<RectTransform>()) {
                const glm::vec2 centre = rect->ScreenRect().Center();
                const glm::vec2 scale(pose[0][0], pose[1][1]);
                entry.ui = {scale, centre - centre * scale};
            }
            _entries.emplace(&transform, entry);
        });
    }

    glm::mat4 Drawn(const Transform& transform) const {
        glm::mat4 model = transform.LocalToWorldMatrix();
        if (_entries.empty())
            return model;
        for (const Transform* t = &transform; t != nullptr; t = t->Parent()) {
            const auto found = _entries.find(t);
            if (found != _entries.end())
                model = found->second.world * model;
        }
        return model;
    }

    UiPose Widget(const Transform& transform) const {
        UiPose pose;
        if (_entries.empty())
            return pose;
        for (const Transform* t = &transform; t != nullptr; t = t->Parent()) {
            const auto found = _entries.find(t);
            if (found != _entries.end())
                pose = found->second.ui.After(pose);
        }
        return pose;
    }

private:
    struct Entry {
        glm::mat4 world{1.0f};
        UiPose ui;
    };
    std::unordered_map<const Transform*, Entry> _entries;
};

// Appends one line's ribbon: two triangles per segment between the edges at its points. False
// when the line has no length to draw.
bool AddRibbon(const LineRenderer& line, const glm::vec3& eye, std::vector<LineVertex>& out) {
    // Repeated points would have no direction; the ribbon skips them.
    std::vector<glm::vec3> points;
    points.reserve(line.Positions().size());
    for (const glm::vec3& p : line.Positions())
        if (points.empty() || glm::distance(points.back(), p) > 1e-6f)
            points.push_back(p);
    if (points.size() < 2)
        return false;
    const float half = 0.5f * line.Width();
    const glm::vec4 color = line.Color();
    std::vector<glm::vec3> left, right;
    left.reserve(points.size());
    right.reserve(points.size());
    glm::vec3 lastSide(0.0f, 1.0f, 0.0f);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec3 behind =
            i > 0 ? glm::normalize(points[i] - points[i - 1]) : glm::vec3(0.0f);
        const glm::vec3 ahead =
            i + 1 < points.size() ? glm::normalize(points[i + 1] - points[i]) : glm::vec3(0.0f);
        glm::vec3 tangent = behind + ahead;
        if (glm::dot(tangent, tangent) < 1e-8f)
            tangent = ahead != glm::vec3(0.0f) ? ahead : behind;
        tangent = glm::normalize(tangent);
        glm::vec3 side = glm::cross(tangent, eye - points[i]);
        // Seen end on, the ribbon keeps the previous point's side rather than flipping.
        side = glm::dot(side, side) > 1e-10f ? glm::normalize(side) : lastSide;
        lastSide = side;
        // At a bend the edge is pushed out so the ribbon keeps its width across the corner,
        // up to twice the width at sharp turns.
        const glm::vec3 segment = ahead != glm::vec3(0.0f) ? ahead : behind;
        const float miter = 1.0f / std::max(glm::dot(tangent, segment), 0.5f);
        left.push_back(points[i] - side * half * miter);
        right.push_back(points[i] + side * half * miter);
    }
    const auto quad = [&](const glm::vec3& l0, const glm::vec3& r0, const glm::vec3& l1,
                          const glm::vec3& r1) {
        for (const glm::vec3& corner : {l0, r0, r1, l0, r1, l1})
            out.push_back({corner, color});
    };
    if (!line.IsDashed()) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            quad(left[i], right[i], left[i + 1], right[i + 1]);
        return true;
    }
    // Dashes are measured along the line, so they keep their length across segments: each
    // segment draws the parts of the dash pattern that fall inside it.
    const float dash = line.DashLength();
    const float period = dash + line.DashGap();
    float start = 0.0f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const float length = glm::distance(points[i], points[i + 1]);
        const float end = start + length;
        for (float on = std::floor(start / period) * period; on < end; on += period) {
            const float from = std::max(on, start);
            const float to = std::min(on + dash, end);
            if (to <= from)
                continue;
            const float a = (from - start) / length;
            const float b = (to - start) / length;
            quad(glm::mix(left[i], left[i + 1], a), glm::mix(right[i], right[i + 1], a),
                 glm::mix(left[i], left[i + 1], b), glm::mix(right[i], right[i + 1], b));
        }
        start = end;
    }
    return true;
}

// Appends quads to the frame, starting a new run whenever the texture changes.
class UiQuads {
public:
    explicit UiQuads(RenderFrame& frame) : _frame(frame) {}

    // The pose the next quads are drawn with.
    void SetPose(const UiPose& pose) { _pose = pose; }

    // Corners bottom left, bottom right, top right, top left (Gradient's order).
    void Add(const FontAtlas* atlas, glm::vec2 min, glm::vec2 max, glm::vec2 uvTopLeft,
             glm::vec2 uvBottomRight, const Gradient::Corners& colors) {
        if (!(max.x > min.x && max.y > min.y))
            return;
        min = _pose.Apply(min);
        max = _pose.Apply(max);
        if (_frame.uiRuns.empty() || _frame.uiRuns.back().atlas != atlas)
            _frame.uiRuns.push_back({atlas, _frame.uiVertices.size(), 0});
        const UiVertex corners[4] = {
            {{min.x, min.y}, {uvTopLeft.x, uvBottomRight.y}, colors[0]},
            {{max.x, min.y}, {uvBottomRight.x, uvBottomRight.y}, colors[1]},
            {{max.x, max.y}, {uvBottomRight.x, uvTopLeft.y}, colors[2]},
            {{min.x, max.y}, {uvTopLeft.x, uvTopLeft.y}, colors[3]},
        };
        for (const int corner : {0, 1, 2, 0, 2, 3})
            _frame.uiVertices.push_back(corners[corner]);
        _frame.uiRuns.back().count += 6;
    }

private:
    RenderFrame& _frame;
    UiPose _pose;
};

Gradient::Corners CornersOf(const GameObject& object, const glm::vec4& color) {
    const Gradient* gradient = object.GetComponent<Gradient>();
    if (gradient != nullptr && gradient->IsActiveAndEnabled())
        return gradient->CornerColors(color);
    return {color, color, color, color};
}

// The widget quads of one object: its rectangle, then its label.
void CollectWidget(const GameObject& object, UiQuads& quads, bool hasFonts) {
    const Image* image = object.GetComponent<Image>();
    const Button* button = object.GetComponent<Button>();
    const bool drawImage = image != nullptr && image->IsActiveAndEnabled();
    const bool drawButton = button != nullptr && button->IsActiveAndEnabled();
    if (drawImage || drawButton) {
        const glm::vec4 tint = drawButton ? button->Tint() : glm::vec4(1.0f);
        const UiRect rect = drawImage ? image->FilledRect() : button->ScreenRect();
        const glm::vec4 color = (drawImage ? image->Color() : glm::vec4(1.0f)) * tint;
        quads.Add(nullptr, rect.min, rect.Max(), glm::vec2(0.0f), glm::vec2(0.0f),
                  CornersOf(object, color));
    }

    const Text* text = object.GetComponent<Text>();
    if (text == nullptr || !text->IsActiveAndEnabled() || !hasFonts || text->GetText().empty())
        return;
    const FontAtlas* atlas = &text->Atlas();
    const std::vector<GlyphQuad> glyphs = text->Glyphs();
    const glm::vec4 effect = text->EffectColor();
    for (const glm::vec2 offset : text->EffectOffsets())
        for (const GlyphQuad& glyph : glyphs)
            quads.Add(atlas, glyph.min + offset, glyph.max + offset, glyph.uvMin, glyph.uvMax,
                      {effect, effect, effect, effect});
    const glm::vec4 color = text->Color();
    for (const GlyphQuad& glyph : glyphs)
        quads.Add(atlas, glyph.min, glyph.max, glyph.uvMin, glyph.uvMax,
                  {color, color, color, color});
}

void CollectUi(const GameEngine& engine, RenderFrame& frame, const Poses& poses) {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : engine.FindObjectsOfType<Canvas>())
        if (canvas->IsActiveAndEnabled())
            canvases.push_back(canvas);
    // The same order as UiSystem::HitTest, which walks it backwards.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortOrder() < b->SortOrder();
    });
    // Labels need the UI module's fonts; without it they are left out rather than throwing.
    const bool hasFonts = engine.GetModule<UiSystem>() != nullptr;
    UiQuads quads(frame);
    for (const Canvas* canvas : canvases)
        for (const RectTransform* rect :
             canvas->GetGameObject().GetComponentsInChildren<RectTransform>()) {
            quads.SetPose(poses.Widget(rect->GetTransform()));
            CollectWidget(rect->GetGameObject(), quads, hasFonts);
        }
}

}  // namespace

Screenshot Renderer::ReadFrame() {
    throw InvalidOperationError(
        "this renderer draws no pixels: add an OpenGLRenderer (off screen with an "
        "EglOffscreenContext in a headless run) to take screenshots");
}

void Renderer::RequestScreenshot(std::filesystem::path file, std::int64_t frame) {
    _screenshot = PendingScreenshot{std::move(file), frame};
}

RenderSettings Renderer::ActiveSettings() const {
    RenderSettings settings = _settings;
    if (!_environments.empty())
        _environments.back()->ApplyTo(settings);
    return settings;
}

void Renderer::AddEnvironment(const Environment& environment) {
    RemoveEnvironment(environment);
    _environments.push_back(&environment);
}

void Renderer::RemoveEnvironment(const Environment& environment) {
    std::erase(_environments, &environment);
}

RenderFrame Renderer::Collect() const {
    RenderFrame frame;
    frame.settings = ActiveSettings();
    const Camera* camera = Camera::Main();
    if (camera == nullptr)
        return frame;
    frame.hasCamera = true;
    frame.screen = camera->ScreenSize();
    frame.view = camera->WorldToCameraMatrix();
    frame.projection = camera->ProjectionMatrix();

    const Poses poses(_engine);
    std::map<std::pair<const Mesh*, const Material*>, std::size_t> batchOf;
    _engine.ForEachObjectOfType<MeshRenderer>([&](const MeshRenderer& drawn) {
        const MeshRenderer* renderer = &drawn;
        if (!renderer->IsDrawn())
            return;
        const Mesh* mesh = renderer->GetMesh().Get();
        const Material* material = renderer->SharedMaterial().Get();
        const auto key = std::make_pair(mesh, material);
        auto found = batchOf.find(key);
        if (found == batchOf.end()) {
            found = batchOf.emplace(key, frame.batches.size()).first;
            frame.batches.push_back({mesh, material, {}});
        }
        const glm::mat4 model = poses.Drawn(renderer->GetTransform());
        frame.batches[found->second].models.push_back(model);
        if (renderer->CastShadows())
            frame.shadows.push_back(ShadowOf(*mesh, model, _settings.groundHeight, _groundProbe));
    });
    CollectLines(frame, camera->GetTransform().Position());
    CollectParticles(frame);
    CollectUi(_engine, frame, poses);
    return frame;
}

void Renderer::CollectLines(RenderFrame& frame, const glm::vec3& eye) const {
    _engine.ForEachObjectOfType<LineRenderer>([&](const LineRenderer& line) {
        if (line.IsDrawn() && AddRibbon(line, eye, frame.lineVertices))
            ++frame.lines;
    });
}

void Renderer::CollectParticles(RenderFrame& frame) const {
    _engine.ForEachObjectOfType<ParticleEffect>([&](const ParticleEffect& shown) {
        const ParticleEffect* effect = &shown;
        // A switched-off effect holds its particles where they are and shows none of them.
        if (!effect->IsActiveAndEnabled())
            return;
        for (const ParticleEffect::Particle& particle : effect->Particles()) {
            const float size = effect->SizeOf(particle);
            const glm::vec4 color = effect->ColorOf(particle);
            if (size > 0.0f && color.a > 0.0f)
                frame.particles.push_back({effect->PositionOf(particle), size, color});
        }
    });
}

RenderStats Renderer::StatsOf(const RenderFrame& frame) {
    RenderStats stats;
    for (const RenderBatch& batch : frame.batches)
        stats.visibleRenderers += static_cast<int>(batch.models.size());
    stats.batches = static_cast<int>(frame.batches.size());
    stats.shadows = static_cast<int>(frame.shadows.size());
    stats.lines = frame.lines;
    stats.particles = static_cast<int>(frame.particles.size());
    return stats;
}

const RenderStats& Renderer::LastFrameStats() const {
    if (_statsPending) {
        _stats = StatsOf(Collect());
        _statsPending = false;
    }
    return _stats;
}

void Renderer::Render() {
    const std::int64_t frameCount = _engine.GetTime().FrameCount();
    const bool shot = _screenshot && _screenshot->frame == frameCount;
    if (_drawInterval > 1 && frameCount % _drawInterval != 0 && !shot)
        return;
    if (DrawsFrames()) {
        const RenderFrame frame = Collect();
        _stats = StatsOf(frame);
        _statsPending = false;
        Draw(frame);
    } else {
        _statsPending = true;
    }
    ++_framesDrawn;
    if (_screenshot && _screenshot->frame == _engine.GetTime().FrameCount()) {
        const PendingScreenshot shot = std::move(*_screenshot);
        _screenshot.reset();
        WritePng(shot.file, ReadFrame());
    }
}

}  // namespace Engine
