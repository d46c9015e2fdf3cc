#pragma once
// Rigidbody: puts its object (and the colliders on it and its children) under the physics
// simulation.
//
// Dynamic (the default): gravity, forces and contacts move it; after each physics step its
// transform is written from the simulation. A transform moved by code is a teleport: the body
// jumps there before the next step and keeps its velocity.
// Kinematic: it does not respond to forces or contacts; it follows its transform before each
// step (a jump, pushing nothing), or MovePosition / MoveRotation, which sweep it there during
// the next step so that it pushes dynamic bodies in its way; its transform reaches the target
// after that step.
//
// The body's origin is its transform's position and is its centre of mass; its inertia comes
// from its colliders. A body at rest for a while falls asleep (Bullet's rule: under 0.8 m/s and
// 1 rad/s for 2 s) and costs nothing until touched, pushed or woken. Settings made before the
// body is in the world (object inactive, component disabled) are kept and used when it joins.
//
// Collisions. A body with handlers on OnCollision() learns, in the contact phase of each physics
// step, of every solid collider that Bullet pushed it against in that step: one Collision per
// pair, with the total impulse the solver applied (a kinematic body hit by a dynamic one hears
// of the impulse that stopped the other). Bodies without handlers cost nothing here.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

namespace Engine {

class Collider;
class Physics;
namespace detail {
class PhysicsWorld;
struct BodyEntry;
}  // namespace detail

enum class ForceMode {
    Force,           // newtons, over the next step: dv = F / m * dt
    Impulse,         // newton-seconds, at once: dv = J / m
    VelocityChange,  // metres per second, at once, whatever the mass
    Acceleration,    // metres per second squared, over the next step, whatever the mass
};

// Axes on which the body may not turn; combine them with |.
enum class RigidbodyConstraints {
    None = 0,
    FreezeRotationX = 1,
    FreezeRotationY = 2,
    FreezeRotationZ = 4,
    FreezeRotation = 7,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}

class Rigidbody;

// One contact pair of a physics step, as its body's handlers see it. The pointers are valid
// within the call only; they are nullptr when that side left the world before delivery.
struct Collision {
    // The collider touched, and its rigidbody (nullptr for a static collider).
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    // World space: the contact points' centre, weighted by impulse, and the contact normal,
    // pointing from the other collider towards this body.
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    // Newton-seconds the solver applied between the two in the step; more than 0.
    float impulse = 0.0f;
};

class Rigidbody final : public Component {
public:
    // Kilograms; more than 0.
    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool isKinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    // Linear and angular drag per second: each step keeps 1 / (1 + drag * dt) of the speed.
    // Drags are finite and 0 or more, the mass finite and above 0: other values throw
    // InvalidOperationError where they are set.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);
    // Sweeps the body each step so that a fast one does not pass through thin colliders.
    bool ContinuousCollisionDetection() const { return _ccd; }
    void SetContinuousCollisionDetection(bool enabled);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    // Metres per second and radians per second, in world space.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& angularVelocity);

    // Ignored by kinematic bodies and bodies not in the world. Wakes the body.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // As AddForce, applied at a world point, so it also turns the body.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // World targets reached during the next physics step (see above). On a dynamic body they
    // are teleports at that step.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // See "Collisions" above. Handlers run through the same guard as the engine's hooks.
    CallbackList<const Collision&>& OnCollision();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    void Changed();
    // The body in the world, brought up to date and awake, when it is in the world and dynamic
    // (forces act on nothing else); nullptr otherwise.
    detail::BodyEntry* AwakeDynamicBody();
    // Applies a setting to the body in the world, if it is there (waking it when dynamic).
    template <class Apply>
    void SetOnBody(Apply&& apply);

    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _ccd = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    std::optional<glm::vec3> _movePosition;
    std::optional<glm::quat> _moveRotation;
    detail::PhysicsWorld* _world = nullptr;
    detail::BodyEntry* _entry = nullptr;
    CallbackList<const Collision&> _onCollision;
    // OnCollision was asked for: the world looks at this body's contacts from then on.
    bool _collisionsAsked = false;
};

}  // namespace Engine
