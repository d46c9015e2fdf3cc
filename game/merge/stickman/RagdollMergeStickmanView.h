#pragma once
// RagdollMergeStickmanView: the stickman's ragdoll bodies. Kinematic (posed by the bones) while
// the stickman stands; loose on pick-up so the body hangs and swings; kinematic again on the
// final release.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/merge/stickman/MergeStickmanView.h"

namespace Game {

class RagdollMergeStickmanView : public MergeStickmanView {
public:
    void SetRagdollBodyParts(std::vector<Engine::Ref<Engine::Rigidbody>> parts) {
        _ragdollBodyParts = std::move(parts);
    }
    const std::vector<Engine::Ref<Engine::Rigidbody>>& RagdollBodyParts() const {
        return _ragdollBodyParts;
    }

protected:
    void OnInitedEnable() override;

private:
    void OnPickUp() { SetKinematic(false); }
    void OnFinalRelease() { SetKinematic(true); }
    void SetKinematic(bool isKinematic);

    std::vector<Engine::Ref<Engine::Rigidbody>> _ragdollBodyParts;
};

}  // namespace Game
