#pragma once
// PlayerThrowView: the loaded stickman. Loading shows it at the launch point; a throw sends it
// along the launch point's forward direction with a whoosh, reports it and loads the next.

#include "engine/core/Ref.h"
#include "game/throwing/LaunchPoint.h"
#include "game/throwing/PlayerView.h"

namespace Game {

class BaseThrowStickmanController;

class PlayerThrowView : public PlayerView {
public:
    void SetLaunchPoint(LaunchPoint* launchPoint) { _launchPoint = launchPoint; }
    // The loaded stickman, or nullptr.
    BaseThrowStickmanController* GetCurrentController() const { return _currentController.Get(); }

protected:
    void OnInitedEnable() override;

private:
    void OnLoad(BaseThrowStickmanController& stickman);
    void OnShoot();

    Engine::Ref<LaunchPoint> _launchPoint;
    Engine::Ref<BaseThrowStickmanController> _currentController;
};

}  // namespace Game
