/*
 * Loads a single layer mask from JSON, refusing other fields so that a misspelt key does not pass
 * unnoticed.
 */
#include "game/throwing/InputConfig.h"

#include "game/core/config/ConfigFields.h"

namespace Game {

void InputConfig::Load(const Engine::JsonReader& json, Engine::ResourceStore&) {
    ConfigFields::RejectUnknownFields(json, {"mergeStickmanLayerMask"});
    _mergeStickmanLayerMask = ConfigFields::LayerMask(json["mergeStickmanLayerMask"]);
}

}  // namespace Game
