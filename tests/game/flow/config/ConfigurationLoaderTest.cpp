/*
 * Loads the JSON configuration through LoadConfiguration and checks both outcomes: the shipped
 * content gives sensible values without error lines, and each damaged copy is refused with a
 * ContentError naming file, field and expectation. The loaded assets are read through
 * Configuration::Get and SingletonAsset, so loading has to come first. Level templates are checked
 * by a separate call, ValidateLevelTemplates, once templates are registered with the engine. The
 * damaged cases form a table of functions, each applied to its own temporary copy of the shipped
 * config folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameEngine.h"
#include "game/camera/CameraBehaviourConfig.h"
#include "game/core/config/Configuration.h"
#include "game/flow/config/ConfigurationLoader.h"
#include "game/flow/config/GameConfig.h"
#include "game/flow/config/GenerallGameConfig.h"
#include "game/flow/config/LevelSystem.h"
#include "game/flow/config/RewardsConfig.h"
#include "game/merge/MergeConfig.h"
#include "game/screens/CheatConfig.h"
#include "tests/support/TestWorld.h"

namespace {

using Testing::TempDir;
using Testing::TestWorld;

// Shared by all the tests here and only ever read; the damaged cases copy from it before they
// change anything.
const std::filesystem::path kShippedContent =
    std::filesystem::path(STICKFLING_SOURCE_DIR) / "content";

// The templates build nothing. Validation is satisfied by a registered name, so a level listed in
// the configuration needs no real content here.
void RegisterDummyTemplates(Engine::GameEngine& engine, std::initializer_list<const char*> names) {
    for (const char* name : names)
        engine.GetTemplates().Register({name, [](Engine::GameObject&) {}});
}

TEST(ShippedConfiguration, LoadsCompleteAndWithoutAnErrorLine) {
    TestWorld world({.contentDir = kShippedContent});
    ASSERT_NO_THROW(Game::LoadConfiguration(world.GetEngine()));

    const Game::GameConfig* config = Game::SingletonAsset<Game::GameConfig>::Instance();
    ASSERT_NE(config, nullptr);
    const Game::GenerallGameConfig& general = Game::Configuration::Get<Game::GenerallGameConfig>();
    // The limits match the 1 to 100 range that the loader enforces, as the two percent cases in
    // the table of bad configurations show.
    EXPECT_GE(general.GetCompleteDestructionPercent(), 1);
    EXPECT_LE(general.GetCompleteDestructionPercent(), 100);
    EXPECT_GT(general.GetStressDestructionDuration(), 0.0f);
    EXPECT_GT(general.GetFinalProgressCheckDelay(), 0.0f);
    EXPECT_GT(Game::Configuration::Get<Game::CameraBehaviourConfig>().GetTimeToRestore(), 0.0f);
    EXPECT_FALSE(Game::Configuration::Get<Game::CheatConfig>().IsCheatsActiveAndEnabled())
        << "a shipped build has no cheats";

    // Every one of the first ten levels has a row of its own.
    const Game::RewardsConfig& rewards = Game::Configuration::Get<Game::RewardsConfig>();
    // Levels count from 1 here, unlike template indices, which count from 0. Looking for a
    // matching row in the table itself proves that the row exists, whatever GetReward would return
    // for a level without one.
    for (int level = 1; level <= 10; ++level) {
        const auto& rows = rewards.GetRewards();
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                [&](const Game::Reward& r) { return r.IsItLevelReward(level); }))
            << "level " << level;
    }

    const Game::MergeConfig& merge = Game::Configuration::Get<Game::MergeConfig>();
    // These are balancing limits, not exact values: prices may be retuned inside them without
    // touching the test.
    EXPECT_GE(merge.GetFirstBuyCost(), 50);
    EXPECT_LE(merge.GetFirstBuyCost(), 100);
    EXPECT_GT(merge.GetCostCoef(), 1.0f);
    EXPECT_LE(merge.GetCostCoef(), 1.2f);

    const Game::LevelSystem* levels = Game::SingletonAsset<Game::LevelSystem>::Instance();
    // Stops the test on null, because the pointer is dereferenced in all the checks that follow.
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->OrderType(), Game::eLevelSystem::OrderType::LevelLoop);
    EXPECT_EQ(levels->LevelType(), Game::eLevelSystem::LevelType::Template);
    EXPECT_EQ(levels->SystemType(), Game::eLevelSystem::SystemType::Usual);
    // This index is run-time state. A content file that sets it is refused, so it has to start at
    // 0 after every load.
    EXPECT_EQ(levels->CurrentLevelTemplateIndex(), 0);
    // The hand-made levels in their order: Level1, Level2, ...
    ASSERT_GE(levels->LevelTemplates().size(), 3u);
    // Index 0 must be "Level1", index 1 "Level2" and so on, so a swapped, skipped or renamed level
    // fails at its own position.
    for (std::size_t i = 0; i < levels->LevelTemplates().size(); ++i)
        EXPECT_EQ(levels->LevelTemplates()[i], "Level" + std::to_string(i + 1));

    // Checked last so that it also covers errors logged while the assets were being read above.
    EXPECT_EQ(world.Log().Count(Engine::LogLevel::Error), 0u);
}

TEST(ShippedConfiguration, LevelTemplatesAreCheckedOnceRegistered) {
    TestWorld world({.contentDir = kShippedContent});
    Game::LoadConfiguration(world.GetEngine());
    // Leaves out everything from the third level on, so validation must stop at "Level3", whose
    // zero-based position gives the pointer /levelTemplates/2.
    RegisterDummyTemplates(world.GetEngine(), {"Level1", "Level2"});
    try {
        Game::ValidateLevelTemplates(world.GetEngine());
        // Reached only when validation does not throw; without it a silent pass would go
        // unnoticed.
        ADD_FAILURE() << "Level3 is not registered";
    } catch (const Engine::ContentError& error) {
        EXPECT_EQ(std::filesystem::path(error.File()).filename(), "LevelSystem.json");
        EXPECT_EQ(error.Pointer(), "/levelTemplates/2");
        EXPECT_NE(error.Expected().find("\"Level3\""), std::string::npos) << error.what();
    }
    const auto& listed = Game::LevelSystem::Get().LevelTemplates();
    // Starts at 2 because the first two names are already registered. The second validation on the
    // same engine must then pass, so an earlier failure leaves nothing behind that blocks it.
    for (std::size_t i = 2; i < listed.size(); ++i)
        world.GetEngine().GetTemplates().Register({listed[i], [](Engine::GameObject&) {}});
    EXPECT_NO_THROW(Game::ValidateLevelTemplates(world.GetEngine()));
}

// The economy: starting from the first-launch reward (the price of the first two stickmen) and
// winning every level of the table, a player who spends all he can buys at least one stickman
// on every level, and the prices never run away from the rewards.
TEST(ShippedConfiguration, RewardsKeepPaceWithPrices) {
    TestWorld world({.contentDir = kShippedContent});
    Game::LoadConfiguration(world.GetEngine());
    const Game::MergeConfig& merge = Game::Configuration::Get<Game::MergeConfig>();

    // Exactly the price of the first two purchases. If they cost 60 and 66, the player starts with
    // 126, buys both and has 0 left.
    std::int64_t money = merge.GetBuyCost(0) + merge.GetBuyCost(1);
    int bought = 0;
    // Spends as much as possible and returns how many were bought this time. The price depends on
    // the running total in bought, which is never reset, so each purchase raises the index for the
    // next one. Money that does not cover the next price stays for later levels.
    const auto buyAll = [&] {
        int now = 0;
        while (money >= merge.GetBuyCost(bought)) {
            money -= merge.GetBuyCost(bought++);
            ++now;
        }
        return now;
    };
    EXPECT_EQ(buyAll(), 2) << "the first-launch reward pays for the tutorial's two stickmen";
    // Takes the number of reward rows as the number of levels, so a longer table extends the
    // simulation by itself.
    for (int level = 1;
         level <=
         static_cast<int>(Game::Configuration::Get<Game::RewardsConfig>().GetRewards().size());
         ++level) {
        // The win reward is added to what was left over, so a level may pass thanks to earlier
        // savings and not only its own reward.
        money += Game::Configuration::Get<Game::RewardsConfig>().GetReward(level).GetWinReward();
        const int now = buyAll();
        // Fails where prices outgrow the rewards; the upper limit of 6 below catches the opposite,
        // rewards that outgrow the prices.
        EXPECT_GE(now, 1) << "level " << level;
        EXPECT_LE(now, 6) << "level " << level << ": more than a board of stickmen per level";
        const Game::Reward reward =
            Game::Configuration::Get<Game::RewardsConfig>().GetReward(level);
        EXPECT_LT(reward.GetLoseReward(), reward.GetWinReward()) << "level " << level;
    }
}

// Bad configurations, each made from a copy of the shipped one with one change.
struct BadCase {
    const char* what;
    // Receives the config folder of the temporary copy and may edit, add or remove files in it.
    std::function<void(const std::filesystem::path& config)> change;
    const char* file;  // file name the error names; "" for the config folder itself
    // A JSON pointer with zero-based array positions; "" stands for the document as a whole, which
    // the error message prints as "/".
    const char* pointer;
    // Matched as a substring, so a case can give just the telling words and need not repeat a long
    // list of known names.
    const char* expected;  // a part of the message
};

nlohmann::json ReadJson(const std::filesystem::path& file) {
    // The parser throws on a missing file or invalid JSON, so Patch works only on files that are
    // still well formed.
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

void WriteJson(const std::filesystem::path& file, const nlohmann::json& json) {
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before the loader opens it.
    std::ofstream(file) << json.dump(2);
}

// Sets (or adds) one field, or removes it when `value` is empty.
std::function<void(const std::filesystem::path&)> Patch(std::string file, std::string pointer,
                                                        std::optional<nlohmann::json> value) {
    // Captures by copy, because the returned function is kept in the case table and runs long
    // after the parameters are gone.
    return [=](const std::filesystem::path& config) {
        nlohmann::json json = ReadJson(config / file);
        const nlohmann::json::json_pointer at(pointer);
        // Assigning through the pointer creates a last key that does not exist yet, which the
        // unknown-field cases rely on. Removal goes through the parent: for "/class" the parent is
        // the whole document and the key is "class". It erases by key, so it suits object fields
        // and not array elements.
        if (value)
            json[at] = *value;
        else
            json[at.parent_pointer()].erase(at.back());
        WriteJson(config / file, json);
    };
}

// Opening the stream truncates the file, so the text replaces all of it. This is how a case gets
// content that is not JSON at all, which Patch cannot write.
std::function<void(const std::filesystem::path&)> Text(std::string file, std::string text) {
    return [=](const std::filesystem::path& config) { std::ofstream(config / file) << text; };
}

// Building the table touches no files: Patch and Text only return functions, which run when the
// test calls change. The pointers and messages rest on the shipped files, for example on a third
// row in mergeMatchCondition, so a change of content may call for a change here.
const BadCase kBadCases[] = {
    {"not JSON", Text("MergeConfig.json", R"({"class": "MergeConfig", "firstBuyCost": 60,)"),
     "MergeConfig.json", "", "valid JSON"},
    {"no class", Patch("CheatConfig.json", "/class", std::nullopt), "CheatConfig.json", "/class",
     "the field is missing"},
    {"wrong type", Patch("GenerallGameConfig.json", "/stressDestructionDuration", "long"),
     "GenerallGameConfig.json", "/stressDestructionDuration", "a number, found a string"},
    {"flag as a number", Patch("GameConfig.json", "/logsSettings/isUILogsEnabled", 1),
     "GameConfig.json", "/logsSettings/isUILogsEnabled", "true or false, found an integer"},
    {"percent below range", Patch("GenerallGameConfig.json", "/completeDestructionPercent", 0),
     "GenerallGameConfig.json", "/completeDestructionPercent", "an integer from 1 to 100, found 0"},
    {"percent above range", Patch("GenerallGameConfig.json", "/completeDestructionPercent", 101),
     "GenerallGameConfig.json", "/completeDestructionPercent",
     "an integer from 1 to 100, found 101"},
    {"percent not whole", Patch("GenerallGameConfig.json", "/completeDestructionPercent", 80.5),
     "GenerallGameConfig.json", "/completeDestructionPercent", "an integer"},
    {"negative duration", Patch("CameraBehaviourConfig.json", "/timeToRestore", -1),
     "CameraBehaviourConfig.json", "/timeToRestore", "a number of 0 or more, found -1"},
    {"negative starting count", Patch("MergeConfig.json", "/stickmanGroupUnits/0/count", -2),
     "MergeConfig.json", "/stickmanGroupUnits/0/count", "an integer of 0 or more, found -2"},
    {"row not an object", Patch("MergeConfig.json", "/mergeStickmanBuyRequests/1", 6),
     "MergeConfig.json", "/mergeStickmanBuyRequests/1", "an object, found an integer"},
    {"layer out of range", Patch("MergeConfig.json", "/plateLM/0", 32), "MergeConfig.json",
     "/plateLM/0", "an integer from 0 to 31, found 32"},
    {"unknown kind", Patch("MergeConfig.json", "/mergeMatchCondition/2/result", "Giant"),
     "MergeConfig.json", "/mergeMatchCondition/2/result",
     R"(one of "Baby", "Fat", "Girl", "Man", "Muscular", "Teenager", found "Giant")"},
    {"unknown enum name", Patch("LevelSystem.json", "/orderType", "Loop"), "LevelSystem.json",
     "/orderType", R"(one of "LevelLoop", "LevelRandom", found "Loop")"},
    {"missing field", Patch("GameConfig.json", "/cheatConfig", std::nullopt), "GameConfig.json",
     "/cheatConfig", "the field is missing"},
    {"unknown field", Patch("GenerallGameConfig.json", "/completeDestructionPercentage", 90),
     "GenerallGameConfig.json", "/completeDestructionPercentage", "no such field"},
    {"unknown field in a record", Patch("MergeConfig.json", "/mergeMatchCondition/0/third", "Fat"),
     "MergeConfig.json", "/mergeMatchCondition/0/third", R"(the fields here are "first")"},
    {"the run-time index is not stored", Patch("LevelSystem.json", "/currentLevelTemplateIndex", 2),
     "LevelSystem.json", "/currentLevelTemplateIndex", "no such field"},
    {"dangling reference", Patch("GameConfig.json", "/mergeConfig", "MergeConfigV2"),
     "GameConfig.json", "/mergeConfig",
     R"(the name of a MergeConfig asset, found "MergeConfigV2" (known: "MergeConfig"))"},
    {"reference to an asset of another class",
     Patch("GameConfig.json", "/rewardsConfig", "CheatConfig"), "GameConfig.json", "/rewardsConfig",
     R"(the name of a RewardsConfig asset, found "CheatConfig")"},
    {"reference to a class the content lacks", Patch("LevelSystem.json", "/levelDataDebug", "Boss"),
     "LevelSystem.json", "/levelDataDebug", "the content has no LevelData asset"},
    {"empty template name", Patch("LevelSystem.json", "/levelTemplates/1", ""), "LevelSystem.json",
     "/levelTemplates/1", "the name of a level template, or null"},
    {"no level to play", Patch("LevelSystem.json", "/levelTemplates", nlohmann::json::array()),
     "LevelSystem.json", "/levelTemplates", "at least one level"},
    {"empty reward table", Patch("RewardsConfig.json", "/rewards", nlohmann::json::array()),
     "RewardsConfig.json", "/rewards", "at least one row"},
    {"broken asset nobody names yet",
     [](const std::filesystem::path& config) {
         // Adds a file that no other asset refers to. It must still be refused, so assets are
         // checked because they are in the folder and not because something points at them.
         std::ofstream(config / "RewardsConfigOld.json")
             << R"({"class": "RewardsConfig", "rewards": [{"levelNumber": 1, "winReward": "x", "loseReward": 0}]})";
     },
     "RewardsConfigOld.json", "/rewards/0/winReward", "an integer, found a string"},
    {"missing root",
     [](const std::filesystem::path& config) {
         // With the asset gone there is no file to blame, so the error names the config folder and
         // the case leaves its file empty.
         std::filesystem::remove(config / "GameConfig.json");
     },
     "", "", "exactly one GameConfig asset"},
    {"two roots",
     [](const std::filesystem::path& config) {
         // The copy keeps its class field, so two files now claim to be the LevelSystem. The
         // message lists both names, as neither can be singled out as the wrong one.
         std::filesystem::copy_file(config / "LevelSystem.json", config / "LevelSystemOld.json");
     },
     "", "", "exactly one LevelSystem asset, found 2: LevelSystem.json, LevelSystemOld.json"},
};

TEST(BadConfiguration, EachFaultIsOneLineNamingTheFileAndTheField) {
    for (const BadCase& c : kBadCases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so changes never add up and each error comes from one change
        // alone.
        TempDir content;
        const std::filesystem::path config = content.Path() / "config";
        // Without the recursive option this copies the files directly inside the folder but not
        // what lies in subfolders.
        std::filesystem::copy(kShippedContent / "config", config);
        // Must come before loading, which reads the altered files. The world below is made anew in
        // each pass, so no assets carry over from the previous case.
        c.change(config);
        TestWorld world({.contentDir = content.Path()});
        try {
            Game::LoadConfiguration(world.GetEngine());
            ADD_FAILURE() << "loaded";
        } catch (const Engine::ContentError& error) {
            // Tests the first character: an empty name means the error belongs to the folder
            // itself.
            const std::filesystem::path expectedFile = *c.file ? config / c.file : config;
            EXPECT_EQ(std::filesystem::path(error.File()), expectedFile);
            EXPECT_EQ(error.Pointer(), c.pointer);
            // Searches only the expectation part of the error; file and pointer are compared in
            // full above, so a right message on the wrong field still fails.
            EXPECT_NE(error.Expected().find(c.expected), std::string::npos) << error.what();
            const std::string line = error.what();
            // Fixes the layout as file, pointer and expectation joined by ": ". For the missing
            // class the line ends in "CheatConfig.json: /class: " and then the expectation; with
            // an empty pointer the middle part is "/".
            EXPECT_EQ(line, error.File() + ": " + (*c.pointer ? c.pointer : "/") + ": " +
                                error.Expected());
            EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";
        }
    }
}

}  // namespace
