/*
 * Keeps a copy of the local position and rotation of each body point and writes it back when the
 * model reports the final release. The two pose lists are filled together, so one index serves
 * both and the body point itself.
 */
#include "game/merge/stickman/BodyPointsMergeStickman.h"

#include <fmt/format.h>

namespace Game {

void BodyPointsMergeStickman::OnInitedEnable() {
    for (std::size_t i = 0; i < _bodyPoints.size(); ++i)
        if (!_bodyPoints[i])
            FailMissing(fmt::format("_bodyPoints[{}]", i).c_str());
    // Recorded once only: at a later enable the bones may be in a ragdoll pose, which must not
    // replace the standing one.
    if (!_isItInit) {
        _bodyPointsLocalPos.clear();
        _bodyPointLocalRot.clear();
        for (const Engine::Ref<Engine::Transform>& point : _bodyPoints) {
            _bodyPointsLocalPos.push_back(point->LocalPosition());
            _bodyPointLocalRot.push_back(point->LocalRotation());
        }
        _isItInit = true;
    }
    subscriptions += Model()->OnFinalRelease.Add({this, &BodyPointsMergeStickman::OnFinalRelease});
}

void BodyPointsMergeStickman::OnFinalRelease() {
    // The second bound covers a list set after the recording: with 12 points and 10 recorded
    // poses, the first 10 are restored.
    for (std::size_t i = 0; i < _bodyPoints.size() && i < _bodyPointsLocalPos.size(); ++i) {
        Engine::Transform* point = _bodyPoints[i].Get();
        if (point == nullptr)
            continue;
        point->SetLocalPosition(_bodyPointsLocalPos[i]);
        point->SetLocalRotation(_bodyPointLocalRot[i]);
    }
}

}  // namespace Game
