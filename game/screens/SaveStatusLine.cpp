/*
 * Each Update reads the store's failure text and lets it drive both the retry timer and the line's
 * visibility, so the only state kept here is the seconds since the last retry.
 */
#include "game/screens/SaveStatusLine.h"

#include "engine/core/GameEngine.h"
#include "engine/core/GameObject.h"
#include "engine/store/KeyValueStore.h"

namespace Game {

void SaveStatusLine::SetLine(Engine::GameObject& line) {
    _line = Engine::Ref<Engine::GameObject>(&line);
    line.SetActive(false);
}

bool SaveStatusLine::IsShown() const {
    return _line && _line->ActiveSelf();
}

void SaveStatusLine::Update() {
    Engine::GameEngine& engine = GetEngine();
    Engine::KeyValueStore& store = engine.GetStore();
    bool failing = !store.Failure().empty();
    if (failing) {
        // Unscaled, so the retries go on while the game is paused.
        _sinceRetry += engine.GetTime().UnscaledDeltaTime();
        if (_sinceRetry >= RetrySeconds) {
            _sinceRetry = 0.0f;
            // A retry that succeeds hides the line in this same frame.
            failing = !store.RetryWrites();
        }
    } else {
        _sinceRetry = 0.0f;
    }
    if (_line && _line->ActiveSelf() != failing)
        _line->SetActive(failing);
}

}  // namespace Game
