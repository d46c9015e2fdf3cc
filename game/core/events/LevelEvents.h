#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeId.h"
#include "game/core/events/EventRecord.h"
#include "game/core/events/MergeStickmanDataResult.h"

namespace Game {
class BuildStickmanController;
}

namespace Game::Events {

struct LevelEvents {
    LevelEvents() = delete;

    // Phases of a level.
    STICKFLING_EVENT(OnEnterMergeLevelEvent)
    STICKFLING_EVENT(OnEnterStartProccessLevelEvent)
    STICKFLING_EVENT(OnEnterCompleteProccessLevelEvent)
    STICKFLING_EVENT(OnCompleteLevelEvent)
    STICKFLING_EVENT(OnFailedLevelEvent)
    STICKFLING_EVENT(OnBuildShapeOutlineEnabled)

    // The structure and its destruction.
    STICKFLING_EVENT_1(OnBuildStickmanTriggered, Engine::Ref<BuildStickmanController>,
                       GetController)
    // Percent (0 to 100) of the target destroyed.
    STICKFLING_EVENT_1(OnDestuctionProgressUpdate, float, GetPercent)
    // The percent that wins the level, raised as the throw phase starts (after
    // OnEnterStartProccessLevelEvent), for the screens' win line.
    STICKFLING_EVENT_1(OnDestructionGoalSet, float, GetPercent)
    // One stickman kind per stickman owned, for the throwing rig.
    STICKFLING_EVENT_1(OnInitStickmanContainer, std::vector<Engine::TypeId>, GetTypes)
    STICKFLING_EVENT(OnStartStressDestruction)
    STICKFLING_EVENT(OnStopStressDestruction)
    STICKFLING_EVENT(OnAllStickmenDestruction)

    // The merge board and the inventory.
    STICKFLING_EVENT_1(OnMergeStickmanInit, std::vector<MergeStickmanDataResult>,
                       GetMergeStickmanDataResults)
    STICKFLING_EVENT_1(OnMergeStickmanAdd, MergeStickmanDataResult, GetMergeStickmanDataResult)
    STICKFLING_EVENT_1(OnMergeStickmanAdded, Engine::TypeId, GetStickmanType)
    STICKFLING_EVENT_1(OnMergeStickmanAddedMerge, Engine::TypeId, GetStickmanType)
    STICKFLING_EVENT_1(OnMergeSticlmanRemoved, Engine::TypeId, GetStickmanType)
    STICKFLING_EVENT(OnMergeStorageDataUpdate)
    // A purchase found no free plate on the board: nothing was bought. Not raised while the merge
    // tutorial holds the plates.
    STICKFLING_EVENT(OnMergeBoardFull)
};

}  // namespace Game::Events
