/*
 * Passes the merge tutorial's events on to the menu model as hint calls. The binding runs before
 * the subscriptions, so the views have been through it by the time an event arrives.
 */
#include "game/screens/MenuUIController.h"

#include "game/core/events/EventHolder.h"
#include "game/screens/ScreenViews.h"

namespace Game {

using Events::TutorialEvents;

void MenuUIController::OnEnable() {
    ScreenViews::ValidateAndBind(*this, "MenuUIController", _views, _model, _isItInited);
    _subscriptions += Subscribe(this, &MenuUIController::OnMergeTutorialStart);
    _subscriptions += Subscribe(this, &MenuUIController::OnMergeStickmenBought);
    _subscriptions += Subscribe(this, &MenuUIController::OnMergingMatchingEnd);
}

void MenuUIController::OnDisable() {
    _subscriptions.DisconnectAll();
}

void MenuUIController::OnMergeTutorialStart(const TutorialEvents::OnMergeTutorialStart&) {
    _model.CallBuyTutorActivateEvent();
}

void MenuUIController::OnMergeStickmenBought(const TutorialEvents::OnMergeStickmenBought&) {
    _model.CallBuyTutorDeactivateEvent();
    _model.CallMergeTutorActivateEvent();
}

// The event is chosen by the parameter type, OnMergeTutorialComplete, not by the method's name.
void MenuUIController::OnMergingMatchingEnd(const TutorialEvents::OnMergeTutorialComplete&) {
    _model.CallMergeTutorDeactivateEvent();
}

}  // namespace Game
