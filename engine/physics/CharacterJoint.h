#pragma once
// CharacterJoint: a ball-and-socket joint with swing and twist limits between the Rigidbody on
// its object and a connected Rigidbody, as between the parts of a ragdoll (a cone-twist
// constraint).
//
// The anchor is a point in this object's local space; the twist axis and swing axis are
// directions there too. The joint takes the pose the two bodies have when it joins the world
// (both in the world, this component enabled) as its rest pose; it leaves the world when either
// body does, and joins again when both are back. The two connected bodies do not collide with
// each other. Without a connected body the joint holds its body to a fixed point in the world.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

class Rigidbody;
namespace detail {
class PhysicsWorld;
struct JointEntry;
}  // namespace detail

// Axes are finite and not zero, limits from 0 to 180 degrees: other values throw
// InvalidOperationError where they are set.
class CharacterJoint final : public Component {
public:
    Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    const glm::vec3& Anchor() const { return _anchor; }
    void SetAnchor(const glm::vec3& anchor);
    // Twist turns about Axis; swing tilts Axis towards SwingAxis and towards their cross product.
    const glm::vec3& Axis() const { return _axis; }
    void SetAxis(const glm::vec3& axis);
    const glm::vec3& SwingAxis() const { return _swingAxis; }
    void SetSwingAxis(const glm::vec3& swingAxis);
    // Degrees, from 0 to 180: the swing cone's half-angles and the twist's half-range.
    float Swing1Limit() const { return _swing1; }
    void SetSwing1Limit(float degrees);
    float Swing2Limit() const { return _swing2; }
    void SetSwing2Limit(float degrees);
    float TwistLimit() const { return _twist; }
    void SetTwistLimit(float degrees);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    void Changed();

    Ref<Rigidbody> _connectedBody;
    glm::vec3 _anchor{0.0f};
    glm::vec3 _axis{1.0f, 0.0f, 0.0f};
    glm::vec3 _swingAxis{0.0f, 1.0f, 0.0f};
    float _swing1 = 40.0f;
    float _swing2 = 40.0f;
    float _twist = 20.0f;
    detail::PhysicsWorld* _world = nullptr;
    detail::JointEntry* _entry = nullptr;
};

}  // namespace Engine
