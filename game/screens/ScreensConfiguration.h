#pragma once
// The screens' sub-configurations: their looks and delays, and the cheat switch.

#include "game/core/config/ConfigSections.h"
#include "game/screens/CheatConfig.h"
#include "game/screens/UIConfig.h"

namespace Game {

inline void AddScreensConfiguration(ConfigSections& sections) {
    sections.AddSection<CheatConfig>("cheatConfig");
    sections.AddSection<UIConfig>("uiConfig");
}

}  // namespace Game
