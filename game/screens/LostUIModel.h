#pragma once
// LostUIModel: the lost screen's hub. LostUIState pushes the values through LostUIController when
// the screen is revealed and listens to the restart click.

#include "engine/core/CallbackList.h"
#include "game/core/framework/ModelBase.h"

namespace Game {

class LostUIModel : public ModelBase {
public:
    Engine::CallbackList<int> OnRewardValueSet;
    // The money before the reward.
    Engine::CallbackList<int> OnMoneyCounterValueSet;
    Engine::CallbackList<> OnRestartButtonClick;
    // The percent of the structure destroyed when the level ended, and the percent that would
    // have won it (pushed first), 0 to 100.
    Engine::CallbackList<float> OnDestructionSet;
    Engine::CallbackList<float> OnDestructionGoalSet;

    void CallRewardValueSetEvent(int value) const { OnRewardValueSet.Invoke(value); }
    void CallMoneyCounterValueSetEvent(int value) const { OnMoneyCounterValueSet.Invoke(value); }
    void CallRestartButtonClickEvet() const { OnRestartButtonClick.Invoke(); }
    void CallDestructionSetEvent(float percent) const { OnDestructionSet.Invoke(percent); }
    void CallDestructionGoalSetEvent(float percent) const { OnDestructionGoalSet.Invoke(percent); }
};

}  // namespace Game
