#include "game/screens/ScreenViews.h"

#include "game/core/config/Configuration.h"
#include "game/core/config/GenerallGameConfig.h"
#include "game/screens/CheatSwitch.h"

namespace Game::ScreenViews {

void ShowCheatButton(Engine::Component& button) {
    button.GetGameObject().SetActive(CheatSwitch::IsOn());
}

float CompleteDestructionPercent() {
    return static_cast<float>(
        Configuration::Get<GenerallGameConfig>().GetCompleteDestructionPercent());
}

}  // namespace Game::ScreenViews
