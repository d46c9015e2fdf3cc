#pragma once
// Field readers shared by the configuration assets, so that every asset rejects the same
// mistakes with the same words:
//
//   RejectUnknownFields   a field the class does not have (a misspelling, a field of an older
//                         format) is an error, not silently ignored;
//   LoadReferencedAsset   a required field naming another asset of a given class; an unknown
//                         name fails and lists the assets of that class the content holds;
//   NonNegativeInt/Float  amounts, counts and durations, which are never below 0;
//   PositiveFloat         sizes and radii, above 0;
//   Range                 a [min, max] pair, min not above max;
//   Ease, ForceMode       an ease curve or a physics force mode, by name.
//
// Every failure is an Engine::ContentError naming the file, the field and what was expected.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Json.h"
#include "engine/core/ResourceStore.h"
#include "engine/core/TypeId.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Ease.h"

namespace Game::ConfigFields {

// Fails on the first member of the object `json` that is not one of `known` (or "class", at the
// document root).
void RejectUnknownFields(const Engine::JsonReader& json,
                         std::initializer_list<std::string_view> known);
void RejectUnknownFields(const Engine::JsonReader& json,
                         const std::vector<std::string_view>& known);

int NonNegativeInt(const Engine::JsonReader& json);
// A layer mask, written as the array of its layer numbers (0 to 31), such as [8, 9].
std::uint32_t LayerMask(const Engine::JsonReader& json);
float NonNegativeFloat(const Engine::JsonReader& json);
float PositiveFloat(const Engine::JsonReader& json);
glm::vec2 Range(const Engine::JsonReader& json);
Engine::Ease Ease(const Engine::JsonReader& json);
Engine::ForceMode ForceMode(const Engine::JsonReader& json);

// The message for a name that does not resolve to an asset of class `className`.
[[noreturn]] void FailUnknownAsset(const Engine::JsonReader& field, std::string_view className,
                                   const std::string& name, Engine::ResourceStore& store);

// The asset of class T named by the string `field`; the asset loads (and validates) now.
template <class T>
Engine::Ref<T> LoadReferencedAsset(const Engine::JsonReader& field, Engine::ResourceStore& store) {
    const std::string name = field.String();
    Engine::Ref<T> asset = store.Load<T>(name);
    if (!asset)
        FailUnknownAsset(field, Engine::TypeOf<T>().Name(), name, store);
    return asset;
}

// As above, for an optional reference: JSON null means "none" and gives an empty Ref.
template <class T>
Engine::Ref<T> LoadOptionalReferencedAsset(const Engine::JsonReader& field,
                                           Engine::ResourceStore& store) {
    if (field.IsNull())
        return {};
    return LoadReferencedAsset<T>(field, store);
}

}  // namespace Game::ConfigFields
