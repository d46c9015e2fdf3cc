/*
 * Steers the first merge tutorial by sending stickmen to fixed plates instead of free ones. The
 * start moves one stickman to the default plate, then each purchase takes the next plate in the
 * queue, until enough have been added and the model is told that the buying is done.
 */
#include "game/merge/board/TutorialMergeView.h"

namespace Game {

void TutorialMergeView::OnInitedEnable() {
    if (!_defaultPlate) {
        SetEnabled(false);
        throw Engine::InvalidOperationError(
            "TutorialMergeView needs its default plate: set it in the board's template");
    }
    _plateQueue.assign(_otherPlateQueue.begin(), _otherPlateQueue.end());
    subscriptions +=
        Model()->OnMergeTutorialStart.Add({this, &TutorialMergeView::OnMergeTutorialStart});
    subscriptions += Model()->OnMergeTutorialStickmanAdd.Add(
        {this, &TutorialMergeView::OnMergeTutorialStickmanAdd});
}

void TutorialMergeView::OnMergeTutorialStart() {
    // The last stickman placed at the start: a Baby whenever the player owns one.
    const MergeStickmanRefs& placed = Model()->GetMergeStickmenControllers();
    if (placed.empty() || !placed.back())
        return;
    Model()->CallMergeStickmanPositioningToPlateEvent(*placed.back(), *_defaultPlate);
}

void TutorialMergeView::OnMergeTutorialStickmanAdd(BaseMergeStickmanController& stickman) {
    // Held as a reference and tested again at the end, since the handlers called in between may
    // outlive the model.
    Engine::Ref<PanelModel> model(Model());
    while (!_plateQueue.empty() && !_plateQueue.front())
        _plateQueue.pop_front();
    if (!_plateQueue.empty()) {
        PlateController& plate = *_plateQueue.front();
        // Removed before the calls below, so a purchase arriving from within them gets the next
        // plate.
        _plateQueue.pop_front();
        model->CallMergeStickmanPositioningToPlateEvent(stickman, plate);
        model->CallStickmanAddedEvent(stickman.GetMergeStickmanType());
        ++_mergeStickmanAdded;
    }
    if (model && _mergeStickmanAdded >= _mergeStickmenRequestCount)
        model->CallMergeStickmenBoughtEvent();
}

}  // namespace Game
