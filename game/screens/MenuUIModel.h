#pragma once
// MenuUIModel: the menu screen's hub of callback lists. MenuUIState subscribes to the clicks and
// pushes values through MenuUIController; the views display them and forward clicks. Every list
// calls its handlers in the order added and does nothing while empty. The three cheat calls go
// through only while the configuration's cheat switch is on, read at each click.

#include "engine/core/CallbackList.h"
#include "game/core/framework/ModelBase.h"

namespace Game {

class MenuUIModel : public ModelBase {
public:
    Engine::CallbackList<> OnStartClick;
    Engine::CallbackList<> OnBuyStickmanClick;
    Engine::CallbackList<int> OnMoneyCounterUpdate;
    Engine::CallbackList<int> OnCostValueUpdate;
    Engine::CallbackList<int> OnLevelCounterUpdate;
    Engine::CallbackList<> OnActivatePlayButton;
    Engine::CallbackList<> OnDeactivatePlayButton;
    Engine::CallbackList<> OnMergeTutorActivate;
    Engine::CallbackList<> OnMergeTutorDeactivate;
    Engine::CallbackList<> OnActivateBuyColorSet;
    Engine::CallbackList<> OnDeactivateBuyColorSet;
    Engine::CallbackList<> OnPreviousClick;
    Engine::CallbackList<> OnNextClick;
    Engine::CallbackList<> OnMoneyClick;
    // The first step of the merge tutorial: buying its stickmen.
    Engine::CallbackList<> OnBuyTutorActivate;
    Engine::CallbackList<> OnBuyTutorDeactivate;
    // A purchase found no free plate.
    Engine::CallbackList<> OnBoardFull;
    // The gear button: open the settings.
    Engine::CallbackList<> OnSettingsClick;

    void CallStartClickEvent() const { OnStartClick.Invoke(); }
    void CallBuyStickmanClickEvent() const { OnBuyStickmanClick.Invoke(); }
    void CallMoneyCounterUpdateEvent(int moneyCount) const {
        OnMoneyCounterUpdate.Invoke(moneyCount);
    }
    void CallCostValueUpdateEvent(int value) const { OnCostValueUpdate.Invoke(value); }
    void CallLevelCounterUpdateEvent(int value) const { OnLevelCounterUpdate.Invoke(value); }
    void CallActivatePlayButtonEvent() const { OnActivatePlayButton.Invoke(); }
    void CallDeactivatePlayButtonEvent() const { OnDeactivatePlayButton.Invoke(); }
    void CallMergeTutorActivateEvent() const { OnMergeTutorActivate.Invoke(); }
    void CallMergeTutorDeactivateEvent() const { OnMergeTutorDeactivate.Invoke(); }
    void CallActivateBuyColorSetEvent() const { OnActivateBuyColorSet.Invoke(); }
    void CallDeactivateBuyColorSetEvent() const { OnDeactivateBuyColorSet.Invoke(); }
    void CallBuyTutorActivateEvent() const { OnBuyTutorActivate.Invoke(); }
    void CallBuyTutorDeactivateEvent() const { OnBuyTutorDeactivate.Invoke(); }
    void CallBoardFullEvent() const { OnBoardFull.Invoke(); }
    void CallSettingsClickEvent() const { OnSettingsClick.Invoke(); }
    void CallPreviousClickEvent() const;
    void CallNextClickEvent() const;
    void CallMoneyClickEvent() const;
};

}  // namespace Game
