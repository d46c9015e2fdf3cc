/*
 * Holds a body's settings and passes them to its Bullet body while it is in a physics world.
 * _entry is null outside the world; then setters only store their value, and forces, Sleep and
 * WakeUp do nothing. In the world, plain settings go through Changed, which marks the entry dirty,
 * while mass, velocities and forces go to the body at once, after a Flush that brings it up to
 * date. OnEnable asks the world to add the body and OnDisable to remove it.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/GameEngine.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/Definitions.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

using detail::ToBt;
using detail::ToGlm;

// Without a Physics module the body joins no world and its settings are just kept.
void Rigidbody::OnEnable() {
    if (Physics* physics = GetEngine().GetModule<Physics>())
        detail::WorldOf(*physics).Add(*this);
}

void Rigidbody::OnDisable() {
    if (_world != nullptr)
        _world->Remove(*this);
}

void Rigidbody::Changed() {
    if (_entry != nullptr)
        _world->MarkDirty(*_entry);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated test so that NaN fails too, since NaN > 0 is false. A refused mass
    // leaves _mass unchanged.
    if (!(mass > 0.0f && std::isfinite(mass)))
        throw InvalidOperationError("Rigidbody::SetMass: give a mass above 0 kg (got " +
                                    std::to_string(mass) + ")");
    _mass = mass;
    if (_entry != nullptr) {
        _world->Flush();
        _world->ApplyMass(*_entry);
    }
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (_isKinematic == isKinematic)
        return;
    _isKinematic = isKinematic;
    Changed();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    detail::RequireNotNegative("Rigidbody::SetDrag", drag, "a drag of 0 or more per second");
    _drag = drag;
    Changed();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    detail::RequireNotNegative("Rigidbody::SetAngularDrag", angularDrag,
                               "an angular drag of 0 or more per second");
    _angularDrag = angularDrag;
    Changed();
}

void Rigidbody::SetContinuousCollisionDetection(bool enabled) {
    _ccd = enabled;
    Changed();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    Changed();
}

template <class Apply>
void Rigidbody::SetOnBody(Apply&& apply) {
    if (_entry == nullptr)
        return;
    // Pending changes go in first, so that apply works on an up-to-date body. A kinematic body is
    // not woken afterwards.
    _world->Flush();
    apply(*_entry->body);
    if (!_isKinematic)
        _entry->body->activate(true);
}

// In the world Bullet's value counts, since a step can change it; _velocity answers only outside
// the world.
glm::vec3 Rigidbody::Velocity() const {
    return _entry != nullptr ? ToGlm(_entry->body->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    _velocity = velocity;
    SetOnBody([&](btRigidBody& body) { body.setLinearVelocity(ToBt(velocity)); });
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return _entry != nullptr ? ToGlm(_entry->body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    _angularVelocity = angularVelocity;
    SetOnBody([&](btRigidBody& body) { body.setAngularVelocity(ToBt(angularVelocity)); });
}

detail::BodyEntry* Rigidbody::AwakeDynamicBody() {
    if (_entry == nullptr || _isKinematic)
        return nullptr;
    // A switch to dynamic or a new mass made this frame must be in place before the push.
    _world->Flush();
    // Bullet does not move a sleeping body, so a push has to wake it first.
    _entry->body->activate(true);
    return _entry;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    detail::BodyEntry* awake = AwakeDynamicBody();
    if (awake == nullptr)
        return;
    btRigidBody& body = *awake->body;
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels Bullet's division by it: 3 m/s² on a 2 kg body
            // becomes 6 N, which gives 3 m/s² again.
            body.applyCentralForce(ToBt(force * _mass));
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + ToBt(force));
            break;
    }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                                   ForceMode mode) {
    detail::BodyEntry* awake = AwakeDynamicBody();
    if (awake == nullptr)
        return;
    btRigidBody& body = *awake->body;
    // Bullet wants the point as a world-space offset from the centre of mass: for a body at (1, 0,
    // 0) and a point at (1, 2, 0) the arm is (0, 2, 0). A zero arm gives no turn.
    const btVector3 arm = ToBt(position) - body.getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force:
            body.applyForce(ToBt(force), arm);
            break;
        case ForceMode::Acceleration:
            body.applyForce(ToBt(force * _mass), arm);
            break;
        case ForceMode::Impulse:
            body.applyImpulse(ToBt(force), arm);
            break;
        case ForceMode::VelocityChange:
            // An impulse of mass times velocity changes the centre's velocity by just that amount,
            // and the arm adds the spin that setLinearVelocity alone would miss.
            body.applyImpulse(ToBt(force * _mass), arm);
            break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    detail::BodyEntry* awake = AwakeDynamicBody();
    if (awake == nullptr)
        return;
    btRigidBody& body = *awake->body;
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(ToBt(torque));
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(ToBt(torque));
            break;
        // This case and VelocityChange multiply by the angular factor themselves, because
        // setAngularVelocity does not; a factor of 0 on an axis leaves the spin there alone. With
        // a step of 0.02 s, a value of 5 adds 0.1 rad/s.
        case ForceMode::Acceleration:
            // Whatever the inertia; over one step it comes to the same as a torque.
            body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) *
                                                                    _world->FixedDeltaTime() *
                                                                    body.getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() +
                                    ToBt(torque) * body.getAngularFactor());
            break;
    }
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    // Only stores the target, without marking the entry dirty; a second call before the world
    // takes it replaces the first.
    _movePosition = position;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    _moveRotation = rotation;
}

CallbackList<const Collision&>& Rigidbody::OnCollision() {
    // Asking for the list is enough to start listening, even if no handler is added. The flag
    // records the request when the body is outside the world.
    _collisionsAsked = true;
    if (_entry != nullptr)
        _world->Listen(*_entry);
    return _onCollision;
}

bool Rigidbody::IsSleeping() const {
    // A body that Bullet marks as wanting to sleep still counts as awake.
    return _entry != nullptr && _entry->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (_entry == nullptr || _isKinematic)
        return;
    _world->Flush();
    btRigidBody& body = *_entry->body;
    // Velocities are cleared so that the body does not resume its old motion when it wakes. The
    // state is forced because setActivationState has no effect on a body whose deactivation is
    // disabled.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (_entry == nullptr || _isKinematic)
        return;
    // Forcing the state gets past those that setActivationState will not leave; activate then also
    // resets the idle timer, so the body does not fall asleep again at once.
    _entry->body->forceActivationState(ACTIVE_TAG);
    _entry->body->activate(true);
}

}  // namespace Engine
