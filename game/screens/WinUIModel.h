#pragma once
// WinUIModel: the win screen's hub. WinUIState pushes the values through WinUIController when
// the screen is revealed and listens to the continue click.

#include "engine/core/CallbackList.h"
#include "game/core/framework/ModelBase.h"

namespace Game {

class WinUIModel : public ModelBase {
public:
    // The number of the level just completed.
    Engine::CallbackList<int> OnLevelCounterSet;
    Engine::CallbackList<int> OnRewardSet;
    // The money before the reward.
    Engine::CallbackList<int> OnMoneyCountSet;
    Engine::CallbackList<> OnContinueButtonClick;
    // The percent of the structure destroyed when the level ended, and the percent that would
    // have won it (pushed first), 0 to 100.
    Engine::CallbackList<float> OnDestructionSet;
    Engine::CallbackList<float> OnDestructionGoalSet;

    void CallLevelCounterSetEvent(int levelNumber) const { OnLevelCounterSet.Invoke(levelNumber); }
    void CallRewardSetEvent(int value) const { OnRewardSet.Invoke(value); }
    void CallMoneyCountSetEvent(int value) const { OnMoneyCountSet.Invoke(value); }
    void CallContinueButtonClickEvent() const { OnContinueButtonClick.Invoke(); }
    void CallDestructionSetEvent(float percent) const { OnDestructionSet.Invoke(percent); }
    void CallDestructionGoalSetEvent(float percent) const { OnDestructionGoalSet.Invoke(percent); }
};

}  // namespace Game
