/*
 * Turns a class's type_info into readable text. FullName demangles the name and writes each '::'
 * as a point, falling back to the raw name if demangling fails; Name keeps the last part.
 */
#include "engine/core/TypeId.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine {

std::string TypeId::FullName() const {
    if (_info == nullptr)
        return {};
    int status = 0;
    // The demangler returns memory from malloc, hence std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(_info->name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : _info->name();
    std::string dotted;
    dotted.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

std::string TypeId::Name() const {
    std::string full = FullName();
    // Template arguments may hold points of their own; cut at the last point outside them.
    int depth = 0;
    // Scanning from the end, "Game.Box<Game.Item>" gives "Box<Game.Item>".
    for (std::size_t i = full.size(); i-- > 0;) {
        if (full[i] == '>')
            ++depth;
        if (full[i] == '<')
            --depth;
        if (full[i] == '.' && depth == 0)
            return full.substr(i + 1);
    }
    return full;
}

}  // namespace Engine
