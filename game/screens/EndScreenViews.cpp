/*
 * Ties the widgets of the win and lost screens to their models. Label views subscribe to one
 * callback list of ints and format what it sends, while the two button views pass clicks the other
 * way, into the model. Each view checks its widget before subscribing, since the handlers use it
 * without a check. The controllers hand their views, model and init flag to the same helper
 * whenever they are enabled.
 */
#include "game/screens/EndScreenViews.h"

#include <string>

#include <fmt/format.h>

#include "game/screens/LostUIController.h"
#include "game/screens/ScreenViews.h"
#include "game/screens/WinUIController.h"

namespace Game {

using ScreenViews::FailMissing;

// Defines both methods of a label view that the header's macro of the same name declares; that one
// is undefined at its end, so this one can take other parameters. #View and #field turn the class
// and member names into the text of the failure report. A reward of 25 with the pattern "+{0}" is
// shown as "+25".
#define STICKFLING_END_LABEL_VIEW(View, ModelType, field, list, pattern) \
    void View::OnInitedEnable() {                                        \
        Initiable<ModelType>::OnInitedEnable();                          \
        if (!(field))                                                    \
            FailMissing(*this, #View, #field);                           \
        subscriptions += Model()->list.Add({this, &View::Show});         \
    }                                                                    \
    void View::Show(int value) {                                         \
        (field)->SetText(fmt::format(pattern, value));                   \
    }

STICKFLING_END_LABEL_VIEW(CompleteLevelCounterView, WinUIModel, _levelCounter, OnLevelCounterSet,
                          "LEVEL {0}")
STICKFLING_END_LABEL_VIEW(MoneyCounterWinUIView, WinUIModel, _moneyCounter, OnMoneyCountSet, "{0}")
STICKFLING_END_LABEL_VIEW(RewardCompleteView, WinUIModel, _rewardText, OnRewardSet, "+{0}")
STICKFLING_END_LABEL_VIEW(MoneyCounterLostIUIView, LostUIModel, _moneyCounter,
                          OnMoneyCounterValueSet, "{0}")
STICKFLING_END_LABEL_VIEW(RewardLostUIView, LostUIModel, _rewardText, OnRewardValueSet, "+{0}")
#undef STICKFLING_END_LABEL_VIEW

void ContinueButtonView::OnInitedEnable() {
    WinUIView::OnInitedEnable();
    if (!_clickReceiver)
        FailMissing(*this, "ContinueButtonView", "_clickReceiver");
    // This goes through the view's own OnClick, which asks for Model() at each click; the restart
    // button stores the model's pointer once, when it subscribes.
    subscriptions += _clickReceiver->OnClick().Add({this, &ContinueButtonView::OnClick});
}

void ContinueButtonView::OnClick() {
    Model()->CallContinueButtonClickEvent();
}

// The button calls the model directly: the model is the listener.
void RestartButtonView::OnInitedEnable() {
    LostUIView::OnInitedEnable();
    if (!_clickReceiver)
        FailMissing(*this, "RestartButtonView", "_clickReceiver");
    subscriptions +=
        _clickReceiver->OnClick().Add({Model(), &LostUIModel::CallRestartButtonClickEvet});
}

void WinUIController::OnEnable() {
    ScreenViews::ValidateAndBind(*this, "WinUIController", _views, _model, _isItInited);
}

void LostUIController::OnEnable() {
    ScreenViews::ValidateAndBind(*this, "LostUIController", _views, _model, _isItInited);
}

}  // namespace Game
