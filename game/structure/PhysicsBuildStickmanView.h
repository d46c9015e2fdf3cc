#pragma once
// PhysicsBuildStickmanView: the figure's bodies. On the ragdoll transition the interaction
// collider goes off and every body part becomes a free body on the ragdoll layer (12); a punch
// is added to the centre body a tenth of a second of game time after it was asked for, with the
// configured force mode, whether the figure has turned ragdoll by then or not.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "game/structure/BuildStickmanView.h"

namespace Game {

class PhysicsBuildStickmanView : public BuildStickmanView {
public:
    static constexpr int kRagdollLayer = 12;
    // Seconds of game time between a hit and its push.
    static constexpr float kPunchDelay = 0.1f;

    void SetBodies(Engine::Rigidbody& centerBodyPart,
                   std::vector<Engine::Ref<Engine::Rigidbody>> bodyParts,
                   Engine::Collider& stickmanInteractionCollider) {
        _centerBodyPart = Engine::Ref<Engine::Rigidbody>(centerBodyPart);
        _bodyParts = std::move(bodyParts);
        _stickmanInteractionCollider = Engine::Ref<Engine::Collider>(stickmanInteractionCollider);
    }
    void SetBodyParts(std::vector<Engine::Ref<Engine::Rigidbody>> bodyParts) {
        _bodyParts = std::move(bodyParts);
    }
    Engine::Rigidbody* CenterBodyPart() const { return _centerBodyPart.Get(); }
    const std::vector<Engine::Ref<Engine::Rigidbody>>& BodyParts() const { return _bodyParts; }
    Engine::Collider* StickmanInteractionCollider() const {
        return _stickmanInteractionCollider.Get();
    }
    // Kept with the figure for authoring; the ragdoll layer is the fixed kRagdollLayer.
    void SetDestroyedLayerMask(Engine::LayerMask mask) { _destroyedLayerMask = mask; }

protected:
    void OnInitedEnable() override;

private:
    void OnRagdollActivation();
    void OnThrowForce(const glm::vec3& dir, float force);

    Engine::Ref<Engine::Rigidbody> _centerBodyPart;
    std::vector<Engine::Ref<Engine::Rigidbody>> _bodyParts;
    Engine::Ref<Engine::Collider> _stickmanInteractionCollider;
    Engine::LayerMask _destroyedLayerMask = 0;
};

}  // namespace Game
