/*
 * Turns two model callbacks into physics changes on the figure's bodies: the ragdoll callback
 * frees the parts at once, and the throw callback schedules a delayed push on the centre body.
 * Neither waits for the other.
 */
#include "game/structure/PhysicsBuildStickmanView.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/core/config/Configuration.h"
#include "game/structure/BuildStickmanGeneralConfig.h"

namespace Game {

void PhysicsBuildStickmanView::OnInitedEnable() {
    // Missing references are reported before anything is subscribed, with the index of the empty
    // slot, for example _bodyParts[3].
    for (std::size_t i = 0; i < _bodyParts.size(); ++i)
        if (!_bodyParts[i])
            FailMissing(fmt::format("_bodyParts[{}]", i));
    if (!_centerBodyPart)
        FailMissing("_centerBodyPart");
    if (!_stickmanInteractionCollider)
        FailMissing("_stickmanInteractionCollider");
    BuildStickmanModel& model = *Model();
    subscriptions +=
        model.OnRagdollActivation.Add({this, &PhysicsBuildStickmanView::OnRagdollActivation});
    subscriptions += model.OnThrowForce.Add({this, &PhysicsBuildStickmanView::OnThrowForce});
}

void PhysicsBuildStickmanView::OnRagdollActivation() {
    if (Engine::Collider* collider = _stickmanInteractionCollider.Get())
        collider->SetEnabled(false);
    for (const Engine::Ref<Engine::Rigidbody>& part : _bodyParts) {
        if (Engine::Rigidbody* body = part.Get()) {
            body->SetIsKinematic(false);
            body->GetGameObject().SetLayer(kRagdollLayer);
        }
    }
}

void PhysicsBuildStickmanView::OnThrowForce(const glm::vec3& dir, float force) {
    // The vector is worked out now and captured by value, because `dir` is a reference that may be
    // gone when the routine runs. A `dir` of (0, 0, 1) with force 50 gives (0, 0, 50).
    const glm::vec3 push = dir * force;
    // The routine is the view's: it dies unrun when the figure is hidden or removed first.
    StartRoutine(kPunchDelay, [this, push] {
        if (Engine::Rigidbody* center = _centerBodyPart.Get())
            center->AddForce(
                push, Configuration::Get<BuildStickmanGeneralConfig>().GetForceModeOnPunch());
    });
}

}  // namespace Game
