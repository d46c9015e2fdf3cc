/*
 * Keeps the thrown and hit flags that make each announcement happen once per stickman, and passes
 * the calls on to the subscribed views. InitCurrentStickman clears both flags, which arms the
 * model again.
 */
#include "game/throwing/ThrowStickmanModel.h"

#include "game/throwing/BaseThrowStickmanController.h"

namespace Game {

void ThrowStickmanModel::SetDataAndController(const ThrowStickmanData* data,
                                              BaseThrowStickmanController& controller) {
    _data = data;
    _controller = controller;
}

void ThrowStickmanModel::InitCurrentStickman(const ThrowStickmanData& data,
                                             BaseThrowStickmanController& controller) {
    // Data, controller and flags are set before OnInit, so its handlers already see the fresh
    // state.
    SetDataAndController(&data, controller);
    _isItThrowed = false;
    _isItTriggered = false;
    OnInit.Invoke(data);
}

void ThrowStickmanModel::CallThrowEvent(const glm::vec3& dir) {
    if (_isItThrowed)
        return;
    _isItThrowed = true;
    OnThrow.Invoke(dir);
}

void ThrowStickmanModel::CallTriggeredEvent(const glm::vec3& pos) {
    if (_isItTriggered)
        return;
    // Marked first, so a contact reported from inside a handler cannot count as a second hit.
    _isItTriggered = true;
    OnTriggered.Invoke(pos);
    // Read after the OnTriggered handlers have run; if the controller is gone by then,
    // OnStickmanHit is skipped.
    if (BaseThrowStickmanController* controller = _controller.Get())
        OnStickmanHit.Invoke(*controller);
}

}  // namespace Game
