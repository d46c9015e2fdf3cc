/*
 * Carries a thrown stickman from its launch point to its retirement. Enabling checks the
 * references and binds the views to the model once, and Start resets the model unless a throw came
 * first. Throw moves the object out of the rig, tells the model and arms the limits test that
 * FixedUpdate then runs on the body centre.
 */
#include "game/throwing/BaseThrowStickmanController.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/TypeId.h"
#include "game/core/config/Configuration.h"
#include "game/core/events/EventHolder.h"
#include "game/core/events/PlayerEvents.h"
#include "game/core/framework/ViewBinding.h"
#include "game/throwing/ThrowStickmanGeneralConfig.h"
#include "game/throwing/ThrowStickmanPhysicsView.h"

namespace Game {

void BaseThrowStickmanController::SetLocalPositionAndRotation(const glm::vec3& pos,
                                                              const glm::quat& rot) {
    // Without data the offset is zero rather than a failure, as this call does not itself check
    // that Validate has passed.
    const glm::vec3 offset =
        _stickmanData ? _stickmanData->GetLocalOffsetOnLaunchPoint() : glm::vec3(0.0f);
    GetTransform().SetLocalPosition(pos + offset);
    GetTransform().SetLocalRotation(rot);
}

ThrowFlight BaseThrowStickmanController::PredictFlight(const glm::vec3& dir) const {
    const auto* physics = GetComponent<ThrowStickmanPhysicsView>();
    if (physics == nullptr)
        return {};
    ThrowFlight flight = physics->PredictLaunch(dir);
    // The data's collider radius replaces whatever radius the prediction came with; without data
    // that one stays.
    if (_stickmanData)
        flight.radius = _stickmanData->GetColliderRadius();
    return flight;
}

void BaseThrowStickmanController::Activate() {
    GetGameObject().SetActive(true);
}

void BaseThrowStickmanController::Deactivate() {
    Raise(Events::PlayerEvents::OnStickmanDiactivated());
    GetGameObject().SetActive(false);
}

void BaseThrowStickmanController::Throw(const glm::vec3& dir) {
    // Off the launch point so it no longer turns with the rig, but kept inside the level's
    // content (its topmost object), so it goes when the level does.
    Engine::Transform& own = GetTransform();
    // Climbs to the topmost ancestor. Under content > rig > launch point the stickman ends up
    // directly below content; if the parent is itself topmost, it is left with no parent. The
    // `true` keeps the world pose, so the flight starts where the stickman was seen.
    if (Engine::Transform* parent = own.Parent()) {
        Engine::Transform* top = parent;
        while (top->Parent() != nullptr)
            top = top->Parent();
        own.SetParent(top == parent ? nullptr : top, true);
    }
    _model.CallThrowEvent(dir);
    _isLimitsActivated = true;
}

bool BaseThrowStickmanController::IsOutOfLimits(const glm::vec3& position) {
    const ThrowStickmanGeneralConfig& config = Configuration::Get<ThrowStickmanGeneralConfig>();
    // Each limits pair holds the lower bound in x and the upper in y, whichever axis is tested.
    // With (-10, 10) a value of 10 is inside and 10.5 outside, and one axis outside is enough.
    const auto outside = [](float value, const glm::vec2& limits) {
        return value < limits.x || value > limits.y;
    };
    return outside(position.x, config.GetPositionXLimits()) ||
           outside(position.y, config.GetPositionYLimits()) ||
           outside(position.z, config.GetPositionZLimits());
}

void BaseThrowStickmanController::Validate() const {
    const auto fail = [this](std::string_view field) {
        throw MissingReferenceError(*this, Engine::TypeId::OfObject(*this).Name(), field,
                                    "set it in the thrown stickman's object template");
    };
    if (!_stickmanData)
        fail("_stickmanData");
    if (!_bodyCenter)
        fail("_bodyCenter");
    // An empty string means that every view is set; otherwise it names the missing one for the
    // error.
    if (const std::string view = MissingView(_views); !view.empty())
        fail(view);
}

void BaseThrowStickmanController::OnEnable() {
    try {
        Validate();
    } catch (const Engine::InvalidOperationError&) {
        // Switched off before the error goes on, because Start dereferences the data unchecked and
        // must not run without it.
        SetEnabled(false);
        throw;
    }
    // The check above runs on each enable, the binding below once, since Deactivate and Activate
    // bring the same stickman through here again.
    if (_isItInited)
        return;
    // The model knows its stickman before any view can react to it, so a stickman thrown before
    // its first frame still reports itself on a hit.
    _model.SetDataAndController(_stickmanData.Get(), *this);
    BindViews(_views, _model);
    _isItInited = true;
}

void BaseThrowStickmanController::Start() {
    // A stickman thrown before its first frame keeps its thrown state (no second launch).
    if (!_model.IsItThrowed())
        _model.InitCurrentStickman(*_stickmanData, *this);
}

void BaseThrowStickmanController::FixedUpdate() {
    if (!_isLimitsActivated)
        return;
    const Engine::Transform* center = _bodyCenter.Get();
    if (center != nullptr && IsOutOfLimits(center->Position())) {
        // Disarmed first, so one throw is retired by the limits at most once; only another Throw
        // arms the test again.
        _isLimitsActivated = false;
        Deactivate();
    }
}

}  // namespace Game
