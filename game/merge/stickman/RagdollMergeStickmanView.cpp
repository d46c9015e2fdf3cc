/*
 * Switches the ragdoll bodies between physics and posing, all together. Pick-up makes them
 * non-kinematic and the final release kinematic again; enabling only checks the references and
 * subscribes, and leaves the bodies' state as it is.
 */
#include "game/merge/stickman/RagdollMergeStickmanView.h"

#include <fmt/format.h>

namespace Game {

void RagdollMergeStickmanView::OnInitedEnable() {
    for (std::size_t i = 0; i < _ragdollBodyParts.size(); ++i)
        if (!_ragdollBodyParts[i])
            FailMissing(fmt::format("_ragdollBodyParts[{}]", i).c_str());
    MergeStickmanModel& model = *Model();
    subscriptions += model.OnPickUp.Add({this, &RagdollMergeStickmanView::OnPickUp});
    subscriptions += model.OnFinalRelease.Add({this, &RagdollMergeStickmanView::OnFinalRelease});
}

void RagdollMergeStickmanView::SetKinematic(bool isKinematic) {
    // A part that no longer exists is skipped, so the others still switch.
    for (const Engine::Ref<Engine::Rigidbody>& part : _ragdollBodyParts)
        if (Engine::Rigidbody* body = part.Get())
            body->SetIsKinematic(isKinematic);
}

}  // namespace Game
