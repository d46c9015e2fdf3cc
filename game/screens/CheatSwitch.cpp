/*
 * Answers whether cheats are on by looking the config up afresh at each call, without caching.
 */
#include "game/screens/CheatSwitch.h"

#include "game/core/config/Configuration.h"
#include "game/screens/CheatConfig.h"

namespace Game::CheatSwitch {

bool IsOn() {
    const CheatConfig* config = Configuration::Find<CheatConfig>();
    return config != nullptr && config->IsCheatsActiveAndEnabled();
}

}  // namespace Game::CheatSwitch
