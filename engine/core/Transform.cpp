/*
 * Keeps a transform's world pose as a cache that is rebuilt on demand from the local position,
 * rotation and scale. Setters store local values and call Moved, which marks this transform and
 * those below it stale; the next read of a matrix or of the world rotation goes through
 * UpdateWorld, which pulls in the parent's pose first. World setters convert their argument into
 * the parent's space before storing it. Reparenting changes the links, then restores the pose if
 * asked, and tells the engine last.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/GameEngine.h"

namespace Engine {

namespace {
constexpr float kDegreesToRadians = 0.017453292519943295f;
constexpr float kRadiansToDegrees = 57.29577951308232f;
}  // namespace

float WrapDegrees(float degrees) {
    // fmod keeps the sign of its argument: 725 gives 5, while -90 stays -90 and becomes 270 below.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    // fmod of a value just below a multiple of 360 can round up to 360 after the addition.
    if (wrapped >= 360.0f || wrapped == -0.0f)
        wrapped = 0.0f;
    return wrapped;
}

glm::quat QuaternionFromEuler(const glm::vec3& degrees) {
    const glm::quat x = glm::angleAxis(degrees.x * kDegreesToRadians, glm::vec3(1, 0, 0));
    const glm::quat y = glm::angleAxis(degrees.y * kDegreesToRadians, glm::vec3(0, 1, 0));
    const glm::quat z = glm::angleAxis(degrees.z * kDegreesToRadians, glm::vec3(0, 0, 1));
    // Z is applied first, then X, then Y.
    return glm::normalize(y * x * z);
}

glm::vec3 EulerFromQuaternion(const glm::quat& rotation) {
    // With M = Ry(b) Rx(a) Rz(g): M[1][2] = -sin a, M[0][2] = sin b cos a, M[2][2] = cos b cos a,
    // M[1][0] = cos a sin g, M[1][1] = cos a cos g (row, column). glm stores columns first.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto at = [&](int row, int column) { return m[column][row]; };
    // Rounding can push the element slightly past 1, where asin would return NaN.
    const float sinPitch = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    // Within about 0.06 degrees of a pitch of 90 or -90, cos a is almost 0, so both arguments of
    // these atan2 calls shrink to rounding noise.
    if (std::abs(sinPitch) < 0.9999995f) {
        yaw = std::atan2(at(0, 2), at(2, 2));
        roll = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: only yaw - roll (or yaw + roll) is defined; give it all to yaw.
        yaw = std::atan2(-at(2, 0), at(0, 0));
    }
    // asin yields -90 to 90, so a pitch of -30 reads back as 330. Angles beyond that range come
    // back as other angles for the same rotation: (120, 0, 0) reads as (60, 180, 180).
    return {WrapDegrees(pitch * kRadiansToDegrees), WrapDegrees(yaw * kRadiansToDegrees),
            WrapDegrees(roll * kRadiansToDegrees)};
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    _localRotation = glm::normalize(rotation);
    Moved();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    _localRotation = QuaternionFromEuler(degrees);
    Moved();
}

// Because marking stops at a stale transform, many moves between two reads walk the subtree only
// once. A stale world implies a stale inverse: both are marked together, and the inverse is
// cleared only after the world matrix is rebuilt.
void Transform::Moved() {
    if (_worldStale)
        return;
    _worldStale = true;
    _inverseStale = true;
    for (Transform* child : _children)
        child->Moved();
}

void Transform::UpdateWorld() const {
    // The same products, in the same order, as composing the chain from the root each time.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) *
                            glm::mat4_cast(_localRotation) *
                            glm::scale(glm::mat4(1.0f), _localScale);
    // Asking the parent for its matrix rebuilds any stale ancestor first, so a transform becomes
    // valid only after those above it, which is what lets Moved stop early.
    if (_parent != nullptr) {
        _world = _parent->LocalToWorldMatrix() * local;
        // Composed from quaternions and not extracted from _world, whose columns also carry the
        // scale.
        _worldRotation = glm::normalize(_parent->Rotation() * _localRotation);
    } else {
        _world = local;
        _worldRotation = _localRotation;
    }
    _worldStale = false;
}

// The reference is to the cached matrix itself, so its contents change when a later read rebuilds
// it.
const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (_worldStale)
        UpdateWorld();
    return _world;
}

const glm::mat4& Transform::WorldToLocalMatrix() const {
    if (_worldStale || _inverseStale) {
        // LocalToWorldMatrix also clears _worldStale, so after this both caches are current. The
        // inverse has its own flag because many reads need only the forward matrix.
        _worldInverse = glm::inverse(LocalToWorldMatrix());
        _inverseStale = false;
    }
    return _worldInverse;
}

glm::vec3 Transform::Position() const {
    // Only the parent's matrix is needed: an unrotated parent at x = 10 with scale 2 puts a local
    // x of 3 at 16.
    return _parent != nullptr ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const glm::vec3& position) {
    _localPosition = _parent != nullptr ? _parent->InverseTransformPoint(position) : position;
    Moved();
}

glm::quat Transform::Rotation() const {
    if (_worldStale)
        UpdateWorld();
    return _worldRotation;
}

void Transform::SetRotation(const glm::quat& rotation) {
    const glm::quat world = glm::normalize(rotation);
    // Solves parent * local = world for the local rotation, hence the inverse on the left.
    _localRotation =
        _parent != nullptr ? glm::normalize(glm::inverse(_parent->Rotation()) * world) : world;
    Moved();
}

// The order of the two calls does not affect the result, since a transform's own rotation has no
// part in where its position lies in the parent's space.
void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

// Multiplies axis by axis up the chain and ignores rotation: under a parent scaled (2, 1, 1), a
// child turned 90 degrees about Z still reports (2, 1, 1).
glm::vec3 Transform::LossyScale() const {
    return _parent != nullptr ? _parent->LossyScale() * _localScale : _localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    // Uses the rotation alone, so the vector keeps its length and neither scale nor position
    // affects it.
    return glm::inverse(Rotation()) * world;
}

Transform& Transform::GetChild(std::size_t index) const {
    if (index >= _children.size())
        throw InvalidOperationError("GetChild: index past the last child; check ChildCount()");
    return *_children[index];
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : _children)
        if (child->Name() == name)
            return child;
    return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself. SetParent relies on that
// to refuse a transform as its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->_parent)
        if (t == &ancestor)
            return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent != nullptr)
        t = t->_parent;
    return *t;
}

void Transform::DetachFromParent() {
    if (_parent == nullptr)
        return;
    auto& siblings = _parent->_children;
    // Erasing this way keeps the remaining siblings in order, so their indices only close up.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
    Moved();
}

// The transform must be detached first, or its old parent would keep it in its list too.
void Transform::AttachTo(Transform& parent) {
    _parent = &parent;
    parent._children.push_back(this);
    Moved();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent)
        return;
    if (parent != nullptr && parent->IsChildOf(*this))
        throw InvalidOperationError(
            "SetParent: the new parent is this transform or one of its children");
    // Read before the links change; afterwards these calls would answer through the new parent.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();

    DetachFromParent();
    if (parent != nullptr)
        AttachTo(*parent);
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // A world scale of 6 under a parent scale of 2 becomes a local 3. An axis the parent
        // flattens to 0 gets 0 instead of a division by zero.
        const glm::vec3 parentScale = _parent != nullptr ? _parent->LossyScale() : glm::vec3(1.0f);
        _localScale = glm::vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : 0.0f,
                                parentScale.y != 0.0f ? worldScale.y / parentScale.y : 0.0f,
                                parentScale.z != 0.0f ? worldScale.z / parentScale.z : 0.0f);
        Moved();
    }
    GameObject& object = GetGameObject();
    // Becoming a root keeps the current scene; only a parent in another scene moves the object.
    if (parent != nullptr && &parent->GetGameObject().GetScene() != &object.GetScene())
        GetEngine().MoveToScene(object, parent->GetGameObject().GetScene());
    GetEngine().OnActiveChanged(object);
}

}  // namespace Engine
