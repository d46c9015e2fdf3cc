#include "game/merge/board/PanelController.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "game/core/events/EventHolder.h"

namespace Game {

using Events::LevelEvents;
using Events::PlayerEvents;
using Events::TutorialEvents;

void PanelController::OnEnable() {
    for (std::size_t i = 0; i < _views.size(); ++i) {
        if (!_views[i]) {
            SetEnabled(false);
            throw Engine::InvalidOperationError(fmt::format(
                "PanelController on '{}': _views[{}] is missing: set every board view in the scene",
                GetGameObject().Name(), i));
        }
    }
    if (_isItEnabled)
        return;
    for (const Engine::Ref<PanelView>& view : _views)
        view->Init(_model);
    Subscribe();
    _isItEnabled = true;
}

void PanelController::OnDestroy() {
    if (_isItEnabled)
        Unsubscribe();
    _isItEnabled = false;
}

void PanelController::Subscribe() {
    Game::Subscribe(this, &PanelController::OnEnterMergeLevel);
    Game::Subscribe(this, &PanelController::OnEnterStartProccessLevel);
    Game::Subscribe(this, &PanelController::OnMergeStickmanInit);
    Game::Subscribe(this, &PanelController::OnMergeStickmanAdd);
    Game::Subscribe(this, &PanelController::OnMergingMatchingStart);
    Game::Subscribe(this, &PanelController::OnMergingMatchingEnd);
    Game::Subscribe(this, &PanelController::OnMergeTutorialStart);

    _model.OnStickmanAdded.Add({this, &PanelController::OnStickmanAdded});
    _model.OnMergeStickmanAddRefused.Add({this, &PanelController::OnMergeStickmanAddRefused});
    _model.OnStickmanAddedMerge.Add({this, &PanelController::OnStickmanAddedMerge});
    _model.OnRemovedStickman.Add({this, &PanelController::OnRemovedStickman});
    _model.OnMergeStickmenBought.Add({this, &PanelController::OnMergeStickmenBought});
    _model.OnMergeStickmenTutorialComplete.Add(
        {this, &PanelController::OnMergeStickmenTutorialComplete});
}

void PanelController::Unsubscribe() {
    Game::Unsubscribe(this, &PanelController::OnEnterMergeLevel);
    Game::Unsubscribe(this, &PanelController::OnEnterStartProccessLevel);
    Game::Unsubscribe(this, &PanelController::OnMergeStickmanInit);
    Game::Unsubscribe(this, &PanelController::OnMergeStickmanAdd);
    Game::Unsubscribe(this, &PanelController::OnMergingMatchingStart);
    Game::Unsubscribe(this, &PanelController::OnMergingMatchingEnd);
    Game::Unsubscribe(this, &PanelController::OnMergeTutorialStart);

    _model.OnStickmanAdded.Remove({this, &PanelController::OnStickmanAdded});
    _model.OnMergeStickmanAddRefused.Remove({this, &PanelController::OnMergeStickmanAddRefused});
    _model.OnStickmanAddedMerge.Remove({this, &PanelController::OnStickmanAddedMerge});
    _model.OnRemovedStickman.Remove({this, &PanelController::OnRemovedStickman});
    _model.OnMergeStickmenBought.Remove({this, &PanelController::OnMergeStickmenBought});
    _model.OnMergeStickmenTutorialComplete.Remove(
        {this, &PanelController::OnMergeStickmenTutorialComplete});
}

void PanelController::OnEnterMergeLevel(const LevelEvents::OnEnterMergeLevelEvent&) {
    _model.CallClearPanelEvent();
    GetGameObject().SetActive(true);
}

void PanelController::OnEnterStartProccessLevel(
    const LevelEvents::OnEnterStartProccessLevelEvent&) {
    _model.CallClearPanelEvent();
    GetGameObject().SetActive(false);
}

void PanelController::OnMergeStickmanInit(const LevelEvents::OnMergeStickmanInit& record) {
    _model.CallMergeStickmanInitEvent(record.GetMergeStickmanDataResults());
}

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

void PanelController::OnMergeTutorialStart(const TutorialEvents::OnMergeTutorialStart&) {
    _model.CallMergeTutorialStartEvent();
}

void PanelController::OnStickmanAdded(Engine::TypeId kind) {
    Raise(LevelEvents::OnMergeStickmanAdded(kind));
}

void PanelController::OnMergeStickmanAddRefused() {
    Raise(LevelEvents::OnMergeBoardFull());
}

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
