#include "game/throwing/ThrowColliderView.h"

namespace Game {

void ThrowColliderView::OnInitedEnable() {
    if (!_throwCollider)
        FailMissing("_throwCollider");
    Model()->OnInit.Add({this, &ThrowColliderView::OnInit});
}

void ThrowColliderView::OnInitedDisable() {
    if (ThrowStickmanModel* model = Model())
        model->OnInit.Remove({this, &ThrowColliderView::OnInit});
}

void ThrowColliderView::OnInit(const ThrowStickmanData& data) {
    if (Engine::SphereCollider* collider = _throwCollider.Get())
        collider->SetRadius(data.GetColliderRadius());
}

}  // namespace Game
