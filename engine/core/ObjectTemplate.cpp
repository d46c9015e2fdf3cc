/*
 * Stores templates by name and finds them again without copying them.
 */
#include "engine/core/ObjectTemplate.h"

namespace Engine {

void TemplateRegistry::Register(ObjectTemplate objectTemplate) {
    // Copied first, since the template holding it is moved into the map.
    std::string name = objectTemplate.name;
    _templates.insert_or_assign(std::move(name), std::move(objectTemplate));
}

const ObjectTemplate* TemplateRegistry::Find(std::string_view name) const {
    auto it = _templates.find(name);
    return it == _templates.end() ? nullptr : &it->second;
}

}  // namespace Engine
