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
    return frame;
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
