/*
 * Relays messages both ways between the event bus and the board's model. Bus records are unpacked
 * into model calls; the views act on those, and what they report through the model's lists goes
 * back out as bus events. The board object is also switched on and off here, while the
 * subscriptions stay in place, since the event that shows the board again arrives while it is
 * hidden.
 */
#include "game/merge/board/PanelController.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "game/core/events/EventHolder.h"
#include "game/core/framework/ViewBinding.h"

namespace Game {

using Events::LevelEvents;
using Events::PlayerEvents;
using Events::TutorialEvents;

void PanelController::OnEnable() {
    // The check stands ahead of the flag test, so a view lost between two enables is still
    // noticed. On the first enable a failure stops here, with nothing bound or subscribed.
    RequireViews(*this, "PanelController", _views, "set every board view in the scene");
    // A second run past this point would add every handler again, and one purchase would then be
    // raised on the bus twice.
    if (_isItEnabled)
        return;
    BindViews(_views, _model);
    _subscriptions += Subscribe(this, &PanelController::OnEnterMergeLevel);
    _subscriptions += Subscribe(this, &PanelController::OnEnterStartProccessLevel);
    _subscriptions += Subscribe(this, &PanelController::OnMergeStickmanInit);
    _subscriptions += Subscribe(this, &PanelController::OnMergeStickmanAdd);
    _subscriptions += Subscribe(this, &PanelController::OnMergingMatchingStart);
    _subscriptions += Subscribe(this, &PanelController::OnMergingMatchingEnd);
    _subscriptions += Subscribe(this, &PanelController::OnMergeTutorialStart);
    _subscriptions += _model.OnStickmanAdded.Add({this, &PanelController::OnStickmanAdded});
    _subscriptions +=
        _model.OnMergeStickmanAddRefused.Add({this, &PanelController::OnMergeStickmanAddRefused});
    _subscriptions +=
        _model.OnStickmanAddedMerge.Add({this, &PanelController::OnStickmanAddedMerge});
    _subscriptions += _model.OnRemovedStickman.Add({this, &PanelController::OnRemovedStickman});
    _subscriptions +=
        _model.OnMergeStickmenBought.Add({this, &PanelController::OnMergeStickmenBought});
    _subscriptions += _model.OnMergeStickmenTutorialComplete.Add(
        {this, &PanelController::OnMergeStickmenTutorialComplete});
    _isItEnabled = true;
}

void PanelController::OnEnterMergeLevel(const LevelEvents::OnEnterMergeLevelEvent&) {
    _model.CallClearPanelEvent();
    GetGameObject().SetActive(true);
}

void PanelController::OnEnterStartProccessLevel(
    const LevelEvents::OnEnterStartProccessLevelEvent&) {
    // Must precede the switch-off: views drop their model handlers when inactive, so a clear sent
    // afterwards would not reach them.
    _model.CallClearPanelEvent();
    GetGameObject().SetActive(false);
}

void PanelController::OnMergeStickmanInit(const LevelEvents::OnMergeStickmanInit& record) {
    _model.CallMergeStickmanInitEvent(record.GetMergeStickmanDataResults());
}

// The answer comes back through the model: OnStickmanAdded once the stickman stands on a plate, or
// OnMergeStickmanAddRefused when the board is full outside the tutorial.
void PanelController::OnMergeStickmanAdd(const LevelEvents::OnMergeStickmanAdd& record) {
    _model.CallMergeStickmanAddEvent(record.GetMergeStickmanDataResult());
}

void PanelController::OnMergingMatchingStart(const PlayerEvents::OnMergingMatchingStart& record) {
    // A stickman destroyed before its drag was announced has nothing left to highlight.
    if (BaseMergeStickmanController* picked = record.GetController().Get())
        _model.CallMatchingStartEvent(*picked);
}

void PanelController::OnMergingMatchingEnd(const PlayerEvents::OnMergingMatchingEnd&) {
    _model.CallMatchingCompleteEvent();
}

// Has to follow the initial placement, because the tutorial view picks its stickman from the
// placement stored in the model.
void PanelController::OnMergeTutorialStart(const TutorialEvents::OnMergeTutorialStart&) {
    _model.CallMergeTutorialStartEvent();
}

void PanelController::OnStickmanAdded(Engine::TypeId kind) {
    Raise(LevelEvents::OnMergeStickmanAdded(kind));
}

void PanelController::OnMergeStickmanAddRefused() {
    Raise(LevelEvents::OnMergeBoardFull());
}

// During the tutorial's first merge this is raised before the tutorial's completion, as the model
// invokes the two lists in that order.
void PanelController::OnStickmanAddedMerge(Engine::TypeId kind) {
    Raise(LevelEvents::OnMergeStickmanAddedMerge(kind));
}

void PanelController::OnRemovedStickman(BaseMergeStickmanController& stickman) {
    Raise(LevelEvents::OnMergeSticlmanRemoved(stickman.GetMergeStickmanType()));
}

void PanelController::OnMergeStickmenBought() {
    Raise(TutorialEvents::OnMergeStickmenBought());
}

void PanelController::OnMergeStickmenTutorialComplete() {
    Raise(TutorialEvents::OnMergeTutorialComplete());
}

}  // namespace Game
