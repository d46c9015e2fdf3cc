#pragma once
// Conversions between the engine's maths (glm) and Bullet's, and the layer bits, for the
// physics module's own sources.

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsLayers.h"

namespace Engine::detail {

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform Pose(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(glm::normalize(rotation)), ToBt(position));
}
// The collision filter group of a layer, and a layer's bit in a LayerMask.
inline int Group(int layer) {
    return static_cast<int>(1u << layer);
}
inline LayerMask Bit(int layer) {
    return 1u << layer;
}

}  // namespace Engine::detail
