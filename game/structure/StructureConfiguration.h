#pragma once
// The structure's sub-configuration, and the destruction kit's tuning files, checked whole at
// start-up.

#include "engine/fracture/FractureSettingsAsset.h"
#include "game/core/config/ConfigSections.h"
#include "game/structure/BuildStickmanGeneralConfig.h"

namespace Game {

inline void AddStructureConfiguration(ConfigSections& sections) {
    sections.AddSection<BuildStickmanGeneralConfig>("buildStickmanGeneralConfig");
    sections.AddChecked<Engine::Assets::FractureSettings>();
}

}  // namespace Game
