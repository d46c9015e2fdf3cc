// The renderer's cost per frame with the OpenGL back end off screen: building the draw list from
// the scene and submitting it, for the merge phase with twelve stickmen, and with 500 more
// figures of one kind in view. The draw calls per frame are reported as a counter: they must not
// grow with the number of figures that look alike.
//
// The headline is the wall time of a whole frame: each iteration renders one frame and waits
// with glFinish until it is drawn (llvmpipe's rasteriser, in a headless run), since the CPU side
// alone hides the drawing. Its baseline, measured in the same run on the same context, is an
// empty frame of the same size (clear and finish): the counter `overEmptyFrame` is the frame's
// wall time over it. The Collect benchmarks time the front end alone.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/EglOffscreenContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OpenGLRenderer.h"
#include "game/merge/BaseMergeStickmanController.h"
#include "tests/support/GameWorld.h"

namespace {

// Twelve plates in four rows of three, and twelve Babies on them, past the tutorial.
Testing::GameWorldOptions TwelveOnTheBoard() {
    nlohmann::json plates = nlohmann::json::array();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            plates.push_back({-1.3 + 1.3 * column, 0.0, -1.6 + 1.1 * row});
    return {.patches = {{"board/MergeBoard", {{"plates", plates}, {"tutorialPlateQueue", {3, 5}}}}},
            .seed = {{"IsItFirstLaunch", 1},
                     {"IsMergeTutorial", 1},
                     {"IsItFirstInition", 1},
                     {"HighScoreLevelIndex", 1},
                     {"LevelLoopIndexKey", 1},
                     {"BabyStickmanKey", 12}}};
}

// A copy of how `source` and its children look (poses, renderers, animators) with nothing of
// what they do: a figure for the renderer only.
void CopyLook(Engine::GameEngine& engine, const Engine::Transform& source,
              Engine::Transform& parent) {
    Engine::GameObject& copy = engine.CreateGameObject(source.GetGameObject().Name(), &parent);
    Engine::Transform& transform = copy.GetTransform();
    transform.SetLocalPosition(source.LocalPosition());
    transform.SetLocalRotation(source.LocalRotation());
    transform.SetLocalScale(source.LocalScale());
    if (const auto* renderer = source.GetGameObject().GetComponent<Engine::MeshRenderer>()) {
        auto& drawn = copy.AddComponent<Engine::MeshRenderer>();
        drawn.SetMesh(renderer->GetMesh());
        drawn.SetSharedMaterial(renderer->SharedMaterial());
        drawn.SetCastShadows(renderer->CastShadows());
    }
    if (const auto* animator = source.GetGameObject().GetComponent<Engine::Animator>()) {
        auto& posed = copy.AddComponent<Engine::Animator>();
        for (const Engine::Animator::Clip& clip : animator->Clips())
            posed.SetClip(clip.name, clip.duration, clip.loop);
        posed.SetDefaultClip(animator->DefaultClip());
        posed.Rebind();
    }
    for (const Engine::Transform* child : source.Children())
        CopyLook(engine, *child, transform);
}

// The merge phase drawn by the GL back end, with `extra` copies of a Baby spread over the view.
class RenderScene {
public:
    explicit RenderScene(int extra) : _game(TwelveOnTheBoard()) {
        try {
            _renderer = &_game.GetEngine().AddModule<Engine::OpenGLRenderer>(
                _game.GetEngine(), Engine::EglOffscreenContext::Create());
        } catch (const Engine::GraphicsContextError& error) {
            _error = error.what();
            return;
        }
        _game.Start();
        if (extra > 0)
            AddFigures(extra);
        _game.World().StepFrames(2);
    }

