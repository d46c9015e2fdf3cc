// The level generator: every level it makes is valid level data within the frame budget, the
// same number gives the same level, and the levels vary as they go.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "engine/core/Errors.h"
#include "engine/core/Json.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelGenerator.h"
#include "game/content/LevelGeneratorConfig.h"
#include "tests/support/TestWorld.h"

using nlohmann::json;

namespace {

const std::filesystem::path kShipped = std::filesystem::path(STICKFLING_SOURCE_DIR) / "content";

class LevelGeneratorTest : public ::testing::Test {
protected:
    Game::LevelFile Read(const json& document, int levelNumber) {
        return Game::ReadLevelFile(
            Engine::JsonReader(document, "generated " + std::to_string(levelNumber)), _themes,
            _world.GetEngine().GetResources());
    }

    Testing::TestWorld _world{{.contentDir = kShipped}};
    Game::ThemeBook _themes = Game::ThemeBook::Load(kShipped / "themes");
    Game::LevelGeneratorConfig& _config =
        *_world.GetEngine().GetResources().LoadAll<Game::LevelGeneratorConfig>().at(0);
};

TEST_F(LevelGeneratorTest, EveryLevelOfATableOfSeedsIsValidAndWithinTheFigureBudget) {
    // Past the forty hand-made levels, three hundred levels deep, on the shipped seed and two
    // others.
    for (std::uint32_t seed : {_config.Seed(), 1u, 99991u}) {
        json document = json::parse(std::ifstream(kShipped / "config" / "LevelGenerator.json"));
        document["seed"] = seed;
        Game::LevelGeneratorConfig config;
        config.Load(Engine::JsonReader(document, "LevelGenerator.json"),
                    _world.GetEngine().GetResources());
        std::map<std::string, int> themes;
        for (int ordinal = 1; ordinal <= 300; ordinal += (ordinal < 60 ? 1 : 7)) {
            const int number = 40 + ordinal;
            SCOPED_TRACE(number);
            SCOPED_TRACE(seed);
            const json level0(Game::GenerateLevel(config, number, ordinal));
            Game::LevelFile level;
            try {
                level = Read(level0, number);
            } catch (const Engine::ContentError& error) {
                FAIL() << error.what() << "\n" << level0.dump(2);
            }
            // The frame budget of a collapse is its figures: within a fifth of the level's number,
            // and its figures of the configured cell.
            const bool boss = number % config.BossEvery() == 0;
            const float wanted = (boss ? config.BossFigures() : config.Figures()).At(ordinal);
            EXPECT_GE(level.FigureCount(), 20);
            EXPECT_LE(level.FigureCount(), static_cast<int>(wanted * 1.2f));
            EXPECT_EQ(level.figure.cell, config.Figure().cell);
            EXPECT_EQ(level.boss, boss);
            ++themes[level.theme.name];
        }
        EXPECT_GE(themes.size(), 5u) << "themes take turns";
    }
}

TEST_F(LevelGeneratorTest, TheSameNumberGivesTheSameLevelAndItsFileReadsTheSame) {
    const json first(Game::GenerateLevel(_config, 57, 17));
    EXPECT_EQ(first, json(Game::GenerateLevel(_config, 57, 17)));
    EXPECT_NE(first, json(Game::GenerateLevel(_config, 58, 18)));
    // Written out and read back as a file would be, it is the same level.
    const Game::LevelFile level = Read(first, 57);
    const Game::LevelFile again =
        Read(json::parse(Engine::PrettyJson(Game::GenerateLevel(_config, 57, 17))), 57);
    EXPECT_EQ(level.FigureCount(), again.FigureCount());
    ASSERT_EQ(level.units.size(), again.units.size());
    for (std::size_t i = 0; i < level.units.size(); ++i)
        EXPECT_EQ(level.units[i].position, again.units[i].position);
}

TEST_F(LevelGeneratorTest, ShapesVaryNeverRepeatAndBossesAreLarger) {
    std::set<std::string> shapes;
    std::string previous;
    int bossFigures = 0, bosses = 0, otherFigures = 0, others = 0;
    for (int ordinal = 1; ordinal <= 60; ++ordinal) {
        const int number = 40 + ordinal;
        const json document(Game::GenerateLevel(_config, number, ordinal));
        // The shape is named in the document's comment ("Generated level 41: tower of ...").
        const std::string comment = document["comment"];
        const std::string shape =
            comment.substr(comment.find(": ") + 2, comment.find(" of ") - comment.find(": ") - 2);
        shapes.insert(shape);
        EXPECT_NE(shape, previous) << number;
        previous = shape;
        const int figures = Read(document, number).FigureCount();
        if (document.value("boss", false)) {
            bossFigures += figures;
            ++bosses;
        } else {
            otherFigures += figures;
            ++others;
        }
    }
    EXPECT_EQ(shapes.size(), Game::GeneratedShapes().size()) << "every shape within 60 levels";
    ASSERT_GT(bosses, 0);
    EXPECT_GT(bossFigures / bosses, otherFigures / others);
}

TEST_F(LevelGeneratorTest, ABadConfigurationIsRefusedAtItsField) {
    struct Case {
        const char* pointer;
        json value;
    };
    // An unknown shape; figures too small for the physics, and as tall as a thrown Baby.
    for (const Case& c :
         {Case{"/shapes/1", "spiral"}, Case{"/figure/cell", {0.1, 0.5, 0.3}},
          Case{"/figure/cell", {0.4, 0.9, 0.4}}, Case{"/garbageCollector/deletePerSeconds", -1}}) {
        SCOPED_TRACE(c.pointer);
        json document = json::parse(std::ifstream(kShipped / "config" / "LevelGenerator.json"));
        document[json::json_pointer(c.pointer)] = c.value;
        Game::LevelGeneratorConfig config;
        try {
            config.Load(Engine::JsonReader(document, "LevelGenerator.json"),
                        _world.GetEngine().GetResources());
            ADD_FAILURE() << "loaded";
        } catch (const Engine::ContentError& error) {
            EXPECT_EQ(error.Pointer(), c.pointer);
        }
    }
}

}  // namespace
