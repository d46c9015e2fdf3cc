#pragma once
// BaseThrowStickmanController: a stickman in the throwing rig. The level flow needs only its body
// centre, the point the camera follows in flight; the flight itself arrives with the rig.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Game {

class BaseThrowStickmanController : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> GetBodyCenter() const { return _bodyCenter; }
    void SetBodyCenter(Engine::Transform& bodyCenter) { _bodyCenter = bodyCenter; }

private:
    Engine::Ref<Engine::Transform> _bodyCenter;
};

}  // namespace Game
