#pragma once
// BodyPointsMergeStickman: the standing pose of the stickman's bones. It records the local pose
// of every body point the first time it becomes active and puts it back on the final release,
// after the ragdoll has hung and fallen.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/merge/stickman/MergeStickmanView.h"

namespace Game {

class BodyPointsMergeStickman : public MergeStickmanView {
public:
    void SetBodyPoints(std::vector<Engine::Ref<Engine::Transform>> bodyPoints) {
        _bodyPoints = std::move(bodyPoints);
    }
    const std::vector<Engine::Ref<Engine::Transform>>& BodyPoints() const { return _bodyPoints; }

protected:
    void OnInitedEnable() override;

private:
    void OnFinalRelease();

    std::vector<Engine::Ref<Engine::Transform>> _bodyPoints;
    std::vector<glm::vec3> _bodyPointsLocalPos;
    std::vector<glm::quat> _bodyPointLocalRot;
    bool _isItInit = false;
};

}  // namespace Game
