/*
 * Copies the collider radius from the stickman's data whenever the model raises OnInit; a missing
 * collider is reported when the view is enabled.
 */
#include "game/throwing/ThrowColliderView.h"

namespace Game {

void ThrowColliderView::OnInitedEnable() {
    if (!_throwCollider)
        FailMissing("_throwCollider");
    subscriptions += Model()->OnInit.Add({this, &ThrowColliderView::OnInit});
}

void ThrowColliderView::OnInit(const ThrowStickmanData& data) {
    if (Engine::SphereCollider* collider = _throwCollider.Get())
        collider->SetRadius(data.GetColliderRadius());
}

}  // namespace Game
