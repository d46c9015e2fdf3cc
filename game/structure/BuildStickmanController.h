#pragma once
// BuildStickmanController: the root of one target figure. The figure stands still as one piece of
// its build unit's block until the destruction kit frees that piece (or the level is won); it
// then turns into a ragdoll, exactly once, and reports itself on the bus
// (LevelEvents::OnBuildStickmanTriggered), which is how destruction is counted. A thrown
// stickman's punch reaches the figure through AddThrowForce.
//
// The work is done by four views, bound to the model in list order the first time the
// controller is enabled: OnActivationView (kit activation -> ragdoll transition),
// PhysicsBuildStickmanView (bodies and punches), MaterialBuildStickmanView (ragdoll material) and
// BackgroundTriggerView (hides the figure on contact with background).

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "game/core/events/LevelEvents.h"
#include "game/structure/BuildStickmanModel.h"
#include "game/structure/BuildStickmanView.h"

namespace Game {

class BuildStickmanController : public Engine::Component {
public:
    // Pushes the figure along `dir` (a unit direction) with `force`; a negative force pulls. The
    // push reaches the figure's centre body a tenth of a second of game time later
    // (PhysicsBuildStickmanView).
    void AddThrowForce(const glm::vec3& dir, float force);

    bool IsItActivated() const { return _model.IsItActivated; }

    // Object-template data: the views, bound in this order.
    void SetViews(std::vector<Engine::Ref<BuildStickmanView>> views) { _views = std::move(views); }
    const std::vector<Engine::Ref<BuildStickmanView>>& Views() const { return _views; }
    BuildStickmanModel& Model() { return _model; }

    void OnEnable() override;

private:
    void OnRagdollActivation();
    void OnDeactivation();
    void OnAllStickmenDestruction(const Events::LevelEvents::OnAllStickmenDestruction& record);

    BuildStickmanModel _model;
    std::vector<Engine::Ref<BuildStickmanView>> _views;
    bool _isItInit = false;
    Engine::Connections _subscriptions;
};

}  // namespace Game
