/*
 * Disables the view before throwing, so it is already off when the error, naming type, object and
 * field, reaches the caller.
 */
#include "game/throwing/PlayerView.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/TypeId.h"

namespace Game {

void PlayerView::FailMissing(const char* field) {
    SetEnabled(false);
    throw Engine::InvalidOperationError(
        fmt::format("{} on '{}': {} is missing: set it in the throwing rig's object template",
                    Engine::TypeId::OfObject(*this).Name(), GetGameObject().Name(), field));
}

}  // namespace Game
