#pragma once
// The checks a physics setting passes where it is made. A value Bullet cannot use (a negative
// drag, a NaN size, a zero joint axis) does not fail later and far away as a body that explodes
// or vanishes: the setter throws InvalidOperationError naming the call, what it takes and what
// it got.

#include <glm/glm.hpp>

#include <cmath>
#include <string>

#include "engine/core/Errors.h"

namespace Engine::detail {

[[noreturn]] inline void FailDefinition(const char* call, const char* takes,
                                        const std::string& got) {
    throw InvalidOperationError(std::string(call) + ": give " + takes + " (got " + got + ")");
}

inline std::string Show(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

inline bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A finite value of 0 or more (NaN fails every comparison, so it fails here too).
inline void RequireNotNegative(const char* call, float value, const char* takes) {
    if (!(value >= 0.0f && std::isfinite(value)))
        FailDefinition(call, takes, std::to_string(value));
}

inline void RequireFinite(const char* call, const glm::vec3& value) {
    if (!IsFinite(value))
        FailDefinition(call, "a finite vector", Show(value));
}

inline void RequireNotNegative(const char* call, const glm::vec3& value, const char* takes) {
    if (!(IsFinite(value) && value.x >= 0.0f && value.y >= 0.0f && value.z >= 0.0f))
        FailDefinition(call, takes, Show(value));
}

// A direction: finite and not of zero length.
inline void RequireDirection(const char* call, const glm::vec3& value) {
    if (!IsFinite(value) || glm::dot(value, value) <= 0.0f)
        FailDefinition(call, "a direction (finite, not zero)", Show(value));
}

// A joint limit in degrees, 0 to 180.
inline void RequireLimit(const char* call, float degrees) {
    if (!(degrees >= 0.0f && degrees <= 180.0f))
        FailDefinition(call, "a limit from 0 to 180 degrees", std::to_string(degrees));
}

}  // namespace Engine::detail
