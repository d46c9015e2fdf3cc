/*
 * Fills the configuration root from its JSON object: the log switches are read in place as a
 * value, while each other field is an asset name that is resolved through the store into a Ref.
 * The first failure ends the load with an exception.
 */
#include "game/core/config/GameConfig.h"

#include "game/core/config/CameraBehaviourConfig.h"
#include "game/core/config/CheatConfig.h"
#include "game/core/config/ConfigFields.h"
#include "game/core/config/GenerallGameConfig.h"
#include "game/core/config/InputConfig.h"
#include "game/core/config/RewardsConfig.h"
#include "game/merge/MergeConfig.h"
#include "game/merge/MergeStickmanConfig.h"
#include "game/screens/UIConfig.h"
#include "game/target/BuildStickmanGeneralConfig.h"
#include "game/throwing/PlayerGeneralConfig.h"
#include "game/throwing/ThrowStickmanGeneralConfig.h"

namespace Game {

using ConfigFields::LoadReferencedAsset;

void GameConfig::Load(const Engine::JsonReader& json, Engine::ResourceStore& store) {
    // This runs first so that a misspelled field is reported by the name the file uses, before the
    // right spelling is looked up. A field read below but absent from this list would make each
    // file that supplies it fail.
    ConfigFields::RejectUnknownFields(
        json,
        {"logsSettings", "generallGameConfig", "rewardsConfig", "cameraBehaviourConfig",
         "mergeConfig", "cheatConfig", "inputConfig", "mergeStickmanConfig", "playerGeneralConfig",
         "throwStickmanGeneralConfig", "buildStickmanGeneralConfig", "uiConfig"});
    _logsSettings = LogsSettings::Read(json["logsSettings"]);
    // LoadReferencedAsset either returns a filled Ref or throws, never an empty one. The getters
    // dereference these members untested and depend on that; after a throw the members not yet
    // reached are still empty.
    _generallGameConfig =
        LoadReferencedAsset<GenerallGameConfig>(json["generallGameConfig"], store);
    _rewardsConfig = LoadReferencedAsset<RewardsConfig>(json["rewardsConfig"], store);
    _cameraBehaviourConfig =
        LoadReferencedAsset<CameraBehaviourConfig>(json["cameraBehaviourConfig"], store);
    _mergeConfig = LoadReferencedAsset<MergeConfig>(json["mergeConfig"], store);
    _cheatConfig = LoadReferencedAsset<CheatConfig>(json["cheatConfig"], store);
    _inputConfig = LoadReferencedAsset<InputConfig>(json["inputConfig"], store);
    _mergeStickmanConfig =
        LoadReferencedAsset<MergeStickmanConfig>(json["mergeStickmanConfig"], store);
    _playerGeneralConfig =
        LoadReferencedAsset<PlayerGeneralConfig>(json["playerGeneralConfig"], store);
    _throwStickmanGeneralConfig =
        LoadReferencedAsset<ThrowStickmanGeneralConfig>(json["throwStickmanGeneralConfig"], store);
    _buildStickmanGeneralConfig =
        LoadReferencedAsset<BuildStickmanGeneralConfig>(json["buildStickmanGeneralConfig"], store);
    _uiConfig = LoadReferencedAsset<UIConfig>(json["uiConfig"], store);
}

}  // namespace Game
