#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/core/events/EventRecord.h"

namespace Game {
class BaseMergeStickmanController;
class BaseThrowStickmanController;
}  // namespace Game

namespace Game::Events {

struct PlayerEvents {
    PlayerEvents() = delete;

    // Throwing.
    STICKFLING_EVENT(OnShoot)
    // The stickman just thrown; may be empty.
    STICKFLING_EVENT_1(OnShooted, Engine::Ref<BaseThrowStickmanController>, GetController)
    // Stickmen left in the rig.
    STICKFLING_EVENT_1(OnStickmanCountUpdate, int, GetValue)

    // Aiming: x and y of the input value are the finger movement, z is 0.
    STICKFLING_EVENT(OnAimingStart)
    STICKFLING_EVENT_1(OnAiming, glm::vec3, GetInputValue)
    STICKFLING_EVENT(OnAimingStop)
    STICKFLING_EVENT(OnDrawStart)
    STICKFLING_EVENT(OnDrawingProjection)
    STICKFLING_EVENT(OnDrawComplete)

    STICKFLING_EVENT(OnEmptyStickmanContainer)
    STICKFLING_EVENT(OnPlayerHit)
    // A thrown stickman's first hit: where (its body centre) and the momentum it brought
    // (kg m/s, its bodies' mass times speed), by which the hit's feedback is scaled.
    STICKFLING_EVENT_2(OnStickmanImpact, glm::vec3, GetPosition, float, GetImpulse)
    STICKFLING_EVENT(OnStickmanDiactivated)
    STICKFLING_EVENT(OnAimingStateEnter)

    // Dragging merge stickmen.
    STICKFLING_EVENT_1(OnMergeStickmanCatched, Engine::Ref<BaseMergeStickmanController>,
                       GetController)
    STICKFLING_EVENT_1(OnMergingMatchingStart, Engine::Ref<BaseMergeStickmanController>,
                       GetController)
    STICKFLING_EVENT(OnMergingMatchingEnd)
};

}  // namespace Game::Events
