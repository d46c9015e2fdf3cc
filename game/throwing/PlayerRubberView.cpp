#include "game/throwing/PlayerRubberView.h"

#include "game/core/config/Configuration.h"
#include "game/throwing/PlayerGeneralConfig.h"

namespace Game {

void PlayerRubberView::OnInitedEnable() {
    if (!_launchRubberPoint)
        FailMissing("_launchRubberPoint");
    _defaultPos = _launchRubberPoint->LocalPosition();
    PlayerModel& model = *Model();
    model.OnAimingStart.Add({this, &PlayerRubberView::OnAimingStart});
    model.OnAimingStop.Add({this, &PlayerRubberView::OnAimingStop});
}

void PlayerRubberView::OnInitedDisable() {
    // The stretch's completion reaches into this view: it must not outlive the subscription.
    _doShootTension.Kill();
    _doDefaultTension.Kill();
    PlayerModel* model = Model();
    if (model == nullptr)
        return;
    model->OnAimingStart.Remove({this, &PlayerRubberView::OnAimingStart});
    model->OnAimingStop.Remove({this, &PlayerRubberView::OnAimingStop});
}

void PlayerRubberView::OnAimingStart() {
    Engine::Transform* point = _launchRubberPoint.Get();
    if (point == nullptr)
        return;
    if (_doDefaultTension.IsPlaying())
        _doDefaultTension.Kill();
    // Two stretches at once would let the older one's completion arm the newer one early.
    if (_doShootTension.IsPlaying())
        _doShootTension.Kill();
    const PlayerGeneralConfig& config = Configuration::Get<PlayerGeneralConfig>();
    _tensionPos = _defaultPos +
                  glm::vec3(0.0f, config.GetRubberTensionForceY(), config.GetRubberTensionForceZ());
    _doShootTension = Engine::DOLocalMove(*point, _tensionPos, config.GetRubberTensionDurationIn())
                          .SetEase(config.GetRubberTensionEaseIn())
                          .SetTarget(*this)
                          .OnComplete([this] {
                              if (PlayerModel* model = Model())
                                  model->SetAsReadyToShoot();
                          });
}

void PlayerRubberView::OnAimingStop() {
    Engine::Transform* point = _launchRubberPoint.Get();
    if (point == nullptr)
        return;
    if (_doShootTension.IsPlaying())
        _doShootTension.Kill();
    if (_doDefaultTension.IsPlaying())
        _doDefaultTension.Kill();
    const PlayerGeneralConfig& config = Configuration::Get<PlayerGeneralConfig>();
    _doDefaultTension =
        Engine::DOLocalMove(*point, _defaultPos, config.GetRubberTensionDurationOut())
            .SetEase(config.GetRubberTensionEaseOut());
}

}  // namespace Game