    const std::string& Error() const { return _error; }
    Engine::OpenGLRenderer& Renderer() { return *_renderer; }

private:
    void AddFigures(int count) {
        Engine::GameEngine& engine = _game.GetEngine();
        auto* baby = engine.FindObjectOfType<Game::BaseMergeStickmanController>();
        const Engine::Transform* model = baby->GetTransform().Find("Model");
        const Engine::Camera& camera = *Engine::Camera::Main();
        const glm::vec2 screen(camera.ScreenSize());
        Engine::Transform& crowd = engine.CreateGameObject("Crowd").GetTransform();
        const int columns = 20;
        const int rows = (count + columns - 1) / columns;
        for (int i = 0; i < count; ++i) {
            // A grid over the middle of the screen, eight metres out along each pixel's ray.
            const glm::vec2 cell(
                (static_cast<float>(i % columns) + 0.5f) / columns,
                (static_cast<float>(i / columns) + 0.5f) / static_cast<float>(rows));
            const Engine::Ray ray = camera.ScreenPointToRay(screen * (0.1f + 0.8f * cell));
            Engine::Transform& figure = engine.CreateGameObject("Figure", &crowd).GetTransform();
            figure.SetPosition(ray.origin + ray.direction * 8.0f);
            figure.SetLocalScale(glm::vec3(0.5f));
            CopyLook(engine, *model, figure);
        }
    }

    Testing::GameWorld _game;
    Engine::OpenGLRenderer* _renderer = nullptr;
    std::string _error;
};

void RenderFrames(benchmark::State& state, int extra) {
    RenderScene scene(extra);
    if (!scene.Error().empty()) {
        state.SkipWithError(("no off-screen OpenGL here: " + scene.Error()).c_str());
        return;
    }
    Engine::OpenGLRenderer& renderer = scene.Renderer();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        renderer.Render();
        glFinish();
    }
    const std::chrono::duration<double> frames = std::chrono::steady_clock::now() - start;
    // The baseline: as many empty frames, cleared and finished on the same context.
    const auto from = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < state.iterations(); ++i) {
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
    }
    const std::chrono::duration<double> empty = std::chrono::steady_clock::now() - from;
    const Engine::RenderStats& stats = renderer.LastFrameStats();
    state.counters["figures"] = 12 + extra;
    state.counters["drawCalls"] = renderer.DrawCalls();
    state.counters["batches"] = stats.batches;
    state.counters["renderers"] = stats.visibleRenderers;
    state.counters["shadows"] = stats.shadows;
    state.counters["emptyFrameMs"] = 1e3 * empty.count() / static_cast<double>(state.iterations());
    state.counters["overEmptyFrame"] = frames.count() / empty.count();
}

// The front end alone: the draw list as the back end receives it.
void CollectFrames(benchmark::State& state, int extra) {
    RenderScene scene(extra);
    if (!scene.Error().empty()) {
        state.SkipWithError(("no off-screen OpenGL here: " + scene.Error()).c_str());
        return;
    }
    std::size_t batches = 0;
    for (auto _ : state) {
        const Engine::RenderFrame frame = scene.Renderer().Collect();
        batches = frame.batches.size();
        benchmark::DoNotOptimize(frame);
    }
    state.counters["figures"] = 12 + extra;
    state.counters["batches"] = static_cast<double>(batches);
}

void BM_RenderMergePhase(benchmark::State& state) {
    RenderFrames(state, 0);
}
BENCHMARK(BM_RenderMergePhase)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderMergePhaseWith500Lookalikes(benchmark::State& state) {
    RenderFrames(state, 500);
}
BENCHMARK(BM_RenderMergePhaseWith500Lookalikes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CollectMergePhase(benchmark::State& state) {
    CollectFrames(state, 0);
}
BENCHMARK(BM_CollectMergePhase)->Unit(benchmark::kMicrosecond);

void BM_CollectMergePhaseWith500Lookalikes(benchmark::State& state) {
    CollectFrames(state, 500);
}
BENCHMARK(BM_CollectMergePhaseWith500Lookalikes)->Unit(benchmark::kMicrosecond);

}  // namespace
