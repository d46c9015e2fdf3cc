#include "game/throwing/ThrowStickmanImpactView.h"

#include "game/core/events/EventHolder.h"
#include "game/core/events/PlayerEvents.h"
#include "game/throwing/ThrowStickmanPhysicsView.h"

namespace Game {

void ThrowStickmanImpactView::OnInitedEnable() {
    if (!_physicsView)
        FailMissing("_physicsView");
    Model()->OnTriggered.Add({this, &ThrowStickmanImpactView::OnTriggered});
}

void ThrowStickmanImpactView::OnInitedDisable() {
    if (ThrowStickmanModel* model = Model())
        model->OnTriggered.Remove({this, &ThrowStickmanImpactView::OnTriggered});
}

void ThrowStickmanImpactView::OnTriggered(const glm::vec3& pos) {
    if (const ThrowStickmanPhysicsView* physics = _physicsView.Get())
        Raise(Events::PlayerEvents::OnStickmanImpact(pos, physics->Momentum()));
}

}  // namespace Game
