// Bad configuration stops the game before it runs, with one line naming the file and field.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"
#include "tests/e2e/RunGame.h"
#include "tests/support/TestWorld.h"

using Testing::RunGame;
using Testing::TempDir;

namespace {

// A copy of the shipped content with one file replaced by `text`.
void CopyContentWith(const TempDir& content, const std::string& asset, const std::string& text) {
    const std::filesystem::path shipped = std::filesystem::path(STICKFLING_SOURCE_DIR) / "content";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(shipped)) {
        if (!entry.is_regular_file())
            continue;
        // The path below the content root is kept, so the copy has the same folders as the shipped
        // tree.
        const auto relative = std::filesystem::relative(entry.path(), shipped);
        std::ifstream in(entry.path());
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Matched by stem, without folder or extension: "Plate" replaces Plate.json wherever it
        // lies. An empty name matches no file, which gives an unchanged copy.
        content.Write(relative.string(), entry.path().stem() == asset ? text : body);
    }
}

// Gives the shipped file's text with only the patched fields changed, so the fault under test is
// the one difference from the shipped content. A merge patch replaces arrays as a whole: the
// levelTemplates case leaves exactly the two names it lists.
std::string Patched(const std::string& asset, const nlohmann::json& patch) {
    nlohmann::json json = Engine::ParseJsonFile(std::filesystem::path(STICKFLING_SOURCE_DIR) /
                                                "content/config" / (asset + ".json"));
    json.merge_patch(patch);
    return json.dump(2);
}

TEST(Configuration, EachKindOfFaultStopsTheGameWithOneClearLine) {
    struct Case {
        const char* name;
        const char* asset;
        std::string text;
        const char* pointer;
    };
    // The syntax case is cut off after its comma and expects just "/", which any pointer after the
    // file name satisfies. Array positions count from 0, so /levelTemplates/1 is the second name,
    // NoSuchLevel.
    const Case cases[] = {
        {"syntax", "GenerallGameConfig", R"({"class": "GenerallGameConfig", )", "/"},
        {"type", "GenerallGameConfig",
         Patched("GenerallGameConfig", {{"completeDestructionPercent", "most"}}),
         "/completeDestructionPercent"},
        {"range", "GenerallGameConfig",
         Patched("GenerallGameConfig", {{"completeDestructionPercent", 101}}),
         "/completeDestructionPercent"},
        {"dangling asset", "GameConfig", Patched("GameConfig", {{"mergeConfig", "NoSuchConfig"}}),
         "/mergeConfig"},
        {"dangling template", "LevelSystem",
         Patched("LevelSystem", {{"levelTemplates", {"Level1", "NoSuchLevel"}}}),
         "/levelTemplates/1"},
        {"destruction tuning", "FractureSettings",
         Patched("FractureSettings", {{"solverIterations", 0}}), "/solverIterations"},
        // Files nothing names at start-up are checked at start-up all the same.
        {"material", "Plate", R"({"class": "Material", "colour": [1, 1, 1]})", "/color"},
        {"settings of another class", "PhysicsSettings", R"({"class": "Material"})", "/class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New folders for each case, so neither a replaced file nor a save carries over into the
        // next one.
        TempDir content, save;
        CopyContentWith(content, c.asset, c.text);
        const auto result = RunGame({"--headless", "--frames", "3", "--content-dir",
                                     content.Path().string(), "--save-dir", save.Path().string()});
        EXPECT_EQ(result.exitStatus, 2) << result.out << result.err;
        // File and field are searched for as one piece, for instance "PhysicsSettings.json:
        // /class", so a message that names the right field in the wrong file fails.
        EXPECT_NE(result.err.find(std::string(c.asset) + ".json: " + c.pointer), std::string::npos)
            << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        // A run that plays reports "ran 3 frames", so the word must be missing here.
        EXPECT_EQ(result.out.find("ran"), std::string::npos)
            << "nothing runs on a bad configuration";
    }
}

// What a level designer runs after each change: the check alone, nothing played or saved.
TEST(Configuration, CheckContentNamesTheFirstFaultOrSummarisesInOneLine) {
    struct Case {
        const char* name;
        const char* file;  // stem of the file replaced; "" for the shipped content
        std::string text;
        const char* inErr;
    };
    // The faulty texts are written out by hand because a json value could not carry them: its
    // objects hold each key once, and 1e999 is beyond the range of a double.
    const Case cases[] = {
        {"shipped", "", "", ""},
        {"material", "Plate", R"({"class": "Material", "color": [1, 1, 1, 1, 1]})",
         "Plate.json: /color"},
        {"unknown class", "Plate", R"({"class": "Materiel", "color": [1, 1, 1]})",
         "Plate.json: /class: one of the asset classes"},
        {"number too large in a level", "Level2", R"({"rig": {"position": [0, 0, 1e999]}})",
         "Level2.json: /rig/position/2: a number in range, found 1e999"},
        {"key given twice in a screen", "WinScreen", R"({"dim": {}, "dim": {}})",
         R"(WinScreen.json: /dim: each key once in an object ("dim" is given twice))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir content;
        CopyContentWith(content, c.file, c.text);
        const auto result = RunGame({"--check-content", "--content-dir", content.Path().string()});
        // One line on standard error for a fault, none for the shipped content.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), *c.inErr ? 1 : 0)
            << result.err;
        if (*c.inErr == '\0') {
            EXPECT_EQ(result.exitStatus, 0) << result.err;
            // Both counts must begin with a digit from 1 to 9, so a check that looked at 0 files
            // or 0 levels does not pass as valid.
            EXPECT_TRUE(std::regex_search(
                result.out, std::regex("is valid: [1-9][0-9]* configuration files and [1-9][0-9]* "
                                       "levels checked\n$")))
                << result.out;
            // The pattern ties the summary to the end of the output but allows text before it; the
            // count of line ends rules out further lines.
            EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
        } else {
            EXPECT_EQ(result.exitStatus, 2);
            EXPECT_NE(result.err.find(c.inErr), std::string::npos) << result.err;
            EXPECT_EQ(result.out, "");
        }
    }
    // A folder with no content at all must give the same answer whether the game is asked to check
    // or to play.
    TempDir empty, save;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--check-content", "--content-dir", empty.Path().string()},
          {"--headless", "--frames", "3", "--content-dir", empty.Path().string(), "--save-dir",
           save.Path().string()}}) {
        const auto result = RunGame(arguments);
        EXPECT_EQ(result.exitStatus, 2);
        // Compared as a whole, not searched, so nothing else may appear on standard error.
        EXPECT_EQ(result.err, "stickfling: no content in " + empty.Path().string() +
                                  ": it has no config/ folder of .json files (give --content-dir "
                                  "the game's content folder)\n");
    }
}

}  // namespace
