#pragma once
// WinUIController: the win screen, on the screen's root object. Showing it checks the views and
// binds them to the model the first time; it subscribes to nothing on the bus. WinUIState pushes
// the values when it reveals the screen and listens to the continue click.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "game/screens/EndScreenViews.h"
#include "game/screens/WinUIModel.h"

namespace Game {

class WinUIController final : public Engine::Component {
public:
    // Scene data: every view of the screen, in binding order.
    void SetViews(std::vector<Engine::Ref<WinUIView>> views) { _views = std::move(views); }
    const std::vector<Engine::Ref<WinUIView>>& Views() const { return _views; }
    WinUIModel& Model() { return _model; }

    void SetMoneyCountValue(int value) { _model.CallMoneyCountSetEvent(value); }
    void SetRewardValue(int value) { _model.CallRewardSetEvent(value); }
    void SetLevelCounterValue(int value) { _model.CallLevelCounterSetEvent(value); }
    void SetDestructionValue(float percent) { _model.CallDestructionSetEvent(percent); }
    void SetDestructionGoal(float percent) { _model.CallDestructionGoalSetEvent(percent); }

    Engine::Connection SubOnContinueButtonClickEvent(Engine::Delegate<void()> action) {
        return _model.OnContinueButtonClick.Add(action);
    }
    void UnsubOnContinueButtonClickEvent(const Engine::Delegate<void()>& action) {
        _model.OnContinueButtonClick.Remove(action);
    }

    void OnEnable() override;

private:
    WinUIModel _model;
    std::vector<Engine::Ref<WinUIView>> _views;
    bool _isItInited = false;
};

}  // namespace Game
