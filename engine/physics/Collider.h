#pragma once
// Colliders: the shapes that touch, trigger and are found by queries.
//
// A collider belongs to the nearest live Rigidbody on its object or a parent (its attached
// rigidbody) and moves with it; several colliders under one rigidbody form one compound body.
// A collider with no rigidbody above it is static: it stays where its transform is, and a
// transform moved by code carries it along (moving static colliders every step is wasteful:
// give moving things a kinematic Rigidbody).
//
// A trigger never pushes: it reports OnTriggerEnter to both objects the first fixed step it
// overlaps another collider (see Physics.h). A disabled collider, or one on an inactive object,
// is out of the world: it neither touches nor is found.
//
// Sizes are in metres in the collider's local space; they take the object's scale at the
// moment the collider joins the world or is changed. `Center` is the shape's offset in local
// space. The shape follows changes made to its settings at the next physics step.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

class Physics;
class Rigidbody;
namespace detail {
class PhysicsWorld;
struct ColliderEntry;
}  // namespace detail

// Sizes, radii and heights are finite and 0 or more, the centre finite: other values throw
// InvalidOperationError where they are set.
class Collider : public Component {
public:
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);

    // The rigidbody this collider moves with, or nullptr for a static collider (or one that is
    // not in the world).
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape changed: it is rebuilt before the next step or query.
    void MarkShapeChanged();

private:
    friend class detail::PhysicsWorld;

    bool _isTrigger = false;
    glm::vec3 _center{0.0f};
    detail::PhysicsWorld* _world = nullptr;
    detail::ColliderEntry* _entry = nullptr;
};

class BoxCollider final : public Collider {
public:
    // Full edge lengths, metres.
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);

private:
    glm::vec3 _size{1.0f};
};

class SphereCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    // May change while the game runs (a thrown stickman's collider is sized from its data).
    void SetRadius(float radius);

private:
    float _radius = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // End to end, caps included; never less than twice the radius.
    float Height() const { return _height; }
    void SetHeight(float height);
    Axis Direction() const { return _direction; }
    void SetDirection(Axis direction);

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    Axis _direction = Axis::Y;
};

}  // namespace Engine
