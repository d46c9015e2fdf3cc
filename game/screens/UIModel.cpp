/*
 * Holds the links to the four screen controllers and checks that they are set. The setters are
 * defined here, where the controllers' full types are included, because the header only declares
 * them. A setter accepts null without complaint; Validate is what reports it.
 */
#include "game/screens/UIModel.h"

#include "game/screens/InGameUIController.h"
#include "game/screens/LostUIController.h"
#include "game/screens/MenuUIController.h"
#include "game/screens/WinUIController.h"

namespace Game {

void UIModel::SetMenuUIController(MenuUIController* controller) {
    _menuUIController = controller;
}
void UIModel::SetInGameUIController(InGameUIController* controller) {
    _inGameUIController = controller;
}
void UIModel::SetWinUIController(WinUIController* controller) {
    _winUIController = controller;
}
void UIModel::SetLostUIController(LostUIController* controller) {
    _lostUIController = controller;
}

void UIModel::Validate() const {
    // Tested in the order menu, in-game, win, lost: with the win and lost screens both unset, the
    // message names _winUIController.
    const char* missing = !_menuUIController     ? "_menuUIController"
                          : !_inGameUIController ? "_inGameUIController"
                          : !_winUIController    ? "_winUIController"
                          : !_lostUIController   ? "_lostUIController"
                                                 : nullptr;
    if (missing != nullptr)
        throw Engine::InvalidOperationError(
            std::string("UIModel: ") + missing +
            " is missing: set all four screen controllers in the screen controller's template");
}

}  // namespace Game
