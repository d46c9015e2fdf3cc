#pragma once
// PlayerThrowProjectionView: the path preview. While aiming it draws the predicted flight of the
// loaded stickman (its centre of mass, launch speed and drag, integrated in the physics' own
// steps, ended where its hit sphere first touches anything it collides with) and puts the
// landing marker where it touches: growing with the rubber's stretch at first, then at full
// power each frame once the rig is ready. With no stickman loaded it draws a point's flight from
// the launch point.

#include "engine/core/Ref.h"
#include "engine/trajectory/TrajectoryPredictor.h"
#include "engine/tween/Tween.h"
#include "game/throwing/LaunchPoint.h"
#include "game/throwing/PlayerView.h"
#include "game/throwing/TargetSphere.h"

namespace Game {

class BaseThrowStickmanController;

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
    void OnLoad(BaseThrowStickmanController& stickman);
    void OnShooted(BaseThrowStickmanController& stickman);
    // One frame of preview for a launch at `speed` m/s.
    void Draw(float speed);

    Engine::Ref<Engine::TrajectoryPredictor> _trajectoryPredictor;
    Engine::Ref<LaunchPoint> _launchPoint;
    Engine::Ref<TargetSphere> _targetSphere;
    Engine::Tween _distanceAnimationTween;
    float _currentAnimatedDistance = 0.0f;
    // The stickman a throw would send now.
    Engine::Ref<BaseThrowStickmanController> _loaded;
};

}  // namespace Game
