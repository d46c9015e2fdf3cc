/*
 * Passes each request or report on to the handlers of a matching list, and adds the few decisions
 * that need shared state. The plates handed over by the plates view decide whether a purchase goes
 * ahead, and the tutorial flag decides who places it and whether a refusal is announced. The flag
 * is raised by the tutorial's start and lowered by the first merge result placed after it.
 */
#include "game/merge/board/PanelModel.h"

namespace Game {

void PanelModel::CallMergeStickmanInitEvent(
    const std::vector<MergeStickmanDataResult>& results) const {
    OnMergeStickmanInit.Invoke(results);
}

void PanelModel::CallMergeStickmenInitedEvent() const {
    OnMergeStickmenInited.Invoke();
}

void PanelModel::CallMergeStickmanAddEvent(const MergeStickmanDataResult& result) const {
    // One free plate is enough: the request goes out once and the search ends. Missing plates are
    // skipped, so a board with no plates counts as full.
    for (const Engine::Ref<PlateController>& plate : _platerUnits) {
        if (plate && plate->IsItFree()) {
            OnMergeStickmanAdd.Invoke(result);
            return;
        }
    }
    if (!_isItMergeTutorial)
        OnMergeStickmanAddRefused.Invoke();
}

void PanelModel::CallMergeStickmanEvent(Engine::TypeId kind, PlateController& plate) const {
    OnMergeStickman.Invoke(kind, plate);
}

void PanelModel::CallMergeStickmenPositioningEvent(const MergeStickmanRefs& stickmen) {
    // A copy: a handler may start another placement, which replaces the stored one.
    const MergeStickmanRefs placement = stickmen;
    // Stored before the handlers run, so that one reading GetMergeStickmenControllers already sees
    // this placement.
    _mergeStickmenControllers = placement;
    OnMergeStickmenPositioning.Invoke(placement);
}

void PanelModel::CallMergeStickmanPositioningEvent(BaseMergeStickmanController& stickman) const {
    if (_isItMergeTutorial)
        OnMergeTutorialStickmanAdd.Invoke(stickman);
    else
        OnMergeStickmanPositioning.Invoke(stickman);
}

void PanelModel::CallMergeStickmanPositioningToPlateEvent(BaseMergeStickmanController& stickman,
                                                          PlateController& plate) const {
    OnMergeStickmanPositioningToPlate.Invoke(stickman, plate);
}

void PanelModel::CallStickmanAddedEvent(Engine::TypeId kind) const {
    OnStickmanAdded.Invoke(kind);
}

void PanelModel::CallStickmanAddedMergeEvent(Engine::TypeId kind) {
    OnStickmanAddedMerge.Invoke(kind);
    if (_isItMergeTutorial) {
        // Lowered after the merge is reported but before completion is, so completion handlers
        // already see normal play, and a second merge cannot complete the tutorial again.
        _isItMergeTutorial = false;
        OnMergeStickmenTutorialComplete.Invoke();
    }
}

void PanelModel::CallRemovedStickmanEvent(BaseMergeStickmanController& stickman) const {
    OnRemovedStickman.Invoke(stickman);
}

void PanelModel::CallMatchingStartEvent(BaseMergeStickmanController& stickman) const {
    OnMatchingStart.Invoke(stickman);
}

void PanelModel::CallMatchingCompleteEvent() const {
    OnMatchingComplete.Invoke();
}

void PanelModel::CallClearPanelEvent() const {
    OnClearPanel.Invoke();
}

void PanelModel::CallMergeTutorialStartEvent() {
    _isItMergeTutorial = true;
    OnMergeTutorialStart.Invoke();
}

void PanelModel::CallMergeStickmenBoughtEvent() const {
    OnMergeStickmenBought.Invoke();
}

}  // namespace Game
