/*
 * Displays what the in-game model pushes. On being enabled, each view checks its widgets, then
 * subscribes its handlers to the model's callback lists, and some also put their widgets in a
 * starting state. The views ask the model for no current values, so a label that is not reset
 * keeps its old text until the next push. One list can feed several views: the progress percent
 * drives both the plain bar and the goal bar.
 */
#include "game/screens/InGameUIViews.h"

#include <string>

#include <fmt/format.h>

#include "game/screens/ScreenViews.h"

namespace Game {

using ScreenViews::FailMissing;

// ---- DestructionProgressView -------------------------------------------------------------------

void DestructionProgressView::OnInitedEnable() {
    InGameUIView::OnInitedEnable();
    // Both checks come before any subscription because the handlers use these widgets without
    // testing them.
    if (!_levelNumber)
        FailMissing(*this, "DestructionProgressView", "_levelNumber");
    if (!_progressBar)
        FailMissing(*this, "DestructionProgressView", "_progressBar");
    subscriptions +=
        Model()->OnProgressPercentSet.Add({this, &DestructionProgressView::OnProgressPercentSet});
    subscriptions +=
        Model()->OnLevelNumberSet.Add({this, &DestructionProgressView::OnLevelNumberSet});
    // Empties the bar left from earlier use; the level label is not reset and waits for its next
    // number.
    _progressBar->SetFillAmount(0.0f);
}

// The image keeps its fill within 0 to 1, so a percent above 100 shows a full bar.
void DestructionProgressView::OnProgressPercentSet(float percent) {
    _progressBar->SetFillAmount(percent / 100.0f);
}

void DestructionProgressView::OnLevelNumberSet(int levelNumber) {
    _levelNumber->SetText(fmt::format("level {0}", levelNumber));
}

// ---- DestructionGoalView ----------------------------------------------------------------------

void DestructionGoalView::OnInitedEnable() {
    InGameUIView::OnInitedEnable();
    if (!_goalBar)
        FailMissing(*this, "DestructionGoalView", "_goalBar");
    // Besides emptying the bar, SetValue stops a running fill. With a goal above zero it also puts
    // the bar back below the line, so the next pass pops again.
    _goalBar->SetValue(0.0f);
    subscriptions +=
        Model()->OnProgressPercentSet.Add({this, &DestructionGoalView::OnProgressPercentSet});
    subscriptions +=
        Model()->OnDestructionGoalSet.Add({this, &DestructionGoalView::OnDestructionGoalSet});
}

void DestructionGoalView::OnProgressPercentSet(float percent) {
    // The bar compares each report with the one before: with a goal of 80, going from 79 to 81
    // pops it, and a following 85 does not.
    _goalBar->SetValue(percent);
}

void DestructionGoalView::OnDestructionGoalSet(float percent) {
    // The bar re-checks its current value against the new goal, so its colour may change here
    // before another progress report.
    _goalBar->SetGoal(percent);
}

// ---- StickmanCountersView ----------------------------------------------------------------------

void StickmanCountersView::OnInitedEnable() {
    InGameUIView::OnInitedEnable();
    if (!_activatedStickmenCounter)
        FailMissing(*this, "StickmanCountersView", "_activatedStickmenCounter");
    if (!_deactivatedStickmenCounter)
        FailMissing(*this, "StickmanCountersView", "_deactivatedStickmenCounter");
    // The deactivated label keeps its text until the first report of the stay, which the level
    // flow sends in the same step as the show.
    _deactivatedCounterValue = 0;
    // Calls the handler directly, so the label reads "ACTIVATED: 0" before the model has sent a
    // count.
    OnActivatedStickmanSet(0);
    subscriptions +=
        Model()->OnActivatedStickmanSet.Add({this, &StickmanCountersView::OnActivatedStickmanSet});
    subscriptions += Model()->OnDeactivatedStickmanSet.Add(
        {this, &StickmanCountersView::OnDeactivatedStickmanSet});
}

void StickmanCountersView::OnActivatedStickmanSet(int count) {
    _activatedStickmenCounter->SetText(fmt::format("ACTIVATED: {0}", count));
}

void StickmanCountersView::OnDeactivatedStickmanSet(int count) {
    // Adds to the total, unlike the activated count, which replaces the old one: reports of 3 and
    // then 2 show 5. This is why the total is zeroed on enabling; otherwise earlier counts would
    // carry over.
    _deactivatedCounterValue += count;
    _deactivatedStickmenCounter->SetText(
        fmt::format("DEACTIVATED ON START: {0}", _deactivatedCounterValue));
}

// ---- ThrowStickmanLeftCounterView --------------------------------------------------------------

void ThrowStickmanLeftCounterView::OnInitedEnable() {
    InGameUIView::OnInitedEnable();
    if (!_stickmanCounter)
        FailMissing(*this, "ThrowStickmanLeftCounterView", "_stickmanCounter");
    subscriptions += Model()->OnThrowStickmanCounterUpdate.Add(
        {this, &ThrowStickmanLeftCounterView::OnThrowStickmanCounterUpdate});
}

void ThrowStickmanLeftCounterView::OnThrowStickmanCounterUpdate(int value) {
    _stickmanCounter->SetText(std::to_string(value));
}

// ---- TutorInGameView ---------------------------------------------------------------------------

void TutorInGameView::OnInitedEnable() {
    InGameUIView::OnInitedEnable();
    if (!_tutor)
        FailMissing(*this, "TutorInGameView", "_tutor");
    // OnDeactivateTutor switches this same object off and nothing else in the view turns it back
    // on, so it is activated here.
    _tutor->Activate();
    subscriptions += Model()->OnDeactivateTutor.Add({this, &TutorInGameView::OnDeactivateTutor});
}

void TutorInGameView::OnDeactivateTutor() {
    _tutor->Deactivate();
}

}  // namespace Game
