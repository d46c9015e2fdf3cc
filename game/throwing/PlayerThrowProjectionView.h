#pragma once
// PlayerThrowProjectionView: the path preview. While aiming it draws the predicted flight from
// the launch point and puts the landing marker at its end: growing with the rubber's stretch at
// first, then at full power each frame once the rig is ready.

#include "engine/core/Ref.h"
#include "engine/trajectory/TrajectoryPredictor.h"
#include "engine/tween/Tween.h"
#include "game/throwing/LaunchPoint.h"
#include "game/throwing/PlayerView.h"
#include "game/throwing/TargetSphere.h"

namespace Game {

class PlayerThrowProjectionView : public PlayerView {
public:
    void SetTrajectoryPredictor(Engine::TrajectoryPredictor* predictor) {
        _trajectoryPredictor = predictor;
    }
    void SetLaunchPoint(LaunchPoint* launchPoint) { _launchPoint = launchPoint; }
    void SetTargetSphere(TargetSphere* targetSphere) { _targetSphere = targetSphere; }
    Engine::TrajectoryPredictor* GetTrajectoryPredictor() const {
        return _trajectoryPredictor.Get();
    }
    float GetCurrentAnimatedDistance() const { return _currentAnimatedDistance; }

protected:
    void OnInitedEnable() override;
    void OnInitedDisable() override;

private:
    void OnDrawStart();
    void OnDrawTrajectory();
    void OnDrawComplete();
    // One frame of preview for a launch at `speed` m/s.
    void Draw(float speed);

    Engine::Ref<Engine::TrajectoryPredictor> _trajectoryPredictor;
    Engine::Ref<LaunchPoint> _launchPoint;
    Engine::Ref<TargetSphere> _targetSphere;
    Engine::Tween _distanceAnimationTween;
    float _currentAnimatedDistance = 0.0f;
};

}  // namespace Game
