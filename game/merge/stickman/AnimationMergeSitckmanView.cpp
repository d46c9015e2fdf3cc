/*
 * Plays the stickman's appearance as a two-step scale sequence and switches its animator off and
 * on with the model's events. The normal scale is read on enable and is where the sequence ends,
 * so it has to be known before OnInstantiated arrives. Sizes, durations and eases come from
 * MergeStickmanConfig at the start of each appearance.
 */
#include "game/merge/stickman/AnimationMergeSitckmanView.h"

#include "engine/core/Transform.h"
#include "game/core/config/Configuration.h"
#include "game/merge/MergeStickmanConfig.h"

namespace Game {

void AnimationMergeSitckmanView::OnInitedEnable() {
    if (!_mergeStickmanAnimator)
        FailMissing("_mergeStickmanAnimator");
    _defaultLocalScale = GetTransform().LocalScale();
    MergeStickmanModel& model = *Model();
    subscriptions += model.OnInstantiated.Add({this, &AnimationMergeSitckmanView::OnInstantiated});
    subscriptions += model.OnImmediatelyAnimationDisable.Add(
        {this, &AnimationMergeSitckmanView::OnImmediatelyAnimationDisable});
    subscriptions += model.OnFinalRelease.Add({this, &AnimationMergeSitckmanView::OnFinalRelease});
}

void AnimationMergeSitckmanView::OnInstantiated() {
    const MergeStickmanConfig& config = Configuration::Get<MergeStickmanConfig>();
    Engine::Transform& transform = GetTransform();
    // The first step grows from the current scale, so the object has to be at zero before the
    // sequence starts.
    transform.SetLocalScale(glm::vec3(0.0f));
    // A sequence still running would write the same scale as the new one.
    if (_seq.IsActive())
        _seq.Kill();
    _seq = Engine::Tweens::CreateSequence();
    _seq.Append(
            Engine::DOScale(transform, config.GetTargetScaleIn(), config.GetTargetScaleInDuration())
                .SetEase(config.GetTargetScaleInEase()))
        .Append(Engine::DOScale(transform, _defaultLocalScale, config.GetTargetScaleOutDuration())
                    .SetEase(config.GetTargetScaleOutEase()));
}

void AnimationMergeSitckmanView::OnImmediatelyAnimationDisable() {
    if (_mergeStickmanAnimator)
        _mergeStickmanAnimator->SetEnabled(false);
}

void AnimationMergeSitckmanView::OnFinalRelease() {
    if (!_mergeStickmanAnimator)
        return;
    // Switches the animator back on after the pick-up turned it off, then rebinds it so that it
    // starts from its defaults.
    _mergeStickmanAnimator->SetEnabled(true);
    _mergeStickmanAnimator->Rebind();
}

}  // namespace Game
