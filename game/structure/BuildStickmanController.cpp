#include "game/structure/BuildStickmanController.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "game/core/events/EventHolder.h"

namespace Game {

using Events::LevelEvents;

void BuildStickmanController::AddThrowForce(const glm::vec3& dir, float force) {
    _model.CallThrowForceEvent(dir, force);
}

void BuildStickmanController::OnEnable() {
    for (std::size_t i = 0; i < _views.size(); ++i) {
        if (!_views[i]) {
            SetEnabled(false);
            throw Engine::InvalidOperationError(fmt::format(
                "BuildStickmanController on '{}': _views[{}] is missing: set every view in the "
                "target figure's object template",
                GetGameObject().Name(), i));
        }
    }
    if (_isItInit)
        return;
    for (const Engine::Ref<BuildStickmanView>& view : _views)
        view->Init(_model);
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
