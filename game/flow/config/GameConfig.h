#pragma once
// GameConfig: the configuration root. It holds the log switches and names, by asset name, the
// sub-configuration of each subsystem; loading the root loads and validates every asset it
// names and hands each to Configuration, where the subsystems reach theirs:
//
//     Configuration::Get<MergeConfig>().GetFirstBuyCost()
//
// A root that loaded is complete: every section has an asset behind it for as long as the
// engine lives. The sections are the subsystems' own (`Sections()` gathers them); adding a
// sub-configuration is one AddSection line in its subsystem's Add...Configuration.

#include "game/core/config/ConfigSections.h"
#include "game/core/config/Configuration.h"
#include "game/core/config/LogsSettings.h"
#include "game/core/framework/SingletonAsset.h"

namespace Game {

class GameConfig : public SingletonAsset<GameConfig> {
public:
    void Load(const Engine::JsonReader& json, Engine::ResourceStore& store) override;

    const Game::LogsSettings& LogsSettings() const { return _logsSettings; }

    // Every subsystem's sections, gathered once; the root's fields are "logsSettings" and the
    // sections' fields.
    static const ConfigSections& Sections();

private:
    Game::LogsSettings _logsSettings;
};

}  // namespace Game
