#pragma once
// VirtualCamera: one shot the main camera can take, with a priority. A CameraBrain on the main
// camera shows the live virtual camera of the highest priority and blends between them. This
// page and CameraBrain.h are the module's manual.
//
// Making one. Add it to an object of its own (not a child of the main camera, which the brain
// moves) and place the object; that pose is the shot:
//     auto& shot = engine.CreateGameObject("AimVC").AddComponent<Engine::VirtualCamera>();
//     shot.GetTransform().SetPositionAndRotation({0, 3, -6},
//                                                Engine::QuaternionFromEuler({12, 0, 0}));
//     shot.SetPriority(10);
//
// Live. A virtual camera takes part while it is enabled on an object active in hierarchy.
//
// Priority. The highest wins. Among equal priorities the one whose priority was set last wins;
// becoming live counts as such a setting, so a shot switched on later goes in front of its
// equals. Setting the same value again also counts: it is how a shot is brought to the front.
//
// Follow and look-at. With a follow target the camera's own position moves towards the target's
// world position plus FollowOffset (world axes: the offset does not turn with the target, so a
// tumbling ragdoll does not spin the view). With a look-at target its own rotation turns to face
// the target's world position, +Y up. Each moves from where the camera stands now, damped:
// after `damping` seconds of scaled game time about 63 % of the gap is closed (exponential, a
// time constant); 0 snaps. Without targets the object's own pose is the shot, and clearing a
// target leaves the camera where it was.
//
// Keeping a box in view. A shot may name a box (a centre and a size in the space of a transform,
// so it moves, turns and scales with it) that must stay on the screen whatever the screen's
// shape: FieldOfViewFor(aspect) is FieldOfView() or, when that would leave a corner of the box
// outside the screen less `padding` (a fraction of the screen kept clear at each edge), the
// narrowest wider view that holds every corner. The view never narrows below FieldOfView(), so
// the shot looks as authored wherever the box fits; a tall narrow window widens it instead of
// cutting the box at the sides. The brain shows FieldOfViewFor the main camera's aspect. A box
// corner behind the camera cannot be brought into view and is left out. Targets are held by Ref: a
// destroyed target reads as none. The brain moves the live cameras once per frame (see
// CameraBrain.h); with no brain in the scene nothing follows.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

class Transform;

class VirtualCamera final : public Component {
public:
    int Priority() const { return _priority; }
    void SetPriority(int priority);

    // Nullptr clears.
    Transform* Follow() const { return _follow.Get(); }
    void SetFollow(Transform* target) { _follow = target; }
    Transform* LookAt() const { return _lookAt.Get(); }
    void SetLookAt(Transform* target) { _lookAt = target; }

    // World-space offset from the follow target. Default (0, 2, -5): above and behind on +Z.
    const glm::vec3& FollowOffset() const { return _followOffset; }
    void SetFollowOffset(const glm::vec3& offset) { _followOffset = offset; }
    // Time constants in seconds, 0 or more (a negative value is a programmer error). Defaults
    // 0.3 and 0.15.
    float FollowDamping() const { return _followDamping; }
    void SetFollowDamping(float seconds);
    float LookAtDamping() const { return _lookAtDamping; }
    void SetLookAtDamping(float seconds);

    // Vertical field of view in degrees the main camera takes for this shot, between 0 and 180
    // exclusive. Default 60.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);

    // The box to keep in view (see above); `box` is held by Ref, so a destroyed one keeps nothing.
    // `padding` is 0 to under 0.5.
    void SetKeepInView(Transform* box, const glm::vec3& localCenter, const glm::vec3& localSize,
                       float padding);
    void ClearKeepInView() { _keepInView.Reset(); }
    Transform* KeepInView() const { return _keepInView.Get(); }
    // The vertical field of view, in degrees, for a screen `aspect` (width over height) wide,
    // from the camera's pose now.
    float FieldOfViewFor(float aspect) const;

    // Moves the camera towards its targets by `deltaTime` seconds of damping. The brain calls it
    // once per frame; further calls within the same frame do nothing, so two brains do not
    // move a shot twice.
    void UpdatePose(float deltaTime);

    // Orders equal priorities: larger means set later.
    std::uint64_t PrioritySequence() const { return _prioritySequence; }

    void OnEnable() override;

private:
    void Touch();

    int _priority = 0;
    Ref<Transform> _follow;
    Ref<Transform> _lookAt;
    glm::vec3 _followOffset{0.0f, 2.0f, -5.0f};
    float _followDamping = 0.3f;
    float _lookAtDamping = 0.15f;
    float _fieldOfView = 60.0f;
    Ref<Transform> _keepInView;
    glm::vec3 _keepCenter{0.0f};
    glm::vec3 _keepSize{0.0f};
    float _keepPadding = 0.0f;
    std::uint64_t _prioritySequence = 0;
    std::int64_t _updatedFrame = -1;
};

}  // namespace Engine
