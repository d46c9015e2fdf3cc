#pragma once
// The throw phase's sub-configurations: the player's input, the rig and the thrown stickmen;
// and one ThrowStickmanData file per kind, checked whole at start-up.

#include "game/core/config/ConfigSections.h"
#include "game/throwing/InputConfig.h"
#include "game/throwing/PlayerGeneralConfig.h"
#include "game/throwing/ThrowStickmanData.h"
#include "game/throwing/ThrowStickmanGeneralConfig.h"

namespace Game {

inline void AddThrowingConfiguration(ConfigSections& sections) {
    sections.AddSection<InputConfig>("inputConfig");
    sections.AddSection<PlayerGeneralConfig>("playerGeneralConfig");
    sections.AddSection<ThrowStickmanGeneralConfig>("throwStickmanGeneralConfig");
    sections.AddChecked<ThrowStickmanData>();
}

}  // namespace Game
