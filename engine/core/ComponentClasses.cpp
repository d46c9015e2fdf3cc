/*
 * Hands out class numbers from one shared counter, and reads the class index and hook bits a
 * component carries in its private fields.
 */
#include "engine/core/ComponentClasses.h"

#include "engine/core/Component.h"

namespace Engine::detail {

std::uint32_t ComponentClasses::Next() {
    static std::uint32_t next = 0;
    return next++;
}

std::uint32_t ComponentClasses::IndexOfComponent(const Component& component) {
    return component._class;
}

std::uint8_t ComponentClasses::HooksOfComponent(const Component& component) {
    return component._hooks;
}

}  // namespace Engine::detail
