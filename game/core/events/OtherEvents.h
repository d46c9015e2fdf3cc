#pragma once

#include "game/core/events/EventRecord.h"

namespace Game {

// Counts of target stickmen and ragdolls.
struct OtherEvents {
    OtherEvents() = delete;

    // Ragdolls waiting in the clean-up queue.
    STICKFLING_EVENT_1(OnActiveRagdollsCount, int, ActiveRagdollCount)
    // Target stickmen turned ragdoll since the clean-up was last reset.
    STICKFLING_EVENT_1(OnActivatedRagdollCount, int, ActivatedRagdollCount)
    // Target stickmen in one build unit.
    STICKFLING_EVENT_1(OnDeactivatedRagdollsCount, int, DeactivatedRagdollCount)
};

}  // namespace Game
