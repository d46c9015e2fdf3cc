/*
 * Gives the views one way to stop on an unset reference: the view is disabled before the throw,
 * and the message names its type, object and field.
 */
#include "game/throwing/ThrowStickmanView.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/TypeId.h"

namespace Game {

void ThrowStickmanView::FailMissing(const char* field) {
    SetEnabled(false);
    throw Engine::InvalidOperationError(
        fmt::format("{} on '{}': {} is missing: set it in the thrown stickman's object template",
                    Engine::TypeId::OfObject(*this).Name(), GetGameObject().Name(), field));
}

}  // namespace Game
