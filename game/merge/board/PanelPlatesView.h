#pragma once
// PanelPlatesView: owns the board's plates and decides where each stickman stands.
//
//   initial placement     each stickman, in order, on the free plate of lowest index; then the
//                         board is told the placement is done (pair highlights)
//   a bought stickman     on the free plate of highest index, and only then is the purchase
//                         reported (stored and charged); with no free plate nothing happens
//   a given plate         merge results and the tutorial: there, with the merge effect,
//                         whether or not the plate is free
//   clear                 every plate free, busy effects off
//   tutorial lock         every plate busy (no effect): no purchase fits and a dragged stickman
//                         can only merge or go back
//   tutorial end          every plate free, then the plates under the stickmen standing on the
//                         board busy again
//
// A stickman without a free plate at the initial placement stays at the board's origin with no
// plate; the starting groups must not exceed the plates. The plates are scene data, in index
// order; a missing one is a scene-setup error on enable.

#include <vector>

#include "engine/core/Ref.h"
#include "game/merge/board/PanelView.h"

namespace Game {

class PanelPlatesView : public PanelView {
public:
    // Scene data: the plates in index order.
    void SetPlateUnits(PlateUnitRefs plateUnits) { _plateUnits = std::move(plateUnits); }
    const PlateUnitRefs& PlateUnits() const { return _plateUnits; }

protected:
    void OnInitedEnable() override;

private:
    void OnMergeStickmenPositioning(const MergeStickmanRefs& stickmen);
    void OnMergeStickmanPositioning(BaseMergeStickmanController& stickman);
    void OnMergeStickmanPositioningToPlate(BaseMergeStickmanController& stickman,
                                           PlateController& plate);
    void OnClearPanel();
    void OnMergeStickmenBought();
    void OnMergeStickmenTutorialComplete();

    void PlaceOn(BaseMergeStickmanController& stickman, PlateController& plate);
    void Remember(BaseMergeStickmanController& stickman);

    PlateUnitRefs _plateUnits;
    // Every stickman this view has put on the board since the last clear. The tutorial end reads
    // their current plates; merged-away stickmen read empty once destroyed.
    MergeStickmanRefs _placedStickmen;
};

}  // namespace Game
