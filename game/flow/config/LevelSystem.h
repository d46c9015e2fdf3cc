#pragma once
// LevelSystem: the level list, the second configuration root. It says what a level is (a level
// template, a level scene or a data level), how the next one is chosen (in a loop or at random
// once every level has been played) and whether the normal levels or the one debug level run.
// The game manager keeps the index of the chosen level in CurrentLevelTemplateIndex; it indexes
// the templates, the scene names and the data levels alike, and is not stored with the asset.
//
// Level templates are object templates named by their registered name. The asset loads before
// game content registers its templates, so those names are checked in a separate step,
// Validate(registry), which the app runs once the templates are registered. Data levels are
// assets and are checked at load. A JSON null in the template list (or as the debug template
// or debug data level) is an empty entry: choosing it creates no level content.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "game/core/framework/SingletonAsset.h"
#include "game/flow/config/LevelData.h"

namespace Game {

// The level system's three choices; stored in the asset as the value names ("LevelLoop").
class eLevelSystem {
public:
    enum class OrderType : std::int32_t { LevelLoop = 0, LevelRandom = 1 };
    enum class LevelType : std::int32_t { Template = 0, Scene = 1, Data = 2 };
    enum class SystemType : std::int32_t { Usual = 0, Debug = 1 };
    enum class AfterLastLevel : std::int32_t { Loop = 0, Generate = 1 };
};

class LevelSystem : public SingletonAsset<LevelSystem> {
public:
    // Besides every field, loading requires the normal list of the configured level type to be
    // non-empty (the templates, the scene names or the data levels).
    void Load(const Engine::JsonReader& json, Engine::ResourceStore& store) override;
    // Every named level template (the list and the debug template) must be registered. Throws
    // a ContentError naming this asset's file and the entry.
    void Validate(const Engine::TemplateRegistry& templates) const;

    // Template names in level order; an empty name is an empty entry.
    const std::vector<std::string>& LevelTemplates() const { return _levelTemplates; }
    const std::vector<std::string>& LevelSceneNames() const { return _levelSceneNames; }
    void SetLevelSceneNames(std::vector<std::string> value) { _levelSceneNames = std::move(value); }
    const std::string& LevelSceneNameDebug() const { return _levelSceneNameDebug; }
    const std::string& LevelDataSceneName() const { return _levelDataSceneName; }
    const std::string& LevelTemplateDebug() const { return _levelTemplateDebug; }
    // Data levels in level order; an entry may be empty.
    const std::vector<Engine::Ref<LevelData>>& LevelDatas() const { return _levelDatas; }
    LevelData* LevelDataDebug() const { return _levelDataDebug.Get(); }

    eLevelSystem::OrderType OrderType() const { return _orderType; }
    void SetOrderType(eLevelSystem::OrderType value) { _orderType = value; }
    eLevelSystem::LevelType LevelType() const { return _levelType; }
    void SetLevelType(eLevelSystem::LevelType value) { _levelType = value; }
    eLevelSystem::SystemType SystemType() const { return _systemType; }
    void SetSystemType(eLevelSystem::SystemType value) { _systemType = value; }

    eLevelSystem::AfterLastLevel AfterLastLevel() const { return _afterLastLevel; }
    void SetAfterLastLevel(eLevelSystem::AfterLastLevel value) { _afterLastLevel = value; }
    // True when template levels go on past the list with generated ones (and a generator is set).
    bool GeneratesPastLast() const;
    // Registers the template of the 1-based level number past the list and returns its name.
    using LevelGenerator = std::function<std::string(int levelNumber)>;
    void SetLevelGenerator(LevelGenerator generator) { _generator = std::move(generator); }

    std::int32_t CurrentLevelTemplateIndex() const { return _currentLevelTemplateIndex; }
    void SetCurrentLevelTemplateIndex(std::int32_t value) { _currentLevelTemplateIndex = value; }

    // The entries at the current index. An index outside the list gives an empty result (an
    // empty name, nullptr), as an empty entry does: no level content is created from it; but
    // past the template list a generated level's name when GeneratesPastLast().
    const std::string& GetCurrentLevelTemplateName() const;
    // The registered template of the current entry in the current engine, or nullptr.
    const Engine::ObjectTemplate* GetCurrentLevelTemplate() const;
    const std::string& GetCurrentLevelSceneName() const;
    // The debug data level unless the system type is Usual; otherwise the current entry.
    LevelData* GetCurrentLevelData() const;

private:
    std::vector<std::string> _levelTemplates;
    std::vector<std::string> _levelSceneNames;
    std::string _levelSceneNameDebug;
    std::string _levelDataSceneName;
    std::string _levelTemplateDebug;
    std::vector<Engine::Ref<LevelData>> _levelDatas;
    Engine::Ref<LevelData> _levelDataDebug;
    eLevelSystem::OrderType _orderType = eLevelSystem::OrderType::LevelLoop;
    eLevelSystem::LevelType _levelType = eLevelSystem::LevelType::Template;
    eLevelSystem::SystemType _systemType = eLevelSystem::SystemType::Usual;
    eLevelSystem::AfterLastLevel _afterLastLevel = eLevelSystem::AfterLastLevel::Loop;
    LevelGenerator _generator;
    // The name of the generated level last asked for, kept so the name can be returned by
    // reference.
    mutable std::string _generatedName;
    std::int32_t _currentLevelTemplateIndex = 0;
};

}  // namespace Game
