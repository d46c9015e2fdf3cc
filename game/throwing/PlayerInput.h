#pragma once
// PlayerInput: the one reader of the finger. A state asks it to poll the engine's input each
// frame; it calls back the handlers the current state added: press, release, the finger's
// movement while held (a full-screen swipe measures 200 on either axis, x right and y up), and a
// press that lands on a merge stickman.

#include <glm/glm.hpp>

#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"

namespace Game {

class BaseMergeStickmanController;

class PlayerInput : public Engine::Trackable {
public:
    Engine::CallbackList<> OnPress;
    Engine::CallbackList<> OnUnpress;
    Engine::CallbackList<glm::vec2> OnPressMove;
    Engine::CallbackList<BaseMergeStickmanController&> OnMergeStickmanCatched;

    // Press, release and held, each checked on its own, in that order. With
    // `isPressPosAutoUpdate` the move is measured from the previous frame, else from the press.
    void MonitoringPlayerInputs(bool isPressPosAutoUpdate);
    void CallPressEvent();
    void CallUnpressEvent();
    void CallPressMoveEvent(bool isPressPosAutoUpdate);
    // A press this frame on a merge stickman reports it.
    void MonitoringPickUpInput();

    // The merge stickman under a screen point, through the main camera, on the layers of the
    // input configuration; nullptr when there is none.
    BaseMergeStickmanController* TryGetMergeStickman(const glm::vec3& inputPos) const;
    // Where the ray through the pointer meets the drag surface (the merge input layers).
    bool GetFingerPos(glm::vec3& pos) const;

    const glm::vec3& PressPos() const { return _pressPos; }

private:
    glm::vec3 _pressPos{0.0f};
};

}  // namespace Game
