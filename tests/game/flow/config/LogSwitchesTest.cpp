/*
 * Checks that the four LogSwitches follow the logsSettings of the loaded root configuration and
 * are off when the content folder has none. The flag case copies the shipped configuration,
 * rewrites the root's JSON and runs LoadConfiguration before it reads the switches.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/core/config/LogSwitches.h"
#include "game/flow/config/ConfigurationLoader.h"
#include "tests/support/TestWorld.h"

namespace {

using Testing::TempDir;
using Testing::TestWorld;

const std::filesystem::path kShippedConfig =
    std::filesystem::path(STICKFLING_SOURCE_DIR) / "content" / "config";

TEST(LogSwitches, WithoutARootEverySwitchIsOffAndNothingIsLogged) {
    TempDir content;
    TestWorld world({.contentDir = content.Path()});
    EXPECT_FALSE(Game::LogSwitches::Level());
    EXPECT_FALSE(Game::LogSwitches::Player());
    EXPECT_FALSE(Game::LogSwitches::UI());
    EXPECT_FALSE(Game::LogSwitches::Camera());
    EXPECT_TRUE(world.Log().Entries().empty());
}

// Each flag of the root's LogsSettings drives its own switch and no other.
TEST(LogSwitches, EachFlagSwitchesItsOwnFamily) {
    const char* const flags[] = {"isLevelLogsEnabled", "isPlayerLogsEnabled", "isUILogsEnabled",
                                 "isCameraLogsEnabled"};
    // One flag is true per pass: with on = 2 only isUILogsEnabled is set, so UI() must be true and
    // the other three false. All four are written, so the shipped values don't matter.
    for (int on = 0; on < 4; ++on) {
        SCOPED_TRACE(flags[on]);
        TempDir content;
        std::filesystem::copy(kShippedConfig, content.Path() / "config");
        const std::filesystem::path root = content.Path() / "config" / "GameConfig.json";
        nlohmann::json json = nlohmann::json::parse(std::ifstream(root));
        for (int i = 0; i < 4; ++i)
            json["logsSettings"][flags[i]] = (i == on);
        // The temporary stream closes at the end of this statement, so the whole JSON is on disk
        // before it is loaded.
        std::ofstream(root) << json.dump();

        TestWorld world({.contentDir = content.Path()});
        Game::LoadConfiguration(world.GetEngine());
        EXPECT_EQ(Game::LogSwitches::Level(), on == 0);
        EXPECT_EQ(Game::LogSwitches::Player(), on == 1);
        EXPECT_EQ(Game::LogSwitches::UI(), on == 2);
        EXPECT_EQ(Game::LogSwitches::Camera(), on == 3);
    }
}

}  // namespace
