/*
 * Turns each impact event into a short slow-down and, if the setting allows, a camera shake.
 * OnEnable and OnDisable bound the listening, the impact handler starts the stop, and Update
 * counts it down to EndHitStop.
 */
#include "game/camera/HitFeedback.h"

#include <algorithm>

#include "engine/core/GameEngine.h"
#include "engine/vcam/CameraBrain.h"
#include "game/core/events/EventHolder.h"
#include "game/core/storage/SettingsStorage.h"

namespace Game {

// An impulse of 100 gives 0.04 + 0.06 = 0.10; from about 234 up the result stays at 0.18.
float HitFeedback::ShakeAmplitude(float impulse) {
    return std::clamp(0.04f + 0.0006f * impulse, 0.04f, 0.18f);
}

void HitFeedback::OnEnable() {
    _subscriptions += Subscribe(this, &HitFeedback::OnStickmanImpact);
}

void HitFeedback::OnDisable() {
    _subscriptions.DisconnectAll();
    // A level torn down in mid-stop must not leave the next one slowed.
    EndHitStop();
}

void HitFeedback::Update() {
    if (!_isHitStopping)
        return;
    _hitStopLeft -= GetEngine().GetTime().UnscaledDeltaTime();
    if (_hitStopLeft <= 0.0f)
        EndHitStop();
}

void HitFeedback::OnStickmanImpact(const Events::PlayerEvents::OnStickmanImpact& record) {
    GetEngine().GetTime().SetEffectScale(kHitStopScale);
    _isHitStopping = true;
    // A hit during a stop refills the time and does not add to it.
    _hitStopLeft = kHitStopSeconds;
    if (!SettingsStorage(GetEngine().GetStore()).IsScreenShakeOn())
        return;
    if (auto* brain = GetComponent<Engine::CameraBrain>())
        brain->Shake(ShakeAmplitude(record.GetImpulse()), kShakeSeconds);
}

void HitFeedback::EndHitStop() {
    // Only a stop of this component's own is ended.
    if (!_isHitStopping)
        return;
    _isHitStopping = false;
    _hitStopLeft = 0.0f;
    GetEngine().GetTime().SetEffectScale(1.0f);
}

}  // namespace Game
