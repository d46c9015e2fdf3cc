/*
 * Moves the stickman by three objects: the handle _moveRb during a drag, the bones' root
 * _moveDownRb at the put-down, and the whole stickman _moveTr at a plate set-up. OnPickUp detaches
 * the bones and remembers their parent; OnPutDown and OnMatch both give them back to it. The
 * put-down tween ends by raising the model's final release, which the animation, ragdoll and body
 * point views wait for.
 */
#include "game/merge/stickman/MotionMergeStickmanView.h"

#include <algorithm>

#include "engine/core/GameEngine.h"
#include "game/core/config/Configuration.h"
#include "game/merge/MergeStickmanConfig.h"

namespace Game {

void MotionMergeStickmanView::OnInitedEnable() {
    if (!_moveTr)
        FailMissing("_moveTr");
    if (!_moveRb)
        FailMissing("_moveRb");
    if (!_moveDownRb)
        FailMissing("_moveDownRb");
    MergeStickmanModel& model = *Model();
    subscriptions += model.OnMoveTo.Add({this, &MotionMergeStickmanView::OnMoveTo});
    subscriptions += model.OnPlateSetUp.Add({this, &MotionMergeStickmanView::OnPlateSetUp});
    subscriptions += model.OnPickUp.Add({this, &MotionMergeStickmanView::OnPickUp});
    subscriptions += model.OnPutDown.Add({this, &MotionMergeStickmanView::OnPutDown});
    subscriptions += model.OnMatch.Add({this, &MotionMergeStickmanView::OnMatch});
    // The held height is the handle's world height at the first enable plus the configured offset.
    // Taking it again later could add the offset to a handle that has already been moved.
    if (!_isItInited) {
        _upOffsetValue = _moveRb->GetTransform().Position().y +
                         Configuration::Get<MergeStickmanConfig>().GetUpOffsetValue();
        _isItInited = true;
    }
}

void MotionMergeStickmanView::OnMoveTo(const glm::vec3& position) {
    const MergeStickmanConfig& config = Configuration::Get<MergeStickmanConfig>();
    const glm::vec2 xLimits = config.GetPositionXLimits();
    const glm::vec2 zLimits = config.GetPositionZLimits();
    // The two limits are stored in opposite order: xLimits is (upper, lower), zLimits is (lower,
    // upper). With xLimits (3, -3), x = 5 becomes min(5, 3) = 3, then max(3, -3) = 3. With the
    // pair swapped to (-3, 3), any x would end up at 3.
    const glm::vec3 target(std::max(std::min(position.x, xLimits.x), xLimits.y), _upOffsetValue,
                           std::max(std::min(position.z, zLimits.y), zLimits.x));
    const float step = GetEngine().GetTime().FixedDeltaTime();
    // The share of the remaining distance covered in this call: a step of 0.02 at speed 10 gives
    // 0.2, one fifth of the way. The clamp to 1 keeps a high speed from overshooting the target.
    const float t = std::clamp(step * config.GetMotionSpeed(), 0.0f, 1.0f);
    const glm::vec3 current = _moveRb->GetTransform().Position();
    _moveRb->MovePosition(current + (target - current) * t);
}

void MotionMergeStickmanView::OnPlateSetUp() {
    if (PlateController* plate = Model()->CurrentPlateUnit())
        _moveTr->SetPosition(plate->GetTransform().Position());
}

void MotionMergeStickmanView::OnPickUp() {
    // A put-down tween still running would go on pulling the bones towards the plate while the
    // stickman is held.
    Engine::Tweens::Kill(*_moveDownRb);
    _putDownTween.Kill();
    Engine::Transform& bones = _moveDownRb->GetTransform();
    // A second pick-up without a put-down finds the bones already detached: keep the parent
    // remembered the first time, so they can still go home.
    if (Engine::Transform* parent = bones.Parent()) {
        _bonesParent = parent;
        bones.SetParent(nullptr);
    }
    _moveRb->SetIsKinematic(true);
}

void MotionMergeStickmanView::OnPutDown() {
    Engine::Tweens::Kill(*_moveRb);
    Engine::Tweens::Kill(*_moveDownRb);
    _putDownTween.Kill();
    _moveRb->SetIsKinematic(false);
    // The bones go back under their parent before the tween starts. It works in world positions,
    // so it moves them from where they hang to the plate.
    AttachBones();

    const MergeStickmanConfig& config = Configuration::Get<MergeStickmanConfig>();
    PlateController* plate = Model()->CurrentPlateUnit();
    // Without a plate the stickman settles where it stands.
    const glm::vec3 end = plate != nullptr ? plate->GetTransform().Position() : _moveTr->Position();
    // The tween's callbacks hold these references instead of the view and test them before each
    // use.
    Engine::Ref<Engine::Rigidbody> body = _moveDownRb;
    Engine::Ref<MergeStickmanModel> model = *Model();
    _putDownTween = Engine::Tweens::ToInPhysicsStep(
                        [body] { return body ? body->GetTransform().Position() : glm::vec3(0.0f); },
                        [body](const glm::vec3& position) {
                            if (body)
                                body->MovePosition(position);
                        },
                        end, config.GetPutDownDuration())
                        .SetEase(config.GetPutDownEase())
                        .SetTarget(*_moveDownRb)
                        .OnComplete([model] {
                            if (model)
                                model->CallFinalRelease();
                        });
}

void MotionMergeStickmanView::OnMatch(Engine::TypeId, PlateController&,
                                      BaseMergeStickmanController&) {
    // A merge destroys the dragged stickman without a put-down, so the bones have to rejoin it
    // here.
    AttachBones();
}

void MotionMergeStickmanView::AttachBones() {
    // Before the first pick-up no parent is remembered and the bones stay where they are.
    if (_bonesParent && _moveDownRb)
        _moveDownRb->GetTransform().SetParent(_bonesParent.Get());
}

}  // namespace Game
