/*
 * Ties one merge stickman's model to its views when first enabled, and passes pick-up and
 * destruction on as model events.
 */
#include "game/merge/BaseMergeStickmanController.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"
#include "game/core/framework/ViewBinding.h"

namespace Game {

void BaseMergeStickmanController::PickUp() {
    // The animation is switched off before the pick-up event reaches its listeners.
    _model.CallImmediatelyAnimationDisable();
    _model.CallPickUpEvent();
}

void BaseMergeStickmanController::SelfDestoy() {
    // Listeners are told first, while the object still exists.
    _model.CallPreSelfDestoyEvent();
    GetEngine().Destroy(GetGameObject());
}

void BaseMergeStickmanController::Validate() const {
    if (const std::string view = MissingView(_views); !view.empty())
        throw MissingReferenceError(*this, GetMergeStickmanType().Name(), view,
                                    "set every view in the object template");
}

void BaseMergeStickmanController::OnEnable() {
    try {
        Validate();
    } catch (const Engine::InvalidOperationError&) {
        SetEnabled(false);
        throw;
    }
    // Later enables repeat the check above but stop here, so the views and the self-destruction
    // handler are bound just once.
    if (_isItEnabled)
        return;
    // The model knows its stickman before any view can react to it.
    _model.SetMergeStickmanAndControllerType(GetMergeStickmanType(), *this);
    BindViews(_views, _model);
    _selfDestroy = _model.OnSelfDestroy.Add({this, &BaseMergeStickmanController::SelfDestoy});
    _isItEnabled = true;
}

}  // namespace Game
