#include "engine/physics/Collider.h"

#include "engine/core/GameEngine.h"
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
    if (_entry != nullptr)
        _world->MarkDirty(*_entry);
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger)
        return;
    _isTrigger = isTrigger;
    MarkShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    MarkShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = size;
    MarkShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(Axis direction) {
    _direction = direction;
    MarkShapeChanged();
}

}  // namespace Engine
