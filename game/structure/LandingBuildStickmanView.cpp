#include "game/structure/LandingBuildStickmanView.h"

#include "engine/core/Transform.h"
#include "game/core/events/EventHolder.h"
#include "game/core/events/OtherEvents.h"

namespace Game {

void LandingBuildStickmanView::OnInitedEnable() {
    if (!_centerBodyPart)
        FailMissing("_centerBodyPart");
    BuildStickmanModel& model = *Model();
    subscriptions +=
        model.OnRagdollActivation.Add({this, &LandingBuildStickmanView::OnRagdollActivation});
    if (model.IsItActivated && !_hasLanded)
        OnRagdollActivation();
}

void LandingBuildStickmanView::OnInitedDisable() {
    StopListening();
}

void LandingBuildStickmanView::OnRagdollActivation() {
    Engine::Rigidbody* body = _centerBodyPart.Get();
    if (body == nullptr || _isListening || _hasLanded)
        return;
    _landing = body->OnCollision().Add({this, &LandingBuildStickmanView::OnCollision});
    _isListening = true;
    _activatedHeight = body->GetTransform().Position().y;
    // A figure that has not fallen by then lies where it broke loose.
    StartRoutine(kListenSeconds, [this] { StopListening(); });
}

void LandingBuildStickmanView::OnCollision(const Engine::Collision& collision) {
    // Scenery has no body of its own; figures and thrown stickmen do. Resting on the platform
    // where it stood is no landing: the figure must have come down onto it.
    const Engine::Rigidbody* body = _centerBodyPart.Get();
    if (body == nullptr || collision.collider == nullptr || collision.rigidbody != nullptr ||
        _activatedHeight - body->GetTransform().Position().y < kLandingFall)
        return;
    _hasLanded = true;
    StopListening();
    Raise(OtherEvents::OnRagdollLanded(collision.point, collision.impulse));
}

void LandingBuildStickmanView::StopListening() {
    if (!_isListening)
        return;
    _landing.Disconnect();
    _isListening = false;
}

}  // namespace Game
