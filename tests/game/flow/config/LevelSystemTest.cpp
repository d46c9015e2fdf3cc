/*
 * Checks how a LevelSystem is read from JSON, which entry it returns for the current index, and
 * what its validation and loading reject. A case writes a small content folder through
 * LevelContent, builds a TestWorld on that folder and only then fetches the asset through
 * SingletonAsset, so the files exist before the lookup. The folder object is declared before the
 * world and therefore outlives it. Rejections arrive as a ContentError whose pointer names the
 * JSON entry at fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameEngine.h"
#include "game/flow/config/LevelSystem.h"
#include "tests/support/TestWorld.h"

namespace {

using Game::eLevelSystem;
using Game::LevelSystem;
using Testing::TempDir;
using Testing::TestWorld;

// A content folder with one LevelSystem (from `json`) and the data levels Data1 and Data2.
struct LevelContent {
    // Both data levels are written whatever the JSON names, so references to Data1 and Data2 have
    // a file behind them.
    explicit LevelContent(const std::string& json) {
        file = dir.Write("config/LevelSystem.json", json);
        dir.Write("config/levels/Data1.json", R"({"class": "LevelData"})");
        dir.Write("config/levels/Data2.json", R"({"class": "LevelData"})");
    }
    TempDir dir;
    // Path of the written LevelSystem.json, compared with the file named in a validation error.
    std::filesystem::path file;
};

// The null entries keep their slot and load as an empty name and an empty reference, so index 2
// still reaches Castle and Data2. The scene list is one shorter than the other two, which puts
// index 2 out of range for scenes only.
const char* const kScenesInRandomDebug = R"({
  "class": "LevelSystem",
  "levelTemplates": ["Forest", null, "Castle"],
  "levelSceneNames": ["Scene1", "Scene2"],
  "levelSceneNameDebug": "SceneDebug",
  "levelDataSceneName": "DataScene",
  "levelTemplateDebug": "Arena",
  "levelDatas": ["Data1", null, "Data2"],
  "levelDataDebug": "Data2",
  "orderType": "LevelRandom",
  "levelType": "Scene",
  "systemType": "Debug"
})";

TEST(LevelSystem, ReadsEveryFieldWithEnumsByName) {
    LevelContent content(kScenesInRandomDebug);
    TestWorld world({.contentDir = content.dir.Path()});
    LevelSystem* levels = Game::SingletonAsset<LevelSystem>::Instance();
    ASSERT_NE(levels, nullptr);

    EXPECT_EQ(levels->LevelTemplates(), (std::vector<std::string>{"Forest", "", "Castle"}));
    EXPECT_EQ(levels->LevelSceneNames(), (std::vector<std::string>{"Scene1", "Scene2"}));
    EXPECT_EQ(levels->LevelSceneNameDebug(), "SceneDebug");
    EXPECT_EQ(levels->LevelDataSceneName(), "DataScene");
    EXPECT_EQ(levels->LevelTemplateDebug(), "Arena");
    // Asserted before the list is indexed; the null entry counts towards the three.
    ASSERT_EQ(levels->LevelDatas().size(), 3u);
    EXPECT_EQ(levels->LevelDatas()[0]->Name(), "Data1");
    EXPECT_FALSE(levels->LevelDatas()[1]);
    ASSERT_NE(levels->LevelDataDebug(), nullptr);
    EXPECT_EQ(levels->LevelDataDebug()->Name(), "Data2");
    EXPECT_EQ(levels->OrderType(), eLevelSystem::OrderType::LevelRandom);
    EXPECT_EQ(levels->LevelType(), eLevelSystem::LevelType::Scene);
    EXPECT_EQ(levels->SystemType(), eLevelSystem::SystemType::Debug);
    EXPECT_EQ(levels->CurrentLevelTemplateIndex(), 0);
    // Pins the number as well as the name, so moving Data to another value fails here.
    EXPECT_EQ(static_cast<int>(eLevelSystem::LevelType::Data), 2);
}

TEST(LevelSystem, CurrentEntriesFollowTheIndexAndAreEmptyOutsideTheLists) {
    LevelContent content(kScenesInRandomDebug);
    TestWorld world({.contentDir = content.dir.Path()});
    // GetCurrentLevelTemplate returns a registered template and not just a name, so the two names
    // in the list need an entry. Empty callbacks are enough because only the lookup is checked.
    world.GetEngine().GetTemplates().Register({"Forest", [](Engine::GameObject&) {}});
    world.GetEngine().GetTemplates().Register({"Castle", [](Engine::GameObject&) {}});
    LevelSystem& levels = *Game::SingletonAsset<LevelSystem>::Instance();

    struct Case {
        int index;
        const char* templateName;  // also the registered template expected, "" for none
        const char* sceneName;
        const char* usualData;  // data level in Usual mode, "" for none
    };
    // Index 1 meets the null template and the null data level but a real scene, index 2 is past
    // the two scenes only, and 3 and -1 lie outside all three lists.
    const Case cases[] = {
        {0, "Forest", "Scene1", "Data1"}, {1, "", "Scene2", ""},  // the empty entries
        {2, "Castle", "", "Data2"},       {3, "", "", ""},       {-1, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        levels.SetCurrentLevelTemplateIndex(c.index);
        EXPECT_EQ(levels.GetCurrentLevelTemplateName(), c.templateName);
        const Engine::ObjectTemplate* found = levels.GetCurrentLevelTemplate();
        // Tests the first character, so "" selects the branch that expects no template.
        if (*c.templateName) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->name, c.templateName);
        } else {
            EXPECT_EQ(found, nullptr);
        }
        EXPECT_EQ(levels.GetCurrentLevelSceneName(), c.sceneName);

        // Debug must give Data2 at each index, even -1, while Usual follows the index. The type
        // set last persists, so the template and scene checks above run in Debug on the first pass
        // and in Usual on the later ones, with the same rules.
        levels.SetSystemType(eLevelSystem::SystemType::Debug);
        ASSERT_NE(levels.GetCurrentLevelData(), nullptr);
        EXPECT_EQ(levels.GetCurrentLevelData()->Name(), "Data2") << "debug: the debug data level";
        levels.SetSystemType(eLevelSystem::SystemType::Usual);
        Game::LevelData* data = levels.GetCurrentLevelData();
        EXPECT_EQ(data != nullptr ? data->Name() : std::string(), c.usualData);
    }
}

TEST(LevelSystem, ValidateChecksEveryNamedTemplateAndSkipsEmptyEntries) {
    LevelContent content(kScenesInRandomDebug);
    TestWorld world({.contentDir = content.dir.Path()});
    const LevelSystem& levels = *Game::SingletonAsset<LevelSystem>::Instance();
    // Separate from the engine's registry, so that the steps below control which names are known.
    Engine::TemplateRegistry registry;

    struct Step {
        const char* registerName;
        const char* failingPointer;  // "" once everything is registered
    };
    // Registrations add up, and each one moves the first failure further on: once Forest is known,
    // the empty entry 1 is skipped and Castle at index 2 is reported, then the debug template.
    const Step steps[] = {
        {nullptr, "/levelTemplates/0"},
        {"Forest", "/levelTemplates/2"},
        {"Castle", "/levelTemplateDebug"},
        {"Arena", ""},
    };
    for (const Step& step : steps) {
        if (step.registerName)
            registry.Register({step.registerName, [](Engine::GameObject&) {}});
        SCOPED_TRACE(step.failingPointer);
        if (!*step.failingPointer) {
            EXPECT_NO_THROW(levels.Validate(registry));
            continue;
        }
        try {
            levels.Validate(registry);
            // Reached only when Validate returns without throwing, which would otherwise let the
            // step pass unnoticed.
            ADD_FAILURE() << "validated";
        } catch (const Engine::ContentError& error) {
            EXPECT_EQ(std::filesystem::path(error.File()), content.file);
            EXPECT_EQ(error.Pointer(), step.failingPointer);
        }
    }
}

// A debug level system needs no normal levels; a normal one needs some of its level type.
TEST(LevelSystem, OnlyTheListOfTheLevelTypeInUseMustHoldLevels) {
    struct Case {
        const char* levelType;
        const char* systemType;
        const char* emptyPointer;  // "" when it loads
    };
    // The three lists are empty in each case, so the pointer shows which list was examined. The
    // last case has the same empty template list as the first and loads only because of its system
    // type.
    const Case cases[] = {
        {"Template", "Usual", "/levelTemplates"},
        {"Scene", "Usual", "/levelSceneNames"},
        {"Data", "Usual", "/levelDatas"},
        {"Template", "Debug", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.levelType) + " " + c.systemType);
        // The raw string is closed and reopened to splice in the level type and the system type;
        // the other fields stay fixed.
        LevelContent content(std::string(R"({"class": "LevelSystem", "levelTemplates": [],
            "levelSceneNames": [], "levelSceneNameDebug": "", "levelDataSceneName": "",
            "levelTemplateDebug": null, "levelDatas": [], "levelDataDebug": null,
            "orderType": "LevelLoop", "levelType": ")") +
                             c.levelType + R"(", "systemType": ")" + c.systemType + R"("})");
        TestWorld world({.contentDir = content.dir.Path()});
        if (!*c.emptyPointer) {
            EXPECT_NE(Game::SingletonAsset<LevelSystem>::Instance(), nullptr);
            continue;
        }
        try {
            (void)Game::SingletonAsset<LevelSystem>::Instance();
            ADD_FAILURE() << "loaded";
        } catch (const Engine::ContentError& error) {
            EXPECT_EQ(error.Pointer(), c.emptyPointer);
            EXPECT_NE(error.Expected().find("at least one level"), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
