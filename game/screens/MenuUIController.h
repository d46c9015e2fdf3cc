#pragma once
// MenuUIController: the menu screen of the merge phase, on the screen's root object. Showing the
// screen (activating the object) checks the views, binds them to the model the first time, and
// subscribes to the tutorial events that show and hide its two hints (the buy hint from the
// tutorial's start until its stickmen are bought, then the merge hint until the merge); hiding it
// unsubscribes.
// MenuUIState drives it: it pushes values through the operations below (which store nothing) and
// subscribes to the clicks.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "game/core/events/TutorialEvents.h"
#include "game/screens/MenuUIModel.h"
#include "game/screens/MenuUIViews.h"

namespace Game {

class MenuUIController final : public Engine::Component {
public:
    // Scene data: every view of the screen, in binding order.
    void SetViews(std::vector<Engine::Ref<MenuUIView>> views) { _views = std::move(views); }
    const std::vector<Engine::Ref<MenuUIView>>& Views() const { return _views; }
    MenuUIModel& Model() { return _model; }
    bool IsItInited() const { return _isItInited; }

    void UpdateMoneyCount(int countValue) { _model.CallMoneyCounterUpdateEvent(countValue); }
    void UpdateCostValue(int value) { _model.CallCostValueUpdateEvent(value); }
    void UodateLevelCountValue(int value) { _model.CallLevelCounterUpdateEvent(value); }
    void ActivatePlayButton() { _model.CallActivatePlayButtonEvent(); }
    void DeactivatePlayButton() { _model.CallDeactivatePlayButtonEvent(); }
    void ActivateBuyColorSet() { _model.CallActivateBuyColorSetEvent(); }
    void DeactivateBuyColorSet() { _model.CallDeactivateBuyColorSetEvent(); }
    // The buy button shakes and the board says it is full.
    void ShowBoardFull() { _model.CallBoardFullEvent(); }

    Engine::Connection SubOnBuyStickmanEvent(Engine::Delegate<void()> action) {
        return _model.OnBuyStickmanClick.Add(action);
    }
    void UnsubOnBuyStickmanEvent(const Engine::Delegate<void()>& action) {
        _model.OnBuyStickmanClick.Remove(action);
    }
    Engine::Connection SubOnStartClickEvent(Engine::Delegate<void()> action) {
        return _model.OnStartClick.Add(action);
    }
    void UnsubOnStartClickEvent(const Engine::Delegate<void()>& action) {
        _model.OnStartClick.Remove(action);
    }
    Engine::Connection SubOnPreviousEvent(Engine::Delegate<void()> action) {
        return _model.OnPreviousClick.Add(action);
    }
    void UnsubOnPreviousEvent(const Engine::Delegate<void()>& action) {
        _model.OnPreviousClick.Remove(action);
    }
    Engine::Connection SubOnNextEvent(Engine::Delegate<void()> action) {
        return _model.OnNextClick.Add(action);
    }
    void UnsubOnNextEvent(const Engine::Delegate<void()>& action) {
        _model.OnNextClick.Remove(action);
    }
    Engine::Connection SubOnSettingsEvent(Engine::Delegate<void()> action) {
        return _model.OnSettingsClick.Add(action);
    }
    void UnsubOnSettingsEvent(const Engine::Delegate<void()>& action) {
        _model.OnSettingsClick.Remove(action);
    }
    Engine::Connection SubOnMoneyEvent(Engine::Delegate<void()> action) {
        return _model.OnMoneyClick.Add(action);
    }
    void UnsubOnMoneyEvent(const Engine::Delegate<void()>& action) {
        _model.OnMoneyClick.Remove(action);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMergeTutorialStart(const Events::TutorialEvents::OnMergeTutorialStart& record);
    void OnMergeStickmenBought(const Events::TutorialEvents::OnMergeStickmenBought& record);
    void OnMergingMatchingEnd(const Events::TutorialEvents::OnMergeTutorialComplete& record);

    MenuUIModel _model;
    std::vector<Engine::Ref<MenuUIView>> _views;
    bool _isItInited = false;
    Engine::Connections _subscriptions;
};

}  // namespace Game
