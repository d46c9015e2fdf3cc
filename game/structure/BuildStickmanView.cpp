/*
 * Gives the figure views one shared way to fail, with an error naming the concrete view type, its
 * object and the missing field.
 */
#include "game/structure/BuildStickmanView.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeId.h"

namespace Game {

void BuildStickmanView::FailMissing(const std::string& field) {
    // Must come before the throw, as nothing after it runs.
    SetEnabled(false);
    throw Engine::InvalidOperationError(
        fmt::format("{} on '{}': {} is missing: set it in the target figure's object template",
                    Engine::TypeId::OfObject(*this).Name(), GetGameObject().Name(), field));
}

}  // namespace Game
