#pragma once
// Tweens: the engine module that owns and advances every running tween (see Tween.h, the front
// page of this library), and the factories that start them.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameEngine.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Transform;

class Tweens final : public EngineModule {
public:
    Tweens() = default;
    ~Tweens() override;

    // The module of the current engine; throws InvalidOperationError when there is no engine or
    // the module was never added.
    static Tweens& Current();

    // Tweens of any value through a getter and a setter, advanced each frame. The getter is
    // called once, when the tween begins; the setter on every update.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    static Tween To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                    const glm::vec3& end, float duration);
    // The same, advanced in the physics step: for kinematic rigid-body moves, where the setter
    // is the body's MovePosition and the target the body.
    static Tween ToInPhysicsStep(std::function<float()> getter, std::function<void(float)> setter,
                                 float end, float duration);
    static Tween ToInPhysicsStep(std::function<glm::vec3()> getter,
                                 std::function<void(const glm::vec3&)> setter, const glm::vec3& end,
                                 float duration);
    // An empty running sequence; fill it before the next update.
    static Sequence CreateSequence();

    // Kills every root tween and sequence bound to `target` (tweens inside a sequence go with
    // their sequence); returns how many.
    static int Kill(const Trackable& target, bool complete = false);
    static bool IsTweening(const Trackable& target);

    // Root tweens and sequences not yet over.
    std::size_t ActiveCount() const;

    void FixedStepTweens(float dt) override;
    void FrameTweens(float dt) override;

private:
    Tween Start(std::shared_ptr<detail::TweenCore> core);
    void Update(UpdateMode mode, float dt);

    // Root tweens in the order they were made. Entries that are over, or that moved into a
    // sequence, are removed after each update; the list is never changed while it is walked.
    std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
};

// Shortcuts for a transform, bound to it: world position, local position, local scale.
Tween DOMove(Transform& transform, const glm::vec3& end, float duration);
Tween DOLocalMove(Transform& transform, const glm::vec3& end, float duration);
Tween DOScale(Transform& transform, const glm::vec3& end, float duration);
Tween DOScale(Transform& transform, float end, float duration);

}  // namespace Engine
