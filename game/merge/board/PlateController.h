#pragma once
// PlateController: one cell of the merge board. Stickmen and the board's views use it to claim
// and release the plate (SetAsBusy / SetAsFree, no effect) and to drive its effects (the event
// operations, no change of occupancy).
//
// Each time it is enabled it checks its views; the first time it also binds them to its model,
// in list order. A missing view is a scene-setup error: the component switches itself off and
// throws InvalidOperationError.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/merge/board/PlateModel.h"
#include "game/merge/board/PlateView.h"

namespace Game {

class PlateController : public Engine::Component {
public:
    // Scene data: the plate's views.
    void SetViews(std::vector<Engine::Ref<PlateView>> views) { _views = std::move(views); }
    const std::vector<Engine::Ref<PlateView>>& Views() const { return _views; }

    bool IsItFree() const { return _model.IsItFree(); }
    void SetAsBusy() { _model.SetAsBusy(); }
    void SetAsFree() { _model.SetAsFree(); }

    // Effects (see VFXPlateView for what each shows).
    void BusyEvent() const { _model.CallBusyEvent(); }
    void FreeEvent() const { _model.CallFreeEvent(); }
    void Match() const { _model.CallMatchEvent(); }
    void MathcPossible() const { _model.CallMatchPossibleEvent(); }
    void MatchingComplete() const { _model.CallMatchingCompleteEvent(); }
    void SetAsPassiveMatchPossbile() const { _model.CallMatchPassivePossibleEvent(); }
    void SetAsPassiveMatchDisable() const { _model.CallMatchPassiveDisableEvent(); }
    // Lit while a dragged stickman is over it.
    void Highlight(bool on) const { _model.CallHighlightEvent(on); }

    void OnEnable() override;

private:
    PlateModel _model;
    std::vector<Engine::Ref<PlateView>> _views;
    bool _isItEnabled = false;
};

}  // namespace Game
