/*
 * Hands the in-game views and model to the shared binding helper on each enable.
 */
#include "game/screens/InGameUIController.h"

#include "game/screens/ScreenViews.h"

namespace Game {

void InGameUIController::OnEnable() {
    ScreenViews::ValidateAndBind(*this, "InGameUIController", _views, _model, _isItInited);
}

}  // namespace Game
