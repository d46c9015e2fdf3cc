/*
 * Moves the rubber's pull point with three tweens, one running at a time: the stretch to
 * _tensionPos, the plain return to _defaultPos and the wobble after an early release. Each handler
 * kills what is still running before it starts its own, except that OnAimingStop leaves a wobble
 * alone. Completing the stretch is what marks the model as ready to shoot. The creak follows the
 * stretch and is stopped whenever the stretch ends or is cut short.
 */
#include "game/throwing/PlayerRubberView.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "game/core/audio/GameSounds.h"
#include "game/core/config/Configuration.h"
#include "game/throwing/PlayerGeneralConfig.h"

namespace Game {

void PlayerRubberView::OnInitedEnable() {
    if (!_launchRubberPoint)
        FailMissing("_launchRubberPoint");
    // The point's local position on enabling is taken as rest; the stretch is measured from it,
    // and both ways back end there.
    _defaultPos = _launchRubberPoint->LocalPosition();
    PlayerModel& model = *Model();
    subscriptions += model.OnAimingStart.Add({this, &PlayerRubberView::OnAimingStart});
    subscriptions += model.OnAimingStop.Add({this, &PlayerRubberView::OnAimingStop});
    subscriptions += model.OnShootTooEarly.Add({this, &PlayerRubberView::OnShootTooEarly});
}

void PlayerRubberView::OnInitedDisable() {
    // The stretch's completion reaches into this view: it must not outlive the subscription.
    _doShootTension.Kill();
    _doDefaultTension.Kill();
    _doWobble.Kill();
    StopStretchSound(0.02f);
}

void PlayerRubberView::OnAimingStart() {
    Engine::Transform* point = _launchRubberPoint.Get();
    if (point == nullptr)
        return;
    if (_doDefaultTension.IsPlaying())
        _doDefaultTension.Kill();
    if (_doWobble.IsPlaying())
        _doWobble.Kill();
    // Two stretches at once would let the older one's completion arm the newer one early.
    if (_doShootTension.IsPlaying())
        _doShootTension.Kill();
    const PlayerGeneralConfig& config = Configuration::Get<PlayerGeneralConfig>();
    // Measured from rest, not from where the point is now, so aiming again during a return still
    // reaches the same place. With the default forces it is rest + (0, 0, -0.5).
    _tensionPos = _defaultPos +
                  glm::vec3(0.0f, config.GetRubberTensionForceY(), config.GetRubberTensionForceZ());
    StopStretchSound(0.02f);
    // Needs the new _tensionPos, because Stretch() divides by its distance from rest. A band
    // caught on its way back starts the creak at its present stretch, not at 0.
    _stretchSound = Engine::Audio::Play(GameSounds::RubberStretch,
                                        {.volume = GameSounds::StretchVolume(Stretch()),
                                         .pitch = GameSounds::StretchPitch(Stretch())});
    _doShootTension = Engine::DOLocalMove(*point, _tensionPos, config.GetRubberTensionDurationIn())
                          .SetEase(config.GetRubberTensionEaseIn())
                          .SetTarget(*this)
                          .OnUpdate([this] {
                              const float stretch = Stretch();
                              _stretchSound.SetPitch(GameSounds::StretchPitch(stretch));
                              _stretchSound.SetVolume(GameSounds::StretchVolume(stretch));
                          })
                          .OnComplete([this] {
                              // Drawn all the way, the band holds still: the creak dies away.
                              StopStretchSound(0.15f);
                              // Only a completed stretch gets here, so a release during the
                              // stretch finds the rig not ready.
                              if (PlayerModel* model = Model())
                                  model->SetAsReadyToShoot();
                          });
}

float PlayerRubberView::Stretch() const {
    const Engine::Transform* point = _launchRubberPoint.Get();
    // Zero when both tension forces are 0; the test below then avoids a division by zero.
    // Otherwise 0.25 out of 0.5 gives 0.5. The result is not clamped, so an ease that overshoots
    // gives more than 1.
    const float full = glm::distance(_tensionPos, _defaultPos);
    if (point == nullptr || full <= 1e-6f)
        return 0.0f;
    return glm::distance(point->LocalPosition(), _defaultPos) / full;
}

void PlayerRubberView::StopStretchSound(float fadeSeconds) {
    _stretchSound.Stop(fadeSeconds);
    // Drops the handle, so that later calls no longer reach the fading sound.
    _stretchSound = {};
}

void PlayerRubberView::OnAimingStop() {
    Engine::Transform* point = _launchRubberPoint.Get();
    // A wobble is its own way back to rest.
    if (point == nullptr || _doWobble.IsPlaying())
        return;
    if (_doShootTension.IsPlaying())
        _doShootTension.Kill();
    if (_doDefaultTension.IsPlaying())
        _doDefaultTension.Kill();
    StopStretchSound(0.04f);
    const PlayerGeneralConfig& config = Configuration::Get<PlayerGeneralConfig>();
    // Starts from wherever the point is and takes the same time from a partial stretch as from a
    // full one.
    _doDefaultTension =
        Engine::DOLocalMove(*point, _defaultPos, config.GetRubberTensionDurationOut())
            .SetEase(config.GetRubberTensionEaseOut());
}

void PlayerRubberView::OnShootTooEarly() {
    Engine::Transform* point = _launchRubberPoint.Get();
    if (point == nullptr)
        return;
    // Killed first, or its completion could still mark the rig as ready after the release.
    _doShootTension.Kill();
    _doDefaultTension.Kill();
    _doWobble.Kill();
    StopStretchSound(0.04f);
    // Back to rest while swinging side to side, the swing dying out: a band let go too soon.
    const glm::vec3 from = point->LocalPosition();
    // The tween reads its progress through the getter, and a wobble cut short leaves this part
    // way, so it is set back before the new one is built.
    _wobble = 0.0f;
    _doWobble =
        Engine::Tweens::To([this] { return _wobble; }, [this](float value) { _wobble = value; },
                           1.0f, kWobbleSeconds)
            .SetEase(Engine::Ease::Linear)
            .SetTarget(*this)
            .OnUpdate([this, from] {
                // Looked up on each update, since the point may go away while the wobble runs.
                Engine::Transform* band = _launchRubberPoint.Get();
                if (band == nullptr)
                    return;
                constexpr float kTwoPi = 6.2831853f;
                // The width shrinks linearly while the sine makes three full swings. At _wobble =
                // 0.25 it is 0.12 * 0.75 * sin(1.5 pi) = -0.09, with the band 0.4375 of the way
                // home by OutQuad. At 1 the swing is 0 and the band is at rest.
                const float swing = kWobbleAmplitude * (1.0f - _wobble) *
                                    std::sin(kTwoPi * kWobbleSwings * _wobble);
                band->SetLocalPosition(
                    glm::mix(from, _defaultPos, Engine::Evaluate(Engine::Ease::OutQuad, _wobble)) +
                    glm::vec3(swing, 0.0f, 0.0f));
            });
}

}  // namespace Game
