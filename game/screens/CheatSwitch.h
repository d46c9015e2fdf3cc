#pragma once
// The developer switch of the configuration, read at each press of a cheat button. Without a
// loaded configuration the cheats are off.

namespace Game::CheatSwitch {

bool IsOn();

}  // namespace Game::CheatSwitch
