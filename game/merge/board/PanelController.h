#pragma once
// PanelController: connects the merge board to the event bus.
//
// It shows the board (cleared) on entering the merge phase and hides it (cleared) on entering the
// throw phase, hands the inventory and each purchase request to the board's views, and reports
// back as bus events what the views decide: a purchase placed, a merge result placed, a stickman
// merged away, the tutorial's purchases done and the tutorial over.
//
// Each time it is enabled it checks its views; the first time it binds them to its model in list
// order and subscribes, once, to the bus and to the model. It stays subscribed while its object
// is inactive (that is how the next merge phase shows the board again); the connections go
// with it. A missing view is a scene-setup error: the component switches itself off and
// throws InvalidOperationError.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeId.h"
#include "game/core/events/LevelEvents.h"
#include "game/core/events/PlayerEvents.h"
#include "game/core/events/TutorialEvents.h"
#include "game/merge/board/PanelModel.h"
#include "game/merge/board/PanelView.h"

namespace Game {

class PanelController : public Engine::Component {
public:
    // Scene data: the board's views.
    void SetViews(std::vector<Engine::Ref<PanelView>> views) { _views = std::move(views); }
    const std::vector<Engine::Ref<PanelView>>& Views() const { return _views; }

    PanelModel& Model() { return _model; }

    void OnEnable() override;

private:
    void OnEnterMergeLevel(const Events::LevelEvents::OnEnterMergeLevelEvent&);
    void OnEnterStartProccessLevel(const Events::LevelEvents::OnEnterStartProccessLevelEvent&);
    void OnMergeStickmanInit(const Events::LevelEvents::OnMergeStickmanInit& record);
    void OnMergeStickmanAdd(const Events::LevelEvents::OnMergeStickmanAdd& record);
    void OnMergingMatchingStart(const Events::PlayerEvents::OnMergingMatchingStart& record);
    void OnMergingMatchingEnd(const Events::PlayerEvents::OnMergingMatchingEnd&);
    void OnMergeTutorialStart(const Events::TutorialEvents::OnMergeTutorialStart&);

    void OnStickmanAdded(Engine::TypeId kind);
    void OnMergeStickmanAddRefused();
    void OnStickmanAddedMerge(Engine::TypeId kind);
    void OnRemovedStickman(BaseMergeStickmanController& stickman);
    void OnMergeStickmenBought();
    void OnMergeStickmenTutorialComplete();

    PanelModel _model;
    std::vector<Engine::Ref<PanelView>> _views;
    bool _isItEnabled = false;
    // The level's events and the model's reports, from the first enable for the board's life.
    Engine::Connections _subscriptions;
};

}  // namespace Game
