#pragma once
// PhysicsSettings: the configuration asset of the physics module (content/config), read by
// Physics when the module is added. Without one, every layer collides and gravity is
// (0, -9.81, 0).
//
//     { "class": "PhysicsSettings",
//       "gravity": [0, -9.81, 0],
//       "layers": ["Default", "", ..., "Plate", ...],     layer names by index, at most 32
//       "ignoredCollisions": [["Plate", "Ground"], [12, 12]],  pairs that do NOT collide,
//                                                               by layer name or number
//       "solverIterations": 10,       passes of the contact and joint solver a step (1-100)
//       "broadphaseMargin": 0.05 }    metres a body's bounds are widened in the broadphase
//                                     (0-1), so that a slow body is not re-filed every step
//
// The two last are the world's cost against its stiffness: fewer solver passes make stacks and
// joints a little softer; a margin far larger than the bodies (small figures) makes pairs of
// bodies that are nowhere near touching, each one checked every step.
//
// Every field is optional; an unknown field, a bad value or a name that is not a layer is a
// ContentError naming the file and the field.

#include <glm/glm.hpp>

#include "engine/core/ResourceStore.h"
#include "engine/physics/PhysicsLayers.h"

namespace Engine {

class PhysicsSettings : public Asset {
public:
    PhysicsSettings() = default;
    PhysicsSettings(PhysicsLayers layers, glm::vec3 gravity)
        : _layers(std::move(layers)), _gravity(gravity) {}

    void Load(const JsonReader& json, ResourceStore& store) override;

    const PhysicsLayers& Layers() const { return _layers; }
    // Metres per second squared.
    const glm::vec3& Gravity() const { return _gravity; }
    int SolverIterations() const { return _solverIterations; }
    // Metres.
    float BroadphaseMargin() const { return _broadphaseMargin; }

private:
    PhysicsLayers _layers;
    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
    int _solverIterations = 10;
    float _broadphaseMargin = 0.05f;
};

}  // namespace Engine
