#pragma once

#include "game/core/events/EventRecord.h"

namespace Game::Events {

// Commands to the game manager (and the ragdoll clean-up).
struct GameEvents {
    GameEvents() = delete;

    STICKFLING_EVENT(Restart)
    STICKFLING_EVENT(GoToNextLevel)
    STICKFLING_EVENT(GoToPreviousLevel)
    STICKFLING_EVENT(MarkLevelAsCompleted)
    STICKFLING_EVENT(AddMoney)
    STICKFLING_EVENT(ClearStorageData)
    STICKFLING_EVENT(ClearMergeStorageData)
    STICKFLING_EVENT(ClearAllStorageData)
};

}  // namespace Game::Events
