#pragma once
// AnimationMergeSitckmanView: the stickman's animator and its appearance animation (its own
// object grows from nothing past its normal scale and settles back). The animator stops at
// once on pick-up and is reset to its default pose on the final release.

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tween.h"
#include "game/merge/stickman/MergeStickmanView.h"

namespace Game {

class AnimationMergeSitckmanView : public MergeStickmanView {
public:
    void SetMergeStickmanAnimator(Engine::Animator* animator) { _mergeStickmanAnimator = animator; }
    // The appearance animation while it runs; an inactive handle otherwise.
    const Engine::Sequence& AppearanceSequence() const { return _seq; }
    const glm::vec3& DefaultLocalScale() const { return _defaultLocalScale; }

protected:
    void OnInitedEnable() override;

private:
    void OnInstantiated();
    void OnImmediatelyAnimationDisable();
    void OnFinalRelease();

    Engine::Ref<Engine::Animator> _mergeStickmanAnimator;
    Engine::Sequence _seq;
    glm::vec3 _defaultLocalScale{1.0f};
};

}  // namespace Game
