/*
 * Builds the error for an unset reference and, on request, switches the component off and throws
 * it. A finished message reads: PlateController on 'Plate': _views[2] is missing: set every plate
 * view in the scene.
 */
#include "game/core/framework/ViewBinding.h"

#include "engine/core/GameObject.h"

namespace Game {

Engine::InvalidOperationError MissingReferenceError(const Engine::Component& component,
                                                    std::string_view className,
                                                    std::string_view field,
                                                    std::string_view where) {
    return Engine::InvalidOperationError(fmt::format("{} on '{}': {} is missing: {}", className,
                                                     component.GetGameObject().Name(), field,
                                                     where));
}

void FailMissingReference(Engine::Component& component, std::string_view className,
                          std::string_view field, std::string_view where) {
    // Switching off comes first because the throw leaves the function.
    component.SetEnabled(false);
    throw MissingReferenceError(component, className, field, where);
}

}  // namespace Game
