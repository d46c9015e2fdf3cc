/*
 * Finds a plate for each stickman, moves it there and keeps a list of those it has placed.
 * Requests arrive through the model's lists, and the outcome is reported back through the model
 * once the stickman is in position. Occupancy lives in the plates themselves, so each search reads
 * their current state. The list of placed stickmen serves the end of the tutorial, when occupancy
 * has to be rebuilt after every plate was locked.
 */
#include "game/merge/board/PanelPlatesView.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/Transform.h"

namespace Game {

void PanelPlatesView::OnInitedEnable() {
    // All plates are checked before the model or any list is touched, so a failed enable leaves no
    // handlers behind.
    for (std::size_t i = 0; i < _plateUnits.size(); ++i) {
        if (!_plateUnits[i]) {
            SetEnabled(false);
            throw Engine::InvalidOperationError(fmt::format(
                "PanelPlatesView on '{}': _plateUnits[{}] is missing: set every plate in the "
                "scene",
                GetGameObject().Name(), i));
        }
    }
    PanelModel& model = *Model();
    // The model searches these plates before it lets a purchase through, so without them each
    // purchase would count as finding a full board.
    model.SetPlateUnits(_plateUnits);
    subscriptions +=
        model.OnMergeStickmenPositioning.Add({this, &PanelPlatesView::OnMergeStickmenPositioning});
    subscriptions +=
        model.OnMergeStickmanPositioning.Add({this, &PanelPlatesView::OnMergeStickmanPositioning});
    subscriptions += model.OnMergeStickmanPositioningToPlate.Add(
        {this, &PanelPlatesView::OnMergeStickmanPositioningToPlate});
    subscriptions += model.OnClearPanel.Add({this, &PanelPlatesView::OnClearPanel});
    subscriptions +=
        model.OnMergeStickmenBought.Add({this, &PanelPlatesView::OnMergeStickmenBought});
    subscriptions += model.OnMergeStickmenTutorialComplete.Add(
        {this, &PanelPlatesView::OnMergeStickmenTutorialComplete});
}

void PanelPlatesView::PlaceOn(BaseMergeStickmanController& stickman, PlateController& plate) {
    stickman.GetTransform().SetPosition(plate.GetTransform().Position());
    // The plate is not marked busy in this view; the next search for a free plate relies on the
    // stickman having claimed it here.
    stickman.SetPlateUnit(plate);
    Remember(stickman);
}

void PanelPlatesView::Remember(BaseMergeStickmanController& stickman) {
    const auto known = std::find_if(
        _placedStickmen.begin(), _placedStickmen.end(),
        [&stickman](const Engine::Ref<BaseMergeStickmanController>& s) { return s == &stickman; });
    // A stickman can be placed twice, as when the tutorial moves one from the initial placement to
    // its default plate; it is still listed once.
    if (known == _placedStickmen.end())
        _placedStickmen.emplace_back(stickman);
}

void PanelPlatesView::OnMergeStickmenPositioning(const MergeStickmanRefs& stickmen) {
    for (const Engine::Ref<BaseMergeStickmanController>& ref : stickmen) {
        BaseMergeStickmanController* stickman = ref.Get();
        if (stickman == nullptr)
            continue;
        // With five free plates and three stickmen, plates 0, 1 and 2 are taken. An empty
        // reference is skipped above and uses up no plate.
        const auto plate =
            std::find_if(_plateUnits.begin(), _plateUnits.end(),
                         [](const Engine::Ref<PlateController>& p) { return p && p->IsItFree(); });
        if (plate != _plateUnits.end())
            PlaceOn(*stickman, **plate);
    }
    Model()->CallMergeStickmenInitedEvent();
}

void PanelPlatesView::OnMergeStickmanPositioning(BaseMergeStickmanController& stickman) {
    // Searching from the back keeps purchases apart from the starting group: with plates 0 to 2 of
    // five taken, the first purchase goes to plate 4 and the next to plate 3.
    const auto plate =
        std::find_if(_plateUnits.rbegin(), _plateUnits.rend(),
                     [](const Engine::Ref<PlateController>& p) { return p && p->IsItFree(); });
    if (plate == _plateUnits.rend())
        return;
    PlaceOn(stickman, **plate);
    Model()->CallStickmanAddedEvent(stickman.GetMergeStickmanType());
}

void PanelPlatesView::OnMergeStickmanPositioningToPlate(BaseMergeStickmanController& stickman,
                                                        PlateController& plate) {
    stickman.GetTransform().SetPosition(plate.GetTransform().Position());
    // Only plays the effect; occupancy is not changed by this call.
    plate.Match();
    stickman.SetPlateUnit(plate);
    Remember(stickman);
}

void PanelPlatesView::OnClearPanel() {
    for (const Engine::Ref<PlateController>& plate : _plateUnits) {
        if (!plate)
            continue;
        // Freeing the plate and ending its effect are separate operations, so both are needed.
        plate->SetAsFree();
        plate->FreeEvent();
    }
    _placedStickmen.clear();
}

void PanelPlatesView::OnMergeStickmenBought() {
    for (const Engine::Ref<PlateController>& plate : _plateUnits)
        if (plate)
            plate->SetAsBusy();
}

void PanelPlatesView::OnMergeStickmenTutorialComplete() {
    for (const Engine::Ref<PlateController>& plate : _plateUnits) {
        if (!plate)
            continue;
        plate->SetAsFree();
        plate->FreeEvent();
    }
    // Only now are plates claimed again, after all have been freed: with stickmen left on plates 1
    // and 3, just those two end up busy. References to destroyed stickmen are dropped, while a
    // stickman without a plate stays listed but claims nothing.
    MergeStickmanRefs standing;
    for (const Engine::Ref<BaseMergeStickmanController>& stickman : _placedStickmen) {
        if (!stickman)
            continue;
        standing.push_back(stickman);
        if (PlateController* plate = stickman->GetPlateUnit())
            plate->SetAsBusy();
    }
    _placedStickmen = std::move(standing);
}

}  // namespace Game
