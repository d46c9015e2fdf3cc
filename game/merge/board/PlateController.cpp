#include "game/merge/board/PlateController.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"

namespace Game {

void PlateController::OnEnable() {
    for (std::size_t i = 0; i < _views.size(); ++i) {
        if (!_views[i]) {
            SetEnabled(false);
            throw Engine::InvalidOperationError(fmt::format(
                "PlateController on '{}': _views[{}] is missing: set every plate view in the scene",
                GetGameObject().Name(), i));
        }
    }
    if (_isItEnabled)
        return;
    for (const Engine::Ref<PlateView>& view : _views)
        view->Init(_model);
    _isItEnabled = true;
}

}  // namespace Game
