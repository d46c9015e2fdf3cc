/*
 * Reads the level list and answers what the current index stands for. Load fills the lists and
 * checks the choices against each other, and Validate later checks template names against the
 * registry. The getters share _currentLevelTemplateIndex and look it up in their own list through
 * At, so an index outside a list gives an empty result instead of an error. Template names alone
 * can continue past the list, through the generator.
 */
#include "game/flow/config/LevelSystem.h"

#include <fmt/format.h>

#include "engine/core/GameEngine.h"
#include "game/core/config/ConfigFields.h"

namespace Game {

namespace {

// The getters return references, so the empty result needs an object that outlives the call.
const std::string kNoName;

// A template name, or "" for JSON null (an empty entry).
std::string ReadTemplateName(const Engine::JsonReader& json) {
    if (json.IsNull())
        return {};
    // An empty string is refused because "" already stands for a null entry. The type is tested
    // first, so String() is called only on a string.
    if (!json.Raw().is_string() || json.String().empty())
        json.Fail("the name of a level template, or null for an empty entry, found " +
                  json.Raw().dump());
    return json.String();
}

std::vector<std::string> ReadStrings(const Engine::JsonReader& json) {
    std::vector<std::string> strings;
    for (const Engine::JsonReader& element : json.Elements())
        strings.push_back(element.String());
    return strings;
}

template <class T>
const T* At(const std::vector<T>& list, std::int32_t index) {
    // With three entries, index 2 gives the last one, while 3 and -1 give nullptr. The pointer
    // refers into the list and is valid only until the list changes.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

}  // namespace

void LevelSystem::Load(const Engine::JsonReader& json, Engine::ResourceStore& store) {
    ConfigFields::RejectUnknownFields(
        json, {"levelTemplates", "levelSceneNames", "levelSceneNameDebug", "levelDataSceneName",
               "levelTemplateDebug", "levelDatas", "levelDataDebug", "orderType", "levelType",
               "systemType", "afterLastLevel"});

    // Entries are appended below, so without the clear a second Load would add to the old list.
    _levelTemplates.clear();
    for (const Engine::JsonReader& entry : json["levelTemplates"].Elements())
        _levelTemplates.push_back(ReadTemplateName(entry));
    _levelSceneNames = ReadStrings(json["levelSceneNames"]);
    _levelSceneNameDebug = json["levelSceneNameDebug"].String();
    _levelDataSceneName = json["levelDataSceneName"].String();
    _levelTemplateDebug = ReadTemplateName(json["levelTemplateDebug"]);
    _levelDatas.clear();
    // A null entry keeps its place in the list, so the levels after it keep their indices.
    for (const Engine::JsonReader& entry : json["levelDatas"].Elements())
        _levelDatas.push_back(ConfigFields::LoadOptionalReferencedAsset<LevelData>(entry, store));
    _levelDataDebug =
        ConfigFields::LoadOptionalReferencedAsset<LevelData>(json["levelDataDebug"], store);

    // The cast relies on the names standing in the order of the enumerators, here and in the
    // choices below: "LevelRandom" is second and has value 1.
    _orderType = static_cast<eLevelSystem::OrderType>(
        json["orderType"].Choice({"LevelLoop", "LevelRandom"}));
    _levelType = static_cast<eLevelSystem::LevelType>(
        json["levelType"].Choice({"Template", "Scene", "Data"}));
    _systemType =
        static_cast<eLevelSystem::SystemType>(json["systemType"].Choice({"Usual", "Debug"}));
    // The one optional field: a file without it loops after the last level.
    _afterLastLevel = json.Has("afterLastLevel")
                          ? static_cast<eLevelSystem::AfterLastLevel>(
                                json["afterLastLevel"].Choice({"Loop", "Generate"}))
                          : eLevelSystem::AfterLastLevel::Loop;
    if (_afterLastLevel == eLevelSystem::AfterLastLevel::Generate &&
        _levelType != eLevelSystem::LevelType::Template)
        json["afterLastLevel"].Fail(
            "\"Loop\": only template levels go on with generated ones (levelType \"Template\")");
    _currentLevelTemplateIndex = 0;

    // The game chooses an index into this list; an empty one has nothing to choose.
    if (_systemType == eLevelSystem::SystemType::Usual) {
        struct Need {
            eLevelSystem::LevelType type;
            const char* field;
            std::size_t size;
        };
        const Need needs[] = {
            {eLevelSystem::LevelType::Template, "levelTemplates", _levelTemplates.size()},
            {eLevelSystem::LevelType::Scene, "levelSceneNames", _levelSceneNames.size()},
            {eLevelSystem::LevelType::Data, "levelDatas", _levelDatas.size()},
        };
        // Only the list of the chosen level type must have entries: with levelType "Scene", an
        // empty levelTemplates passes. In Debug mode none of the lists is checked.
        for (const Need& need : needs)
            if (need.type == _levelType && need.size == 0)
                json[need.field].Fail(fmt::format(
                    "at least one level, since levelType is \"{}\" and systemType is \"Usual\"",
                    json["levelType"].String()));
    }
}

// Empty names pass, being empty entries. The first unregistered name throws with its position, so
// the third template is reported as "/levelTemplates/2".
void LevelSystem::Validate(const Engine::TemplateRegistry& templates) const {
    auto check = [&](const std::string& name, const std::string& pointer) {
        if (name.empty() || templates.Contains(name))
            return;
        throw Engine::ContentError(
            File(), pointer,
            fmt::format("the name of a registered level template, found \"{}\"", name));
    };
    for (std::size_t i = 0; i < _levelTemplates.size(); ++i)
        check(_levelTemplates[i], fmt::format("/levelTemplates/{}", i));
    check(_levelTemplateDebug, "/levelTemplateDebug");
}

// The level type is tested again although Load checks it, because the setters can change either
// choice afterwards.
bool LevelSystem::GeneratesPastLast() const {
    return _afterLastLevel == eLevelSystem::AfterLastLevel::Generate &&
           _levelType == eLevelSystem::LevelType::Template && static_cast<bool>(_generator);
}

const std::string& LevelSystem::GetCurrentLevelTemplateName() const {
    const std::string* name = At(_levelTemplates, _currentLevelTemplateIndex);
    if (name != nullptr)
        return *name;
    // Reached only when the index is outside the list; an empty entry inside it has already
    // returned its empty name. The index is 0-based and the level number 1-based: with 10
    // templates, index 10 asks for level 11. The generator runs on each such call and its result
    // overwrites _generatedName, so a reference returned earlier then shows the new name.
    if (GeneratesPastLast() && _currentLevelTemplateIndex >= 0) {
        _generatedName = _generator(_currentLevelTemplateIndex + 1);
        return _generatedName;
    }
    return kNoName;
}

// The name is fetched first because, for a generated level, that call runs the generator that
// registers the template Find looks up.
const Engine::ObjectTemplate* LevelSystem::GetCurrentLevelTemplate() const {
    const std::string& name = GetCurrentLevelTemplateName();
    Engine::GameEngine* engine = Engine::GameEngine::TryCurrent();
    if (name.empty() || engine == nullptr)
        return nullptr;
    return engine->GetTemplates().Find(name);
}

const std::string& LevelSystem::GetCurrentLevelSceneName() const {
    const std::string* name = At(_levelSceneNames, _currentLevelTemplateIndex);
    return name != nullptr ? *name : kNoName;
}

// In Debug mode the index plays no part, and the result is nullptr if the debug entry is null.
LevelData* LevelSystem::GetCurrentLevelData() const {
    if (_systemType != eLevelSystem::SystemType::Usual)
        return _levelDataDebug.Get();
    const Engine::Ref<LevelData>* data = At(_levelDatas, _currentLevelTemplateIndex);
    return data != nullptr ? data->Get() : nullptr;
}

}  // namespace Game
