/*
 * Links the menu model's callback lists to the screen's widgets in both directions: pushed values
 * and states change texts, colours and hints, and button clicks go back as model calls. Each
 * view's OnInitedEnable runs the base step, checks its widgets and only then adds handlers to
 * subscriptions, so the handlers use those widgets without testing them again. The checks have no
 * return after them and rely on FailMissing not coming back. The model stores no values, so a push
 * made while a view is not connected does not reach it later.
 */
#include "game/screens/MenuUIViews.h"

#include <string>

#include <fmt/format.h>

#include "game/core/config/Configuration.h"
#include "game/screens/ScreenViews.h"
#include "game/screens/UIConfig.h"

namespace Game {

using ScreenViews::FailMissing;

namespace {

const UIConfig& Colors() {
    return Configuration::Get<UIConfig>();
}

// The animation controller is not part of the check: a button without one only keeps still.
void StartPulse(const Engine::Ref<Engine::Animator>& animator) {
    if (!animator)
        return;
    // Rebinding after enabling starts the pulse from its beginning, also when the animator was
    // already running, so a repeated activation restarts it.
    animator->SetEnabled(true);
    animator->Rebind();
}

// Rebinding first leaves the button in its default pose.
void StopPulse(const Engine::Ref<Engine::Animator>& animator) {
    if (!animator)
        return;
    animator->Rebind();
    animator->SetEnabled(false);
}

}  // namespace

// ---- BuyCharacterCostView ----------------------------------------------------------------------

void BuyCharacterCostView::OnInitedEnable() {
    MenuUIView::OnInitedEnable();
    if (!_costText)
        FailMissing(*this, "BuyCharacterCostView", "_costText");
    subscriptions +=
        Model()->OnCostValueUpdate.Add({this, &BuyCharacterCostView::OnCostValueUpdate});
}

void BuyCharacterCostView::OnCostValueUpdate(int value) {
    _costText->SetText(std::to_string(value));
}

// ---- BuyStickmanButton -------------------------------------------------------------------------

void BuyStickmanButton::OnInitedEnable() {
    MenuUIView::OnInitedEnable();
    if (!_clickResource)
        FailMissing(*this, "BuyStickmanButton", "_clickResource");
    // Both required widgets are tested before the first connection below, so a failure at this
    // second check leaves none of these handlers behind.
    if (!_uiGradient)
        FailMissing(*this, "BuyStickmanButton", "_uiGradient");
    subscriptions +=
        Model()->OnActivateBuyColorSet.Add({this, &BuyStickmanButton::OnActivateBuyColorSet});
    subscriptions +=
        Model()->OnDeactivateBuyColorSet.Add({this, &BuyStickmanButton::OnDeactivateBuyColorSet});
    subscriptions += _clickResource->OnClick().Add({this, &BuyStickmanButton::OnClick});
}

// Clickable whatever its look: the level flow checks the money again and refuses when short.
void BuyStickmanButton::OnClick() {
    Model()->CallBuyStickmanClickEvent();
}

// Changes only the look: unlike in StartButtonView, neither this nor its counterpart touches
// whether the button can be clicked.
void BuyStickmanButton::OnActivateBuyColorSet() {
    _uiGradient->SetFirstColor(Colors().GetButtonActiveFirstColor());
    _uiGradient->SetSecondColor(Colors().GetButtonActiveSecondColor());
    StartPulse(_animator);
}

void BuyStickmanButton::OnDeactivateBuyColorSet() {
    _uiGradient->SetFirstColor(Colors().GetButtonDeactivateFirstColor());
    _uiGradient->SetSecondColor(Colors().GetButtonDeactivateSecondColor());
    StopPulse(_animator);
}

// ---- LevelCounterView --------------------------------------------------------------------------

void LevelCounterView::OnInitedEnable() {
    MenuUIView::OnInitedEnable();
    if (!_levelCounter)
        FailMissing(*this, "LevelCounterView", "_levelCounter");
    subscriptions +=
        Model()->OnLevelCounterUpdate.Add({this, &LevelCounterView::OnLevelCounterUpdate});
}

void LevelCounterView::OnLevelCounterUpdate(int value) {
    // The number is shown as it comes, with no offset added: 7 gives "level 7", so a caller
    // counting from zero has to add the one itself.
    _levelCounter->SetText(fmt::format("level {0}", value));
}

// ---- MergeTutorView ----------------------------------------------------------------------------

void MergeTutorView::OnInitedEnable() {
    MenuUIView::OnInitedEnable();
    if (!_mergeTutorial)
        FailMissing(*this, "MergeTutorView", "_mergeTutorial");
    // Comes before the connections, so a hint left on from an earlier show is cleared and only an
    // activation arriving after this point brings it back. Deactivate switches off the hint's
    // whole object.
    _mergeTutorial->Deactivate();
    subscriptions +=
        Model()->OnMergeTutorActivate.Add({this, &MergeTutorView::OnMergeTutorActivate});
    subscriptions +=
        Model()->OnMergeTutorDeactivate.Add({this, &MergeTutorView::OnMergeTutorDeactivate});
}

void MergeTutorView::OnMergeTutorActivate() {
    _mergeTutorial->Activate();
}

void MergeTutorView::OnMergeTutorDeactivate() {
    _mergeTutorial->Deactivate();
}

// ---- BuyTutorView -----------------------------------------------------------------------------

void BuyTutorView::OnInitedEnable() {
    MenuUIView::OnInitedEnable();
    if (!_buyTutorial)
        FailMissing(*this, "BuyTutorView", "_buyTutorial");
    // Same reset as for the merge hint. Neither view knows of the other: MenuUIController hands
    // over between them by calling buy deactivate and then merge activate.
    _buyTutorial->Deactivate();
    subscriptions += Model()->OnBuyTutorActivate.Add({this, &BuyTutorView::OnBuyTutorActivate});
    subscriptions += Model()->OnBuyTutorDeactivate.Add({this, &BuyTutorView::OnBuyTutorDeactivate});
}

void BuyTutorView::OnBuyTutorActivate() {
    _buyTutorial->Activate();
}

void BuyTutorView::OnBuyTutorDeactivate() {
    _buyTutorial->Deactivate();
}

// ---- SettingsButtonView -----------------------------------------------------------------------

void SettingsButtonView::OnInitedEnable() {
    MenuUIView::OnInitedEnable();
    if (!_clickReceiver)
        FailMissing(*this, "SettingsButtonView", "_clickReceiver");
    subscriptions += _clickReceiver->OnClick().Add({this, &SettingsButtonView::OnClick});
}

void SettingsButtonView::OnClick() {
    Model()->CallSettingsClickEvent();
}

// ---- BoardFullView ----------------------------------------------------------------------------

void BoardFullView::OnInitedEnable() {
    MenuUIView::OnInitedEnable();
    if (!_buyButtonShake)
        FailMissing(*this, "BoardFullView", "_buyButtonShake");
    if (!_boardFullNotice)
        FailMissing(*this, "BoardFullView", "_boardFullNotice");
    // Clears a notice still showing from an earlier visit, so that it appears only in answer to a
    // new purchase attempt.
    _boardFullNotice->Hide();
    subscriptions += Model()->OnBoardFull.Add({this, &BoardFullView::OnBoardFull});
}

void BoardFullView::OnBoardFull() {
    _buyButtonShake->Shake();
    _boardFullNotice->Show();
}

// ---- MoneyCounterView --------------------------------------------------------------------------

void MoneyCounterView::OnInitedEnable() {
    MenuUIView::OnInitedEnable();
    if (!_moneyCounter)
        FailMissing(*this, "MoneyCounterView", "_moneyCounter");
    subscriptions +=
        Model()->OnMoneyCounterUpdate.Add({this, &MoneyCounterView::OnMoneyCounterUpdate});
}

void MoneyCounterView::OnMoneyCounterUpdate(int value) {
    // Replaces the text with the pushed total, so callers pass the full amount and not the
    // difference: 100 raised by 25 is pushed as 125.
    _moneyCounter->SetText(std::to_string(value));
}

// ---- StartButtonView ---------------------------------------------------------------------------

void StartButtonView::OnInitedEnable() {
    MenuUIView::OnInitedEnable();
    if (!_clickReceiver)
        FailMissing(*this, "StartButtonView", "_clickReceiver");
    if (!_uiGradient)
        FailMissing(*this, "StartButtonView", "_uiGradient");
    subscriptions += _clickReceiver->OnClick().Add({this, &StartButtonView::OnClick});
    // Nothing here sets a starting look or clickability: both stay as they were until the first
    // activate or deactivate call, so whoever shows the screen has to push one of them.
    subscriptions +=
        Model()->OnActivatePlayButton.Add({this, &StartButtonView::OnActivatePlayButton});
    subscriptions +=
        Model()->OnDeactivatePlayButton.Add({this, &StartButtonView::OnDeactivatePlayButton});
}

void StartButtonView::OnClick() {
    Model()->CallStartClickEvent();
}

void StartButtonView::OnActivatePlayButton() {
    _uiGradient->SetFirstColor(Colors().GetPlayButtonActiveFirstColor());
    _uiGradient->SetSecondColor(Colors().GetPlayButtonActiveSecondColor());
    // Undoes the SetInteractable(false) of the deactivated state; without it the button would look
    // ready and still ignore clicks.
    _clickReceiver->SetInteractable(true);
    StartPulse(_animator);
}

void StartButtonView::OnDeactivatePlayButton() {
    _uiGradient->SetFirstColor(Colors().GetPlayButtonDeactivateFirstColor());
    _uiGradient->SetSecondColor(Colors().GetPlayButtonDeactivateSecondColor());
    // This is what blocks the start: OnClick passes on whatever click it gets without checking the
    // state.
    _clickReceiver->SetInteractable(false);
    StopPulse(_animator);
}

}  // namespace Game
