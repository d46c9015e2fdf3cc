#pragma once
// ThrowColliderView: sizes the stickman's trigger sphere from its data at each fresh start.

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/throwing/ThrowStickmanView.h"

namespace Game {

class ThrowColliderView : public ThrowStickmanView {
public:
    void SetThrowCollider(Engine::SphereCollider* collider) { _throwCollider = collider; }
    Engine::SphereCollider* GetThrowCollider() const { return _throwCollider.Get(); }

protected:
    void OnInitedEnable() override;

private:
    void OnInit(const ThrowStickmanData& data);

    Engine::Ref<Engine::SphereCollider> _throwCollider;
};

}  // namespace Game
