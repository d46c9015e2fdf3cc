#pragma once
// Field readers shared by the throwing configuration assets (vectors, eases, force modes), each
// failing with a ContentError that names the file and the field.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Json.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Ease.h"

namespace Game::ThrowingFields {

inline glm::vec2 Vec2(const Engine::JsonReader& json) {
    if (!json.IsArray() || json.Size() != 2)
        json.Fail("an array of 2 numbers");
    return {json.At(0).Float(), json.At(1).Float()};
}

// A (min, max) pair with min not above max.
inline glm::vec2 Range(const Engine::JsonReader& json) {
    const glm::vec2 range = Vec2(json);
    if (range.x > range.y)
        json.Fail("[min, max] with min not above max");
    return range;
}

inline glm::vec3 Vec3(const Engine::JsonReader& json) {
    if (!json.IsArray() || json.Size() != 3)
        json.Fail("an array of 3 numbers");
    return {json.At(0).Float(), json.At(1).Float(), json.At(2).Float()};
}

inline float Positive(const Engine::JsonReader& json) {
    const float value = json.Float();
    if (!(value > 0.0f))
        json.Fail("a number above 0");
    return value;
}

inline Engine::Ease Ease(const Engine::JsonReader& json) {
    const std::string name = json.String();
    if (std::optional<Engine::Ease> ease = Engine::EaseFromName(name))
        return *ease;
    json.Fail("an ease curve name such as \"Linear\", \"OutQuad\" or \"InOutBack\"");
}

inline Engine::ForceMode ForceMode(const Engine::JsonReader& json) {
    switch (json.Choice({"Force", "Impulse", "VelocityChange", "Acceleration"})) {
        case 0:
            return Engine::ForceMode::Force;
        case 1:
            return Engine::ForceMode::Impulse;
        case 2:
            return Engine::ForceMode::VelocityChange;
        default:
            return Engine::ForceMode::Acceleration;
    }
}

}  // namespace Game::ThrowingFields
