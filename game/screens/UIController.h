#pragma once
// UIController: decides which screen is showing. It follows the level through two level events
// for the whole game: entering the merge phase shows the menu, entering the throw phase the
// in-game screen. The screens themselves, and the states' work with them, arrive with the
// screens; for now a state only writes its entry and exit lines under the screen log switch.

#include <string>

#include "game/core/events/LevelEvents.h"
#include "game/core/framework/BaseController.h"

namespace Game {

class UIController;

class UIState : public State {
public:
    UIState(StateMachine& stateMachine, UIController& uiController, std::string currentState)
        : State(stateMachine), uiController(uiController), _currentState(std::move(currentState)) {}

    void Enter() override;
    void Exit() override;

protected:
    static constexpr const char* stateAttachement = "UI";
    UIController& uiController;

private:
    const std::string _currentState;
};

#define STICKFLING_UI_STATE(Class, LogName)                    \
    class Class final : public UIState {                       \
    public:                                                    \
        Class(UIController& controller, StateMachine& machine) \
            : UIState(machine, controller, LogName) {}         \
    };

STICKFLING_UI_STATE(MenuUIState, "MenuState")
STICKFLING_UI_STATE(InGameUIState, "InGameState")
STICKFLING_UI_STATE(WinUIState, "WinState")
STICKFLING_UI_STATE(LostUIState, "LostState")
STICKFLING_UI_STATE(NoneUIState, "NoneState")
#undef STICKFLING_UI_STATE

class UIController : public BaseController {
public:
    void InitController() override;
    void StartController() override { StartWith(Engine::TypeOf<NoneUIState>()); }

    State* GetCurrentState() const { return currentState.Get(); }
    State* GetPreviousState() const { return previousState.Get(); }

private:
    // Both subscriptions last as long as the controller: it lives for the whole game.
    void StartLevelEvent(const Events::LevelEvents::OnEnterMergeLevelEvent& record);
    void ProccessLevelEvent(const Events::LevelEvents::OnEnterStartProccessLevelEvent& record);
};

}  // namespace Game
