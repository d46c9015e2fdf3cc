#include "game/merge/BaseMergeStickmanController.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"

namespace Game {

void BaseMergeStickmanController::PickUp() {
    _model.CallImmediatelyAnimationDisable();
    _model.CallPickUpEvent();
}

void BaseMergeStickmanController::SelfDestoy() {
    _model.CallPreSelfDestoyEvent();
    GetEngine().Destroy(GetGameObject());
}

void BaseMergeStickmanController::Validate() const {
    for (std::size_t i = 0; i < _views.size(); ++i)
        if (!_views[i])
            throw Engine::InvalidOperationError(fmt::format(
                "{} on '{}': _views[{}] is missing: set every view in the object template",
                GetMergeStickmanType().Name(), GetGameObject().Name(), i));
}

void BaseMergeStickmanController::OnEnable() {
    try {
        Validate();
    } catch (const Engine::InvalidOperationError&) {
        SetEnabled(false);
        throw;
    }
    if (_isItEnabled)
        return;
    // The model knows its stickman before any view can react to it.
    _model.SetMergeStickmanAndControllerType(GetMergeStickmanType(), *this);
    for (const Engine::Ref<MergeStickmanView>& view : _views)
        view->Init(_model);
    _selfDestroy = _model.OnSelfDestroy.Add({this, &BaseMergeStickmanController::SelfDestoy});
    _isItEnabled = true;
}

}  // namespace Game
