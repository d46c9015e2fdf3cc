#pragma once
// ThrowStickmanModel: the hub between a thrown stickman's controller and its views: its data,
// whether it has been thrown and whether it has hit, and the callback lists its views react to.

#include <glm/glm.hpp>

#include "engine/core/CallbackList.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "game/core/framework/ModelBase.h"
#include "game/throwing/ThrowStickmanData.h"

namespace Game {

class BaseThrowStickmanController;

class ThrowStickmanModel : public ModelBase {
public:
    using StickmanHitHandler = Engine::Delegate<void(BaseThrowStickmanController&)>;

    const ThrowStickmanData* Data() const { return _data.Get(); }
    BaseThrowStickmanController* Controller() const { return _controller.Get(); }
    bool IsItThrowed() const { return _isItThrowed; }
    bool IsItTriggered() const { return _isItTriggered; }

    // Names the stickman without announcing it (the controller does this before any view binds).
    void SetDataAndController(const ThrowStickmanData* data,
                              BaseThrowStickmanController& controller);
    // A fresh stickman: not thrown, no hit; OnInit with `data`.
    void InitCurrentStickman(const ThrowStickmanData& data,
                             BaseThrowStickmanController& controller);
    // OnThrow with `dir` the first time only.
    void CallThrowEvent(const glm::vec3& dir);
    // The first time only: OnTriggered with the world position of the hit, then OnStickmanHit.
    void CallTriggeredEvent(const glm::vec3& pos);

    Engine::CallbackList<const ThrowStickmanData&> OnInit;
    Engine::CallbackList<const glm::vec3&> OnThrow;
    Engine::CallbackList<const glm::vec3&> OnTriggered;
    Engine::CallbackList<BaseThrowStickmanController&> OnStickmanHit;

private:
    Engine::Ref<const ThrowStickmanData> _data;
    Engine::Ref<BaseThrowStickmanController> _controller;
    bool _isItThrowed = false;
    bool _isItTriggered = false;
};

}  // namespace Game
