#include "game/screens/MenuUIController.h"

#include "game/core/events/EventHolder.h"
#include "game/screens/ScreenViews.h"

namespace Game {

using Events::TutorialEvents;

void MenuUIController::OnEnable() {
    ScreenViews::ValidateAndBind(*this, "MenuUIController", _views, _model, _isItInited);
    Subscribe(this, &MenuUIController::OnMergeTutorialStart);
    Subscribe(this, &MenuUIController::OnMergeStickmenBought);
    Subscribe(this, &MenuUIController::OnMergingMatchingEnd);
}

void MenuUIController::OnDisable() {
    Unsubscribe(this, &MenuUIController::OnMergeTutorialStart);
    Unsubscribe(this, &MenuUIController::OnMergeStickmenBought);
    Unsubscribe(this, &MenuUIController::OnMergingMatchingEnd);
}

void MenuUIController::OnMergeTutorialStart(const TutorialEvents::OnMergeTutorialStart&) {
    _model.CallBuyTutorActivateEvent();
}

void MenuUIController::OnMergeStickmenBought(const TutorialEvents::OnMergeStickmenBought&) {
    _model.CallBuyTutorDeactivateEvent();
    _model.CallMergeTutorActivateEvent();
}

void MenuUIController::OnMergingMatchingEnd(const TutorialEvents::OnMergeTutorialComplete&) {
    _model.CallMergeTutorDeactivateEvent();
}

}  // namespace Game
