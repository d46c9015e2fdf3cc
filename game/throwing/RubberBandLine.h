#pragma once
// RubberBandLine: the slingshot's visible band, a line from one prong tip through the pull point
// to the other, following the pull point after every frame so it stretches with it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

namespace Game {

class RubberBandLine : public Engine::Component {
public:
    void SetPoints(Engine::Transform* leftTip, Engine::Transform* pullPoint,
                   Engine::Transform* rightTip) {
        _leftTip = leftTip;
        _pullPoint = pullPoint;
        _rightTip = rightTip;
    }
    void SetLine(Engine::LineRenderer* line) { _line = line; }

    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow();

    Engine::Ref<Engine::Transform> _leftTip;
    Engine::Ref<Engine::Transform> _pullPoint;
    Engine::Ref<Engine::Transform> _rightTip;
    Engine::Ref<Engine::LineRenderer> _line;
};

}  // namespace Game
