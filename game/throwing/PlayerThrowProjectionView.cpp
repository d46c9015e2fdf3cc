/*
 * Draws the predicted throw in two stages: a tween grows the launch speed from zero when drawing
 * starts, and trajectory events then draw at full throw power. Both go through Draw, which takes
 * the flight from the loaded stickman, runs the predictor and moves the landing marker. Load and
 * shot events keep track of which stickman that is. Ending the drawing or disabling the view stops
 * the tween.
 */
#include "game/throwing/PlayerThrowProjectionView.h"

#include "engine/core/GameEngine.h"
#include "engine/physics/Physics.h"
#include "game/core/config/Configuration.h"
#include "game/throwing/BaseThrowStickmanController.h"
#include "game/throwing/PlayerGeneralConfig.h"

namespace Game {

void PlayerThrowProjectionView::OnInitedEnable() {
    if (!_trajectoryPredictor)
        FailMissing("_trajectoryPredictor");
    if (!_launchPoint)
        FailMissing("_launchPoint");
    if (!_targetSphere)
        FailMissing("_targetSphere");
    PlayerModel& model = *Model();
    subscriptions += model.OnDrawStart.Add({this, &PlayerThrowProjectionView::OnDrawStart});
    subscriptions +=
        model.OnDrawTrajectory.Add({this, &PlayerThrowProjectionView::OnDrawTrajectory});
    subscriptions += model.OnDrawComplete.Add({this, &PlayerThrowProjectionView::OnDrawComplete});
    subscriptions += model.OnLoad.Add({this, &PlayerThrowProjectionView::OnLoad});
    subscriptions += model.OnShooted.Add({this, &PlayerThrowProjectionView::OnShooted});
}

void PlayerThrowProjectionView::OnInitedDisable() {
    // The growth's updates draw through this view: they stop with it.
    _distanceAnimationTween.Kill();
}

void PlayerThrowProjectionView::OnLoad(BaseThrowStickmanController& stickman) {
    _loaded = stickman;
}

void PlayerThrowProjectionView::OnShooted(BaseThrowStickmanController&) {
    // The thrown stickman is no longer the one to preview; until the next load, Draw falls back to
    // a point's flight.
    _loaded.Reset();
}

void PlayerThrowProjectionView::Draw(float speed) {
    Engine::TrajectoryPredictor* predictor = _trajectoryPredictor.Get();
    LaunchPoint* launchPoint = _launchPoint.Get();
    if (predictor == nullptr || launchPoint == nullptr)
        return;
    Engine::GameEngine& engine = GetEngine();
    const Engine::Physics* physics = engine.GetModule<Engine::Physics>();
    // Without a physics module the path still bends, under a standard downward gravity of 9.81.
    const glm::vec3 gravity =
        physics != nullptr ? Engine::Physics::Gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
    const glm::vec3 forward = launchPoint->GetForwardDirection();
    // The loaded stickman's own flight, so the path is where it will go; with none loaded, a
    // point from the launch point.
    ThrowFlight flight{launchPoint->GetPosition(), forward * speed, 0.0f, 0.0f};
    if (const BaseThrowStickmanController* stickman = _loaded.Get()) {
        flight = stickman->PredictFlight(forward);
        // The growth scales the launch from nothing up to the full throw.
        const float full = Configuration::Get<PlayerGeneralConfig>().GetThrowPower();
        // With a full power of 20 and a speed of 5, the predicted velocity is cut to a quarter. A
        // full power of zero or less gives no velocity, which also avoids dividing by zero.
        flight.velocity *= full > 0.0f ? speed / full : 0.0f;
    }
    // The path is shown for one unscaled frame time, so it has to be drawn again each frame to
    // stay visible.
    predictor->SetDisplayDuration(engine.GetTime().UnscaledDeltaTime());
    predictor->SetSweepRadius(flight.radius);
    predictor->Predict3D(flight.start, flight.velocity, gravity, flight.drag);
    // When the path touches nothing, the marker goes to its last predicted point.
    if (TargetSphere* marker = _targetSphere.Get())
        marker->SetPosition(predictor->ContactPoint().value_or(predictor->GetLastPoint()));
}

void PlayerThrowProjectionView::OnDrawStart() {
    if (TargetSphere* marker = _targetSphere.Get())
        marker->Activate();
    // A growth still running from an earlier start would write the same distance as the new one,
    // so it is ended first.
    if (_distanceAnimationTween.IsPlaying())
        _distanceAnimationTween.Kill();
    const PlayerGeneralConfig& config = Configuration::Get<PlayerGeneralConfig>();
    // Reset before the tween is made, since the tween reads its value through the getter and would
    // otherwise set out from the last aim's distance.
    _currentAnimatedDistance = 0.0f;
    _distanceAnimationTween =
        Engine::Tweens::To([this] { return _currentAnimatedDistance; },
                           [this](float value) { _currentAnimatedDistance = value; },
                           config.GetThrowPower(), config.GetRubberTensionDurationIn())
            .SetEase(config.GetRubberTensionEaseIn())
            .SetTarget(*this)
            .OnUpdate([this] { Draw(_currentAnimatedDistance); });
}

void PlayerThrowProjectionView::OnDrawTrajectory() {
    Draw(Configuration::Get<PlayerGeneralConfig>().GetThrowPower());
}

void PlayerThrowProjectionView::OnDrawComplete() {
    if (_distanceAnimationTween.IsPlaying())
        _distanceAnimationTween.Kill();
    // Clearing the points removes the drawn path at once.
    if (Engine::TrajectoryPredictor* predictor = _trajectoryPredictor.Get())
        if (predictor->PositionCount() > 0)
            predictor->SetPositionCount(0);
    if (TargetSphere* marker = _targetSphere.Get())
        marker->Deactivate();
}

}  // namespace Game
