/*
 * Declares three payload-free event types for the merge tutorial: its start, a purchase, its
 * completion.
 */
#pragma once

#include "game/core/events/EventRecord.h"

namespace Game::Events {

struct TutorialEvents {
    TutorialEvents() = delete;

    STICKFLING_EVENT(OnMergeTutorialStart)
    STICKFLING_EVENT(OnMergeStickmenBought)
    STICKFLING_EVENT(OnMergeTutorialComplete)
};

}  // namespace Game::Events
