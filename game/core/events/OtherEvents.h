#pragma once

#include <glm/glm.hpp>

#include "game/core/events/EventRecord.h"

namespace Game {

// Counts of target stickmen and ragdolls, and their landings.
struct OtherEvents {
    OtherEvents() = delete;

    // Ragdolls waiting in the clean-up queue.
    STICKFLING_EVENT_1(OnActiveRagdollsCount, int, ActiveRagdollCount)
    // Target stickmen turned ragdoll since the clean-up was last reset.
    STICKFLING_EVENT_1(OnActivatedRagdollCount, int, ActivatedRagdollCount)
    // Target stickmen in one build unit.
    STICKFLING_EVENT_1(OnDeactivatedRagdollsCount, int, DeactivatedRagdollCount)
    // A figure turned ragdoll first landed on the ground or the platform: the contact point and
    // the impulse of the landing (newton-seconds).
    STICKFLING_EVENT_2(OnRagdollLanded, glm::vec3, GetPosition, float, GetImpulse)
};

}  // namespace Game
