#pragma once
// BuildStickmanModel: the callback lists between a target figure's controller and its views, and
// the one flag of the figure's two states (intact, ragdoll).

#include <glm/glm.hpp>

#include "engine/core/CallbackList.h"
#include "game/core/framework/ModelBase.h"

namespace Game {

class BuildStickmanModel : public ModelBase {
public:
    // The figure turns ragdoll: sets IsItActivated first, so every listener sees it set.
    void CallRagdollActivationEvent() {
        IsItActivated = true;
        OnRagdollActivation.Invoke();
    }
    void CallThrowForceEvent(const glm::vec3& dir, float force) const {
        OnThrowForce.Invoke(dir, force);
    }
    // Asks for the ragdoll transition; nothing once the figure is a ragdoll.
    void CallActivationEvent() const {
        if (!IsItActivated)
            OnActivation.Invoke();
    }
    void CallDeactivationEvent() const { OnDeactivation.Invoke(); }

    Engine::CallbackList<> OnRagdollActivation;
    Engine::CallbackList<const glm::vec3&, float> OnThrowForce;
    Engine::CallbackList<> OnActivation;
    Engine::CallbackList<> OnDeactivation;
    // True from the ragdoll transition on; never cleared.
    bool IsItActivated = false;
};

}  // namespace Game
