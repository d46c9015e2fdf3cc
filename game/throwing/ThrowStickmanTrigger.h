#pragma once
// ThrowStickmanTrigger: the stickman's hit test. The first trigger contact with a target
// figure's collider reports a hit at `_center`; every later contact does nothing.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/throwing/ThrowStickmanView.h"

namespace Game {

class ThrowStickmanTrigger : public ThrowStickmanView {
public:
    void SetCenter(Engine::Transform* center) { _center = center; }
    Engine::Transform* GetCenter() const { return _center.Get(); }
    // Set once the view has been enabled with its centre; a drawing of the destroy radius reads it.
    bool IsItInited() const { return _isItInited; }

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void OnInitedEnable() override;

private:
    Engine::Ref<Engine::Transform> _center;
    bool _isItInited = false;
};

}  // namespace Game
