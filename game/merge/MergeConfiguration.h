#pragma once
// The merge phase's sub-configurations: the merge rules and prices, and the merge stickmen.

#include "game/core/config/ConfigSections.h"
#include "game/merge/MergeConfig.h"
#include "game/merge/MergeStickmanConfig.h"

namespace Game {

inline void AddMergeConfiguration(ConfigSections& sections) {
    sections.AddSection<MergeConfig>("mergeConfig");
    sections.AddSection<MergeStickmanConfig>("mergeStickmanConfig");
}

}  // namespace Game
