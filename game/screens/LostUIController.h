#pragma once
// LostUIController: the lost screen, on the screen's root object. Showing it checks the views and
// binds them to the model the first time; it subscribes to nothing on the bus. LostUIState pushes
// the values when it reveals the screen and listens to the restart click.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "game/screens/EndScreenViews.h"
#include "game/screens/LostUIModel.h"

namespace Game {

class LostUIController final : public Engine::Component {
public:
    // Scene data: every view of the screen, in binding order.
    void SetViews(std::vector<Engine::Ref<LostUIView>> views) { _views = std::move(views); }
    const std::vector<Engine::Ref<LostUIView>>& Views() const { return _views; }
    LostUIModel& Model() { return _model; }

    void SetMoneyCounterValue(int value) { _model.CallMoneyCounterValueSetEvent(value); }
    void SetRewardValue(int value) { _model.CallRewardValueSetEvent(value); }
    void SetDestructionValue(float percent) { _model.CallDestructionSetEvent(percent); }
    void SetDestructionGoal(float percent) { _model.CallDestructionGoalSetEvent(percent); }

    Engine::Connection SubOnRestartButtonEvent(Engine::Delegate<void()> action) {
        return _model.OnRestartButtonClick.Add(action);
    }
    void UnsubOnRestartButtonEvent(const Engine::Delegate<void()>& action) {
        _model.OnRestartButtonClick.Remove(action);
    }

    void OnEnable() override;

private:
    LostUIModel _model;
    std::vector<Engine::Ref<LostUIView>> _views;
    bool _isItInited = false;
};

}  // namespace Game
