#include "app/Session.h"

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/OpenGLRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "game/content/ContentCheck.h"
#include "game/core/audio/GameAudio.h"

namespace App {

namespace {

Engine::EngineOptions EngineOptionsOf(const SessionParts& parts) {
    return {
        .contentDir = parts.contentDir,
        .fixedFrameTime = parts.fixedFrameTime,
        .frameTimes = parts.frameTimes,
        .seed = parts.seed,
        .maximumDeltaTime = Session::MaximumFrameTime,
    };
}

// Shadows lie on the scenery below a figure: the board's plates and the ground they stand on
// (the drag surface, so a stickman held between plates still shows where it would land), the
// platform, the ground.
void ProbeGroundForShadows(Engine::Renderer& renderer, const Engine::Physics& physics) {
    const Engine::LayerMask surfaces =
        physics.Layers().GetMask({"Default", "Plate", "MergeInput", "Ground"});
    renderer.SetGroundProbe([surfaces](const glm::vec3& from) -> std::optional<float> {
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast(from, {0.0f, -1.0f, 0.0f}, 50.0f, surfaces, hit))
            return std::nullopt;
        return hit.point.y;
    });
}

}  // namespace

Session::Session(SessionParts parts) : _engine(EngineOptionsOf(parts)) {
    // All content is checked before anything reads it, the modules included.
    Game::LoadAndCheckContent(_engine);
    if (parts.store)
        _engine.SetStore(std::move(parts.store));

    Engine::Input& input = parts.input ? _engine.AddModule<Engine::Input>(std::move(parts.input))
                                       : _engine.AddModule<Engine::Input>();
    _engine.AddModule<Engine::UiSystem>(input);
    Engine::Physics& physics = _engine.AddModule<Engine::Physics>(_engine);
    _engine.AddModule<Engine::Tweens>();
    _engine.AddModule<Engine::Audio>(_engine, std::move(parts.audio));
    _renderer =
        parts.graphics
            ? &static_cast<Engine::Renderer&>(
                  _engine.AddModule<Engine::OpenGLRenderer>(_engine, std::move(parts.graphics)))
            : &static_cast<Engine::Renderer&>(_engine.AddModule<Engine::NullRenderer>(_engine));
    ProbeGroundForShadows(*_renderer, physics);

    Game::GameAudio::Install(_engine);
    _root.emplace(_engine);
}

void Session::Quit() {
    if (_quit)
        return;
    _quit = true;
    _engine.Quit();
}

}  // namespace App
