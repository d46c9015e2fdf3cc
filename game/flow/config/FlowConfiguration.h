#pragma once
// The level flow's sub-configurations: the general rules of a level and its rewards; and the
// level data files, checked whole at start-up.

#include "game/core/config/ConfigSections.h"
#include "game/flow/config/GenerallGameConfig.h"
#include "game/flow/config/LevelData.h"
#include "game/flow/config/RewardsConfig.h"

namespace Game {

inline void AddFlowConfiguration(ConfigSections& sections) {
    sections.AddSection<GenerallGameConfig>("generallGameConfig");
    sections.AddSection<RewardsConfig>("rewardsConfig");
    sections.AddChecked<LevelData>();
}

}  // namespace Game
