#pragma once
// PlateModel: one plate's occupancy and the callback lists that drive its effects.
//
// Occupancy and effects are independent: changing IsItFree never invokes a list and invoking a
// list never changes IsItFree. Callers that mean both do both.

#include "engine/core/CallbackList.h"
#include "game/core/framework/ModelBase.h"

namespace Game {

class PlateModel : public ModelBase {
public:
    // True when no stickman stands on the plate and one may be placed on it.
    bool IsItFree() const { return _isItFree; }
    void SetAsBusy() { _isItFree = false; }
    void SetAsFree() { _isItFree = true; }

    void CallBusyEvent() const { OnBusy.Invoke(); }
    void CallFreeEvent() const { OnFree.Invoke(); }
    void CallMatchPossibleEvent() const { OnMatchPossible.Invoke(); }
    void CallMatchingCompleteEvent() const { OnMatchingComplete.Invoke(); }
    void CallMatchEvent() const { OnMatch.Invoke(); }
    void CallMatchPassivePossibleEvent() const { OnMatchPassivePossible.Invoke(); }
    void CallMatchPassiveDisableEvent() const { OnMatchPassiveDisable.Invoke(); }
    void CallHighlightEvent(bool on) const { OnHighlight.Invoke(on); }

    Engine::CallbackList<> OnBusy;
    Engine::CallbackList<> OnFree;
    Engine::CallbackList<> OnMatchPossible;
    Engine::CallbackList<> OnMatchingComplete;
    Engine::CallbackList<> OnMatch;
    Engine::CallbackList<> OnMatchPassivePossible;
    Engine::CallbackList<> OnMatchPassiveDisable;
    // A dragged stickman is over the plate (true) or has left it (false).
    Engine::CallbackList<bool> OnHighlight;

private:
    bool _isItFree = true;
};

}  // namespace Game
