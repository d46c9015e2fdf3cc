/*
 * Keeps the collider's settings and connects it to the physics world on enable and disable. The
 * setters check the value before storing it, so a throw changes nothing, then report through
 * MarkShapeChanged. The rebuild itself is left to the world, so several changes in a row only mark
 * the entry.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameEngine.h"
#include "engine/physics/detail/Definitions.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

void Collider::OnEnable() {
    if (Physics* physics = GetEngine().GetModule<Physics>())
        detail::WorldOf(*physics).Add(*this);
}

void Collider::OnDisable() {
    if (_world != nullptr)
        _world->Remove(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (_entry == nullptr)
        return nullptr;
    return detail::PhysicsWorld::FindAttachedRigidbody(*this);
}

void Collider::MarkShapeChanged() {
    // Outside the world there is nothing to mark: the new value is just stored, ready for when the
    // collider joins.
    if (_entry != nullptr)
        _world->MarkDirty(*_entry);
}

void Collider::SetIsTrigger(bool isTrigger) {
    // Setting the same value again, as code that runs every frame may do, does not cause a
    // rebuild.
    if (_isTrigger == isTrigger)
        return;
    _isTrigger = isTrigger;
    MarkShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    detail::RequireFinite("Collider::SetCenter", center);
    _center = center;
    MarkShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    detail::RequireNotNegative("BoxCollider::SetSize", size, "a size of 0 or more on every axis");
    _size = size;
    MarkShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    detail::RequireNotNegative("SphereCollider::SetRadius", radius, "a radius of 0 or more");
    _radius = radius;
    MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    detail::RequireNotNegative("CapsuleCollider::SetRadius", radius, "a radius of 0 or more");
    _radius = radius;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    detail::RequireNotNegative("CapsuleCollider::SetHeight", height, "a height of 0 or more");
    _height = height;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(Axis direction) {
    _direction = direction;
    MarkShapeChanged();
}

}  // namespace Engine
