/*
 * Binds a figure's views to its model and joins that model to the level bus.
 * OnAllStickmenDestruction goes into the model as an activation request; the model's ragdoll event
 * goes out to the bus with a reference to this controller. Deactivation switches off the whole
 * object, not just this component.
 */
#include "game/structure/BuildStickmanController.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "game/core/events/EventHolder.h"
#include "game/core/framework/ViewBinding.h"

namespace Game {

using Events::LevelEvents;

void BuildStickmanController::AddThrowForce(const glm::vec3& dir, float force) {
    _model.CallThrowForceEvent(dir, force);
}

void BuildStickmanController::OnEnable() {
    RequireViews(*this, "BuildStickmanController", _views,
                 "set every view in the target figure's object template");
    // The views are checked on every enable, but binding and subscribing happen once: a second
    // subscription would report one ragdoll transition twice.
    if (_isItInit)
        return;
    BindViews(_views, _model);
    // After the views: the figure reports itself once its bodies and looks have changed.
    _subscriptions +=
        _model.OnRagdollActivation.Add({this, &BuildStickmanController::OnRagdollActivation});
    _subscriptions += _model.OnDeactivation.Add({this, &BuildStickmanController::OnDeactivation});
    _subscriptions += Subscribe<LevelEvents::OnAllStickmenDestruction>(
        this, &BuildStickmanController::OnAllStickmenDestruction);
    _isItInit = true;
}

void BuildStickmanController::OnRagdollActivation() {
    Raise(LevelEvents::OnBuildStickmanTriggered(Engine::Ref<BuildStickmanController>(*this)));
}

void BuildStickmanController::OnDeactivation() {
    GetGameObject().SetActive(false);
}

void BuildStickmanController::OnAllStickmenDestruction(
    const LevelEvents::OnAllStickmenDestruction&) {
    if (!_model.IsItActivated)
        _model.CallActivationEvent();
}

}  // namespace Game
