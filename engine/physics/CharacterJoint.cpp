/*
 * Keeps a joint's settings and enters or takes it out of the physics world as the component is
 * enabled and disabled. Each setter validates first, stores the value, then calls Changed; a
 * rejected value leaves the joint as it was. The world and entry pointers are null here until
 * PhysicsWorld, a friend, sets them.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/GameEngine.h"
#include "engine/physics/detail/Definitions.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

void CharacterJoint::OnEnable() {
    if (Physics* physics = GetEngine().GetModule<Physics>())
        detail::WorldOf(*physics).Add(*this);
}

void CharacterJoint::OnDisable() {
    if (_world != nullptr)
        _world->Remove(*this);
}

void CharacterJoint::Changed() {
    // A joint takes its settings when it joins the world: leave and join again.
    if (_entry != nullptr) {
        // Copied first because Remove may reset _world. Rejoining also takes the bodies' present
        // pose as the new rest pose, so a limit changed while the joint is bent is measured from
        // that bend.
        detail::PhysicsWorld* world = _world;
        world->Remove(*this);
        world->Add(*this);
    }
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = body;
    Changed();
}
void CharacterJoint::SetAnchor(const glm::vec3& anchor) {
    detail::RequireFinite("CharacterJoint::SetAnchor", anchor);
    _anchor = anchor;
    Changed();
}
void CharacterJoint::SetAxis(const glm::vec3& axis) {
    detail::RequireDirection("CharacterJoint::SetAxis", axis);
    _axis = axis;
    Changed();
}
void CharacterJoint::SetSwingAxis(const glm::vec3& swingAxis) {
    detail::RequireDirection("CharacterJoint::SetSwingAxis", swingAxis);
    _swingAxis = swingAxis;
    Changed();
}
void CharacterJoint::SetSwing1Limit(float degrees) {
    detail::RequireLimit("CharacterJoint::SetSwing1Limit", degrees);
    _swing1 = degrees;
    Changed();
}
void CharacterJoint::SetSwing2Limit(float degrees) {
    detail::RequireLimit("CharacterJoint::SetSwing2Limit", degrees);
    _swing2 = degrees;
    Changed();
}
void CharacterJoint::SetTwistLimit(float degrees) {
    detail::RequireLimit("CharacterJoint::SetTwistLimit", degrees);
    _twist = degrees;
    Changed();
}

}  // namespace Engine
