/*
 * Prepares a plate for use: its views are checked on every enable but bound to its model just
 * once.
 */
#include "game/merge/board/PlateController.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "game/core/framework/ViewBinding.h"

namespace Game {

void PlateController::OnEnable() {
    RequireViews(*this, "PlateController", _views, "set every plate view in the scene");
    if (_isItEnabled)
        return;
    BindViews(_views, _model);
    _isItEnabled = true;
}

}  // namespace Game
