/*
 * Turns the model's one hit announcement into a thud and a game-wide impact event. The momentum is
 * read once, while the hit is being handled, and sets the volume, the pitch and the event's
 * strength alike, so sound and other feedback agree.
 */
#include "game/throwing/ThrowStickmanImpactView.h"

#include "engine/audio/Audio.h"
#include "game/core/audio/GameSounds.h"
#include "game/core/events/EventHolder.h"
#include "game/core/events/PlayerEvents.h"
#include "game/throwing/ThrowStickmanPhysicsView.h"

namespace Game {

void ThrowStickmanImpactView::OnInitedEnable() {
    if (!_physicsView)
        FailMissing("_physicsView");
    subscriptions += Model()->OnTriggered.Add({this, &ThrowStickmanImpactView::OnTriggered});
}

void ThrowStickmanImpactView::OnTriggered(const glm::vec3& pos) {
    const ThrowStickmanPhysicsView* physics = _physicsView.Get();
    // Without the physics view there is no momentum to scale by, so neither sound nor event
    // follows.
    if (physics == nullptr)
        return;
    const float momentum = physics->Momentum();
    Engine::Audio::Play(GameSounds::HitThud, {.volume = GameSounds::HitVolume(momentum),
                                              .pitch = GameSounds::HitPitch(momentum)});
    Raise(Events::PlayerEvents::OnStickmanImpact(pos, momentum));
}

}  // namespace Game
