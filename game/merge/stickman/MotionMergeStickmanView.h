#pragma once
// MotionMergeStickmanView: moves the stickman. While it is held, a kinematic handle (_moveRb)
// follows the finger at a fixed height inside the board's limits, and the bones (rooted at
// _moveDownRb) hang from it, detached from the stickman. Put down, the bones go back under the
// stickman and a physics-step tween brings them onto the current plate; the final release
// follows. On a plate set-up the stickman (_moveTr) snaps onto its plate.

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/merge/stickman/MergeStickmanView.h"

namespace Game {

class MotionMergeStickmanView : public MergeStickmanView {
public:
    void SetMoveTr(Engine::Transform* moveTr) { _moveTr = moveTr; }
    void SetMoveRb(Engine::Rigidbody* moveRb) { _moveRb = moveRb; }
    void SetMoveDownRb(Engine::Rigidbody* moveDownRb) { _moveDownRb = moveDownRb; }

    // The world height of the handle while held.
    float UpOffsetValue() const { return _upOffsetValue; }
    // The put-down tween while it runs; an inactive handle otherwise.
    const Engine::Tween& PutDownTween() const { return _putDownTween; }

protected:
    void OnInitedEnable() override;

private:
    void OnMoveTo(const glm::vec3& position);
    void OnPlateSetUp();
    void OnPickUp();
    void OnPutDown();
    void OnMatch(Engine::TypeId resultKind, PlateController& plate,
                 BaseMergeStickmanController& dragged);
    // Puts the bones back under the stickman, where they were before the pick-up.
    void AttachBones();

    Engine::Ref<Engine::Transform> _moveTr;
    Engine::Ref<Engine::Rigidbody> _moveRb;
    Engine::Ref<Engine::Rigidbody> _moveDownRb;
    float _upOffsetValue = 0.0f;
    bool _isItInited = false;
    Engine::Ref<Engine::Transform> _bonesParent;
    Engine::Tween _putDownTween;
};

}  // namespace Game
