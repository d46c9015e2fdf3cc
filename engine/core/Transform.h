#pragma once
// Transform: position, rotation and scale of a game object, relative to its parent.
//
// World axes are left-handed: +X right, +Y up, +Z forward. Rotations are unit quaternions;
// Euler angles are in degrees, applied in Z, X, Y order (roll, then pitch, then yaw), and are
// read back in [0, 360). The world pose is derived from the parent chain on request and kept
// until this transform or one above it changes: reading it again costs nothing.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

// Euler angles (degrees, Z then X then Y) to a rotation and back.
glm::quat QuaternionFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuaternion(const glm::quat& rotation);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);

class Transform final : public Component {
public:
    // Local pose, relative to the parent (the world for a root).
    const glm::vec3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& position) {
        _localPosition = position;
        Moved();
    }
    const glm::quat& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& scale) {
        _localScale = scale;
        Moved();
    }
    glm::vec3 LocalEulerAngles() const { return EulerFromQuaternion(_localRotation); }
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 EulerAngles() const { return EulerFromQuaternion(Rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuaternionFromEuler(degrees)); }
    // The world scale, approximate under rotated non-uniform parents.
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& LocalToWorldMatrix() const;
    const glm::mat4& WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    // Hierarchy.
    Transform* Parent() const { return _parent; }
    // Reparents this transform. With `worldPositionStays` the world pose is kept and the local
    // pose recomputed; without it the local pose is kept. A parent inside this transform's own
    // subtree is refused with InvalidOperationError.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return _children.size(); }
    Transform& GetChild(std::size_t index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    // The first direct child with this name, or nullptr.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

private:
    friend class GameEngine;
    friend class GameObject;

    void DetachFromParent();
    void AttachTo(Transform& parent);
    // The local pose or the parent changed: this world pose and every one below it is stale.
    void Moved();
    void UpdateWorld() const;

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    // The world pose, valid while `_worldStale` is false. Invariant: a transform whose world
    // pose is valid has a valid one in every transform above it, so marking stops at the first
    // stale transform on the way down.
    mutable glm::mat4 _world{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::mat4 _worldInverse{1.0f};
    mutable bool _worldStale = true;
    mutable bool _inverseStale = true;
};

}  // namespace Engine
