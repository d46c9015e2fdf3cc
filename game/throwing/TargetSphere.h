#pragma once
// TargetSphere: the landing marker at the end of the previewed path.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace Game {

class TargetSphere : public Engine::Component {
public:
    void SetTargetSphereMR(Engine::MeshRenderer* renderer) { _targetSphereMR = renderer; }
    Engine::MeshRenderer* GetTargetSphereMR() const { return _targetSphereMR.Get(); }

    void Activate();
    void Deactivate();
    // World position.
    void SetPosition(const glm::vec3& pos);

    void OnEnable() override;

private:
    Engine::Ref<Engine::MeshRenderer> _targetSphereMR;
};

}  // namespace Game
