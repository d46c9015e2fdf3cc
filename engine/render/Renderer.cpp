#include "engine/render/Renderer.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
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

// The disc under a renderer: centred below its world bounds, as wide as they are.
BlobShadow ShadowOf(const Mesh& mesh, const glm::mat4& model, float groundHeight) {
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
    return {{centre.x, groundHeight, centre.z}, 0.6f * std::max(extent.x, extent.z)};
}

// Appends quads to the frame, starting a new run whenever the texture changes.
class UiQuads {
public:
    explicit UiQuads(RenderFrame& frame) : _frame(frame) {}

    // Corners bottom left, bottom right, top right, top left (Gradient's order).
    void Add(const FontAtlas* atlas, glm::vec2 min, glm::vec2 max, glm::vec2 uvTopLeft,
             glm::vec2 uvBottomRight, const Gradient::Corners& colors) {
        if (!(max.x > min.x && max.y > min.y))
            return;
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

}  // namespace

Screenshot Renderer::ReadFrame() {
    throw InvalidOperationError(
        "this renderer draws no pixels: add an OpenGLRenderer (off screen with an "
        "EglOffscreenContext in a headless run) to take screenshots");
}

void Renderer::RequestScreenshot(std::filesystem::path file, std::int64_t frame) {
    _screenshot = PendingScreenshot{std::move(file), frame};
}

RenderFrame Renderer::Collect() const {
    RenderFrame frame;
    const Camera* camera = Camera::Main();
    if (camera == nullptr)
        return frame;
    frame.hasCamera = true;
    frame.screen = camera->ScreenSize();
    frame.view = camera->WorldToCameraMatrix();
    frame.projection = camera->ProjectionMatrix();

    std::map<std::pair<const Mesh*, const Material*>, std::size_t> batchOf;
    for (const MeshRenderer* renderer : _engine.FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->IsDrawn())
            continue;
        const Mesh* mesh = renderer->GetMesh().Get();
        const Material* material = renderer->SharedMaterial().Get();
        const auto key = std::make_pair(mesh, material);
        auto found = batchOf.find(key);
        if (found == batchOf.end()) {
            found = batchOf.emplace(key, frame.batches.size()).first;
            frame.batches.push_back({mesh, material, {}});
        }
        const glm::mat4 model = renderer->GetTransform().LocalToWorldMatrix();
        frame.batches[found->second].models.push_back(model);
        if (renderer->CastShadows())
            frame.shadows.push_back(ShadowOf(*mesh, model, _settings.groundHeight));
    }
    CollectUi(frame);
    return frame;
}

void Renderer::CollectUi(RenderFrame& frame) const {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : _engine.FindObjectsOfType<Canvas>())
        if (canvas->IsActiveAndEnabled())
            canvases.push_back(canvas);
    // The same order as UiSystem::HitTest, which walks it backwards.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortOrder() < b->SortOrder();
    });
    // Labels need the UI module's fonts; without it they are left out rather than throwing.
    const bool hasFonts = _engine.GetModule<UiSystem>() != nullptr;
    UiQuads quads(frame);
    for (const Canvas* canvas : canvases)
        for (const RectTransform* rect :
             canvas->GetGameObject().GetComponentsInChildren<RectTransform>())
            CollectWidget(rect->GetGameObject(), quads, hasFonts);
}

void Renderer::Render() {
    const RenderFrame frame = Collect();
    _stats = {};
    for (const RenderBatch& batch : frame.batches)
        _stats.visibleRenderers += static_cast<int>(batch.models.size());
    _stats.batches = static_cast<int>(frame.batches.size());
    _stats.shadows = static_cast<int>(frame.shadows.size());
    Draw(frame);
    ++_framesDrawn;
    if (_screenshot && _screenshot->frame == _engine.GetTime().FrameCount()) {
        const PendingScreenshot shot = std::move(*_screenshot);
        _screenshot.reset();
        WritePng(shot.file, ReadFrame());
    }
}

}  // namespace Engine
