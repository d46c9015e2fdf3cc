/*
 * Sets a cheat button's visibility from the switch as it stands at the call; a later change needs
 * another call.
 */
#include "game/screens/ScreenViews.h"

#include "game/screens/CheatSwitch.h"

namespace Game::ScreenViews {

void ShowCheatButton(Engine::Component& button) {
    button.GetGameObject().SetActive(CheatSwitch::IsOn());
}

}  // namespace Game::ScreenViews
