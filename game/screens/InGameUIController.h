#pragma once
// InGameUIController: the in-game screen of the throw phase, on the screen's root object.
// Showing the screen checks the views and binds them to the model the first time; it subscribes
// to nothing on the bus. InGameUIState pushes every value through the operations below (which
// store nothing) and subscribes to the cheat clicks.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "game/screens/InGameUIModel.h"
#include "game/screens/InGameUIViews.h"

namespace Game {

class InGameUIController final : public Engine::Component {
public:
    // Scene data: every view of the screen, in binding order.
    void SetViews(std::vector<Engine::Ref<InGameUIView>> views) { _views = std::move(views); }
    const std::vector<Engine::Ref<InGameUIView>>& Views() const { return _views; }
    InGameUIModel& Model() { return _model; }
    bool IsItInited() const { return _isItInited; }

    void SetLevelNumber(int levelNumber) { _model.CallLevelNumberSetEvent(levelNumber); }
    void SetActivatedStickmanCount(int count) { _model.CallActivatedStickmanSetEvent(count); }
    void SetDeactivatedStickmanCount(int count) { _model.CallDeactivatedStickmanSetEvent(count); }
    void SetDestructionProgress(float percent) { _model.CallProgressPercentSetEvent(percent); }
    void SetDestructionGoal(float percent) { _model.CallDestructionGoalSetEvent(percent); }
    void ThrowStickmanCounterUpdate(int value) {
        _model.CallThrowStickmanCounterUpdateEvent(value);
    }
    void DeactivateTutor() { _model.CallDeactivateTutorEvent(); }

    Engine::Connection SubOnPreviousEvent(Engine::Delegate<void()> action) {
        return _model.OnPreviousClick.Add(action);
    }
    void UnsubOnPreviousEvent(const Engine::Delegate<void()>& action) {
        _model.OnPreviousClick.Remove(action);
    }
    Engine::Connection SubOnNextEvent(Engine::Delegate<void()> action) {
        return _model.OnNextClick.Add(action);
    }
    void UnsubOnNextEvent(const Engine::Delegate<void()>& action) {
        _model.OnNextClick.Remove(action);
    }
    Engine::Connection SubOnMoneyEvent(Engine::Delegate<void()> action) {
        return _model.OnMoneyClick.Add(action);
    }
    void UnsubOnMoneyEvent(const Engine::Delegate<void()>& action) {
        _model.OnMoneyClick.Remove(action);
    }

    void OnEnable() override;

private:
    InGameUIModel _model;
    std::vector<Engine::Ref<InGameUIView>> _views;
    bool _isItInited = false;
};

}  // namespace Game
