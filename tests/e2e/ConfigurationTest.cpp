// Bad configuration stops the game before it runs, with one line naming the file and field.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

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
        const auto relative = std::filesystem::relative(entry.path(), shipped);
        std::ifstream in(entry.path());
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        content.Write(relative.string(), entry.path().stem() == asset ? text : body);
    }
}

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
         Patched("LevelSystem", {{"levelTemplates", {"Level1", "Level9"}}}), "/levelTemplates/1"},
        {"destruction tuning", "FractureSettings",
         Patched("FractureSettings", {{"solverIterations", 0}}), "/solverIterations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir content, save;
        CopyContentWith(content, c.asset, c.text);
        const auto result = RunGame({"--headless", "--frames", "3", "--content-dir",
                                     content.Path().string(), "--save-dir", save.Path().string()});
        EXPECT_EQ(result.exitStatus, 2) << result.out << result.err;
        EXPECT_NE(result.err.find(std::string(c.asset) + ".json: " + c.pointer), std::string::npos)
            << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(result.out.find("ran"), std::string::npos)
            << "nothing runs on a bad configuration";
    }
}

}  // namespace
