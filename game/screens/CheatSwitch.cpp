#include "game/screens/CheatSwitch.h"

#include "game/core/config/CheatConfig.h"
#include "game/core/config/GameConfig.h"

namespace Game::CheatSwitch {

bool IsOn() {
    const GameConfig* config = GameConfig::Instance();
    return config != nullptr && config->GetCheatConfig().IsCheatsActiveAndEnabled();
}

}  // namespace Game::CheatSwitch
