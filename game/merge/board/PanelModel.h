#pragma once
// PanelModel: the merge board's hub. The PanelController and the board's three views
// (PanelPlatesView places stickmen on plates, MergeStickmenView creates and highlights them,
// TutorialMergeView runs the first merge tutorial) talk only through these lists, and share the
// plates and the latest initial placement.
//
// Each list calls its handlers in the order they were added. Views add theirs while active and
// the controller once, so the order of a view's handler against the controller's on the same
// list is not fixed, and nothing may depend on it.

#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeId.h"
#include "game/core/events/MergeStickmanDataResult.h"
#include "game/core/framework/ModelBase.h"
#include "game/merge/BaseMergeStickmanController.h"
#include "game/merge/board/PlateController.h"

namespace Game {

using MergeStickmanRefs = std::vector<Engine::Ref<BaseMergeStickmanController>>;
using PlateUnitRefs = std::vector<Engine::Ref<PlateController>>;

class PanelModel : public ModelBase {
public:
    // The board's plates in index order, as PanelPlatesView hands them over.
    const PlateUnitRefs& GetPlaterUnits() const { return _platerUnits; }
    // The stickmen of the latest initial placement, in placement order.
    const MergeStickmanRefs& GetMergeStickmenControllers() const {
        return _mergeStickmenControllers;
    }
    // True from the start of the merge tutorial until its first merge.
    bool IsItMergeTutorial() const { return _isItMergeTutorial; }

    void SetPlateUnits(PlateUnitRefs plateUnits) { _platerUnits = std::move(plateUnits); }

    void CallMergeStickmanInitEvent(const std::vector<MergeStickmanDataResult>& results) const;
    void CallMergeStickmenInitedEvent() const;
    // Asks for the bought stickman only when a plate is free: a purchase without room creates
    // nothing, so it is never reported, stored or charged; outside the tutorial (whose lock holds
    // free plates) it is refused aloud through OnMergeStickmanAddRefused.
    void CallMergeStickmanAddEvent(const MergeStickmanDataResult& result) const;
    void CallMergeStickmanEvent(Engine::TypeId kind, PlateController& plate) const;
    // Remembers the placement, then asks for it.
    void CallMergeStickmenPositioningEvent(const MergeStickmanRefs& stickmen);
    // During the tutorial the tutorial places a bought stickman, otherwise the plates view.
    void CallMergeStickmanPositioningEvent(BaseMergeStickmanController& stickman) const;
    void CallMergeStickmanPositioningToPlateEvent(BaseMergeStickmanController& stickman,
                                                  PlateController& plate) const;
    void CallStickmanAddedEvent(Engine::TypeId kind) const;
    // A merge result was placed; the first one during the tutorial ends it.
    void CallStickmanAddedMergeEvent(Engine::TypeId kind);
    void CallRemovedStickmanEvent(BaseMergeStickmanController& stickman) const;
    void CallMatchingStartEvent(BaseMergeStickmanController& stickman) const;
    void CallMatchingCompleteEvent() const;
    void CallClearPanelEvent() const;
    void CallMergeTutorialStartEvent();
    void CallMergeStickmenBoughtEvent() const;

    Engine::CallbackList<const std::vector<MergeStickmanDataResult>&> OnMergeStickmanInit;
    Engine::CallbackList<> OnMergeStickmenInited;
    Engine::CallbackList<const MergeStickmanDataResult&> OnMergeStickmanAdd;
    // A purchase found the board full.
    Engine::CallbackList<> OnMergeStickmanAddRefused;
    // The kind of the merge result and the plate it goes on.
    Engine::CallbackList<Engine::TypeId, PlateController&> OnMergeStickman;
    Engine::CallbackList<const MergeStickmanRefs&> OnMergeStickmenPositioning;
    Engine::CallbackList<BaseMergeStickmanController&> OnMergeStickmanPositioning;
    Engine::CallbackList<BaseMergeStickmanController&, PlateController&>
        OnMergeStickmanPositioningToPlate;
    Engine::CallbackList<Engine::TypeId> OnStickmanAdded;
    Engine::CallbackList<Engine::TypeId> OnStickmanAddedMerge;
    Engine::CallbackList<BaseMergeStickmanController&> OnRemovedStickman;
    // The stickman picked up.
    Engine::CallbackList<BaseMergeStickmanController&> OnMatchingStart;
    Engine::CallbackList<> OnMatchingComplete;
    Engine::CallbackList<> OnClearPanel;
    Engine::CallbackList<> OnMergeTutorialStart;
    Engine::CallbackList<BaseMergeStickmanController&> OnMergeTutorialStickmanAdd;
    Engine::CallbackList<> OnMergeStickmenBought;
    Engine::CallbackList<> OnMergeStickmenTutorialComplete;

private:
    PlateUnitRefs _platerUnits;
    MergeStickmanRefs _mergeStickmenControllers;
    bool _isItMergeTutorial = false;
};

}  // namespace Game
