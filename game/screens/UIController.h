#pragma once
// UIController: decides which of the four screens is showing. One for the whole run, made by the
// composition root with its four screens (persistent scene objects that all start hidden).
//
//   NoneUIState    before any screen is shown (the start)
//   MenuUIState    the merge phase: on LevelEvents.OnEnterMergeLevelEvent
//   InGameUIState  the throw phase: on LevelEvents.OnEnterStartProccessLevelEvent
//   WinUIState     from in-game, on LevelEvents.OnCompleteLevelEvent (shown after a wait)
//   LostUIState    from in-game, on LevelEvents.OnFailedLevelEvent (shown after a wait)
//
// It follows the level only through the bus; the game manager initialises it at its creation and
// starts it at its first run. The two level-event subscriptions last as long as the controller.
// Its waiting routines (the delayed reveals) stop when it is destroyed.

#include <array>

#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/di/DiContainer.h"
#include "game/core/events/LevelEvents.h"
#include "game/core/framework/BaseController.h"
#include "game/screens/UIModel.h"
#include "game/screens/UIStates.h"

namespace Game {

class StorageManager;
class MergeStickmanStorage;

class UIController final : public BaseController, public Engine::Injectable {
public:
    void Inject(const Engine::DiContainer& container) override;
    // For a controller made outside a container (tests).
    void SetStores(StorageManager& storageManager, MergeStickmanStorage& mergeStickmanStorage);

    // Scene data: the four screens.
    UIModel& Model() { return _uiModel; }

    // Checks the model (a missing screen switches the controller off and throws
    // InvalidOperationError: no state is built, no level event connected), builds the five
    // states and connects the two level events. Once.
    void InitController() override;
    // Enters NoneUIState.
    void StartController() override;

    State* GetCurrentState() const { return currentState.Get(); }
    State* GetPreviousState() const { return previousState.Get(); }
    // In the order Menu, InGame, Win, Lost, None; empty before InitController.
    const std::array<Engine::Ref<UIState>, 5>& UIStates() const { return _uiStates; }

    // The destruction the in-game screen last showed in its current or last stay (0 from each
    // entry until the first report), and the win line it showed (100 before any): what the win
    // and lost screens show the level ended with.
    float LastDestructionPercent() const { return _lastDestructionPercent; }
    void SetLastDestructionPercent(float percent) { _lastDestructionPercent = percent; }
    float DestructionGoal() const { return _destructionGoal; }
    void SetDestructionGoal(float percent) { _destructionGoal = percent; }

    void StartLevelEvent(const Events::LevelEvents::OnEnterMergeLevelEvent& startLevelEvent);
    void ProccessLevelEvent(
        const Events::LevelEvents::OnEnterStartProccessLevelEvent& proccessLevelEvent);

private:
    UIModel _uiModel;
    Engine::Ref<StorageManager> _storageManager;
    Engine::Ref<MergeStickmanStorage> _mergeStickmanStorage;
    std::array<Engine::Ref<UIState>, 5> _uiStates;
    float _lastDestructionPercent = 0.0f;
    float _destructionGoal = 100.0f;
    Engine::Connections _subscriptions;
};

}  // namespace Game
