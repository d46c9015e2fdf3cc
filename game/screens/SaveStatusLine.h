#pragma once
// SaveStatusLine: tells the player when the progress cannot be saved (a full disk, a failing
// drive). While the engine's store reports a failure the line is shown over every screen, and
// the store is asked to retry its writes every RetrySeconds of real time; once a retry stores
// everything the line hides again. Play goes on meanwhile: the store keeps the progress in
// memory, and its log has the error line naming the file and the reason.
//
// The line is an object of its own (hidden at first) that the component shows or hides; the
// component sits on an object that stays active (the canvas root).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
}

namespace Game {

class SaveStatusLine final : public Engine::Component {
public:
    static constexpr float RetrySeconds = 5.0f;

    void SetLine(Engine::GameObject& line);
    bool IsShown() const;

    void Update() override;

private:
    Engine::Ref<Engine::GameObject> _line;
    float _sinceRetry = 0.0f;
};

}  // namespace Game
