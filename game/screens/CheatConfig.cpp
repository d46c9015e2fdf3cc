/*
 * Reads the cheat flag from JSON, the only field accepted, into the value that
 * IsCheatsActiveAndEnabled returns.
 */
#include "game/screens/CheatConfig.h"

#include "game/core/config/ConfigFields.h"

namespace Game {

void CheatConfig::Load(const Engine::JsonReader& json, Engine::ResourceStore&) {
    ConfigFields::RejectUnknownFields(json, {"isCheatsActiveAndEnabled"});
    _isCheatsActiveAndEnabled = json["isCheatsActiveAndEnabled"].Bool();
}

}  // namespace Game
