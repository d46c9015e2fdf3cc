#pragma once
// ThrowFlight: how a loaded stickman would fly if it were thrown now, which is what the path
// preview draws. Its bodies fly together, so the flight is that of their centre of mass: from
// where it stands, at the speed the launch gives the whole stickman, slowed by the bodies' drag;
// it ends where the stickman's hit sphere first touches something.

#include <glm/glm.hpp>

namespace Game {

struct ThrowFlight {
    // World position of the centre of mass now, metres.
    glm::vec3 start{0.0f};
    // Metres per second right after the launch.
    glm::vec3 velocity{0.0f};
    // Linear drag per second (Rigidbody::Drag).
    float drag = 0.0f;
    // Metres: the hit sphere around the body.
    float radius = 0.0f;
};

}  // namespace Game
