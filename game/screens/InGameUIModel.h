#pragma once
// InGameUIModel: the in-game screen's hub of callback lists. InGameUIState pushes every value
// through InGameUIController; the views display them and forward clicks. The three cheat calls go
// through only while the configuration's cheat switch is on, read at each click.

#include "engine/core/CallbackList.h"
#include "game/core/framework/ModelBase.h"

namespace Game {

class InGameUIModel : public ModelBase {
public:
    Engine::CallbackList<> OnPreviousClick;
    Engine::CallbackList<> OnNextClick;
    Engine::CallbackList<> OnMoneyClick;
    // Target stickmen lying as ragdolls now.
    Engine::CallbackList<int> OnActivatedStickmanSet;
    // Target stickmen standing at the start of the throw phase, to add to the total.
    Engine::CallbackList<int> OnDeactivatedStickmanSet;
    // 0 to 100.
    Engine::CallbackList<float> OnProgressPercentSet;
    // 1-based.
    Engine::CallbackList<int> OnLevelNumberSet;
    // Stickmen left to throw.
    Engine::CallbackList<int> OnThrowStickmanCounterUpdate;
    Engine::CallbackList<> OnDeactivateTutor;
    // The percent that wins the level, 0 to 100.
    Engine::CallbackList<float> OnDestructionGoalSet;

    void CallPreviousClickEvent() const;
    void CallNextClickEvent() const;
    void CallMoneyClickEvent() const;
    void CallActivatedStickmanSetEvent(int count) const { OnActivatedStickmanSet.Invoke(count); }
    void CallDeactivatedStickmanSetEvent(int count) const {
        OnDeactivatedStickmanSet.Invoke(count);
    }
    void CallProgressPercentSetEvent(float percent) const { OnProgressPercentSet.Invoke(percent); }
    void CallLevelNumberSetEvent(int levelNumber) const { OnLevelNumberSet.Invoke(levelNumber); }
    void CallThrowStickmanCounterUpdateEvent(int value) const {
        OnThrowStickmanCounterUpdate.Invoke(value);
    }
    void CallDeactivateTutorEvent() const { OnDeactivateTutor.Invoke(); }
    void CallDestructionGoalSetEvent(float percent) const { OnDestructionGoalSet.Invoke(percent); }
};

}  // namespace Game
