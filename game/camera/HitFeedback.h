#pragma once
// HitFeedback: what a thrown stickman's hit feels like, on the main camera. At each hit
// (PlayerEvents::OnStickmanImpact) the game slows almost to a stop for a moment of real time (a
// hit-stop, through the time's effect scale, so a pause is never undone by it), and the camera
// shakes by the momentum the stickman brought, unless the player turned screen shake off (the
// ScreenShake setting, read at each hit). Put it on the object of the CameraBrain it shakes.

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "game/core/events/PlayerEvents.h"

namespace Game {

class HitFeedback : public Engine::Component {
public:
    // Seconds of real time the hit-stop lasts, and how fast the game runs meanwhile.
    static constexpr float kHitStopSeconds = 0.07f;
    static constexpr float kHitStopScale = 0.05f;
    // Seconds of real time a shake lasts.
    static constexpr float kShakeSeconds = 0.35f;
    // Metres of shake for a hit that brought `impulse` kg m/s: from a nudge for a Baby to a jolt
    // for the heaviest kinds, and never more.
    static float ShakeAmplitude(float impulse);

    bool IsHitStopping() const { return _isHitStopping; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnStickmanImpact(const Events::PlayerEvents::OnStickmanImpact& record);
    void EndHitStop();

    bool _isHitStopping = false;
    // Seconds of real time left.
    float _hitStopLeft = 0.0f;
    Engine::Connections _subscriptions;
};

}  // namespace Game
