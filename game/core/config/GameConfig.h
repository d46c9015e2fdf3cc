#pragma once
// GameConfig: the configuration root. It holds the log switches and a reference, by asset name,
// to each sub-configuration; code reaches a value as
//
//     SingletonAsset<GameConfig>::Instance()->GetMergeConfig().GetFirstBuyCost()
//
// at the moment it needs it (nothing is copied at start-up). Loading the root loads and
// validates every asset it names, so a root that loaded is complete: every getter below has an
// asset behind it for as long as the engine lives.
//
// Adding a sub-configuration: a Ref field, its getter, and one LoadReferencedAsset line in
// Load (plus its field name in the list of known fields).

#include "engine/core/Ref.h"
#include "game/core/config/LogsSettings.h"
#include "game/core/framework/SingletonAsset.h"

namespace Game {

class BuildStickmanGeneralConfig;
class CameraBehaviourConfig;
class CheatConfig;
class GenerallGameConfig;
class InputConfig;
class MergeConfig;
class MergeStickmanConfig;
class PlayerGeneralConfig;
class RewardsConfig;
class ThrowStickmanGeneralConfig;
class UIConfig;

class GameConfig : public SingletonAsset<GameConfig> {
public:
    void Load(const Engine::JsonReader& json, Engine::ResourceStore& store) override;

    const Game::LogsSettings& LogsSettings() const { return _logsSettings; }
    const GenerallGameConfig& GetGenerallGameConfig() const { return *_generallGameConfig; }
    const RewardsConfig& GetRewardsConfig() const { return *_rewardsConfig; }
    const CameraBehaviourConfig& GetCameraBehaviourConfig() const {
        return *_cameraBehaviourConfig;
    }
    // Not const: the start-up step builds the merge tables inside it (InitMergeMatch).
    MergeConfig& GetMergeConfig() const { return *_mergeConfig; }
    const CheatConfig& GetCheatConfig() const { return *_cheatConfig; }
    const InputConfig& GetInputConfig() const { return *_inputConfig; }
    const MergeStickmanConfig& GetMergeStickmanConfig() const { return *_mergeStickmanConfig; }
    const PlayerGeneralConfig& GetPlayerGeneralConfig() const { return *_playerGeneralConfig; }
    // Not const: the start-up step builds the kind-to-template table inside it (Init).
    ThrowStickmanGeneralConfig& GetThrowStickmanGeneralConfig() const {
        return *_throwStickmanGeneralConfig;
    }
    const UIConfig& GetUIConfig() const { return *_uiConfig; }
    const BuildStickmanGeneralConfig& GetBuildStickmanGeneralConfig() const {
        return *_buildStickmanGeneralConfig;
    }

private:
    Game::LogsSettings _logsSettings;
    Engine::Ref<GenerallGameConfig> _generallGameConfig;
    Engine::Ref<RewardsConfig> _rewardsConfig;
    Engine::Ref<CameraBehaviourConfig> _cameraBehaviourConfig;
    Engine::Ref<MergeConfig> _mergeConfig;
    Engine::Ref<CheatConfig> _cheatConfig;
    Engine::Ref<InputConfig> _inputConfig;
    Engine::Ref<MergeStickmanConfig> _mergeStickmanConfig;
    Engine::Ref<PlayerGeneralConfig> _playerGeneralConfig;
    Engine::Ref<ThrowStickmanGeneralConfig> _throwStickmanGeneralConfig;
    Engine::Ref<UIConfig> _uiConfig;
    Engine::Ref<BuildStickmanGeneralConfig> _buildStickmanGeneralConfig;
};

}  // namespace Game
