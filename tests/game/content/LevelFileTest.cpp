// Reading level documents: figure layouts, platform parts, scenery, the framed camera, and the
// message bad level data gets.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Errors.h"
#include "game/content/LevelFile.h"
#include "game/content/Scenery.h"
#include "tests/support/TestWorld.h"

using Game::LevelFile;
using nlohmann::json;

namespace {

const std::filesystem::path kShipped = std::filesystem::path(STICKFLING_SOURCE_DIR) / "content";

// A level on the shipped themes and materials: a 3 x 3 platform whose top is at 0.6, 13 m ahead.
class LevelFileTest : public ::testing::Test {
protected:
    // Reads a document from memory under the name Test.json, the file name that errors are
    // expected to carry.
    LevelFile Read(const json& document) {
        return Game::ReadLevelFile(Engine::JsonReader(document, "Test.json"), _themes,
                                   _world.GetEngine().GetResources());
    }

    // A valid level around the given units. The platform's top is its centre plus half its height,
    // 0.25 + 0.35 = 0.6, and it reaches from z = 10.5 to 13.5. No camera is given, so a test that
    // wants one adds it.
    static json Level(json units) {
        return {{"theme", "Meadow"},
                {"platform", {{"position", {0, 0.25, 12}}, {"size", {3, 0.7, 3}}}},
                {"buildUnits", std::move(units)}};
    }
    // The default position stands exactly on that platform's top, in the middle. Tests move a unit
    // off it to provoke an error, or when they bring their own platform.
    static json Unit(json layers, json position = {0, 0.6, 12}) {
        return {{"name", "U"}, {"position", std::move(position)}, {"layers", std::move(layers)}};
    }

    Testing::TestWorld _world{{.contentDir = kShipped}};
    Game::ThemeBook _themes = Game::ThemeBook::Load(kShipped / "themes");
};

TEST_F(LevelFileTest, LayersPlaceTheirFiguresByCountByCellsOrAsAHollowFrame) {
    struct Case {
        const char* name;
        json layer;
        std::vector<glm::vec2> figures;  // of the first layer, in order
        std::size_t layers;
    };
    // The distance between neighbouring figures. Two figures side by side are centred on the unit,
    // so they stand at -0.15 and 0.15.
    const float x = 0.3f, z = 0.3f;
    const Case cases[] = {
        {"a 2 x 1 grid, twice", {{"count", {2, 1}}, {"repeat", 2}}, {{-x / 2, 0}, {x / 2, 0}}, 2},
        {"a grid moved by its offset",
         {{"count", {1, 1}}, {"offset", {0.5, -0.3}}},
         {{0.5f, -0.3f}},
         1},
        // Rows are listed far first: the last row is the one nearest the rig (-Z).
        {"cells", {{"cells", {"#.", ".#"}}}, {{-x / 2, z / 2}, {x / 2, -z / 2}}, 1},
        {"a hollow 3 x 3 has no middle",
         {{"count", {3, 3}}, {"hollow", true}},
         {{-x, -z}, {0, -z}, {x, -z}, {-x, 0}, {x, 0}, {-x, z}, {0, z}, {x, z}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelFile level = Read(Level({Unit({c.layer})}));
        ASSERT_EQ(level.units.size(), 1u);
        // A repeated layer is expanded while reading: one entry with a repeat of 2 must come back
        // as two layers.
        ASSERT_EQ(level.units[0].layers.size(), c.layers);
        const auto& figures = level.units[0].layers[0];
        // Must hold before the loop, which uses one index for both lists.
        ASSERT_EQ(figures.size(), c.figures.size());
        // Figures are offsets from their unit, so a unit at z = 12 still gives values around 0.
        // The second component is the depth along z, not a height.
        for (std::size_t i = 0; i < figures.size(); ++i) {
            EXPECT_NEAR(figures[i].x, c.figures[i].x, 1e-5f) << i;
            EXPECT_NEAR(figures[i].y, c.figures[i].y, 1e-5f) << i;
        }
    }
}

TEST_F(LevelFileTest, BadLevelDataNamesTheFieldAndWhatWasExpected) {
    struct Case {
        const char* name;
        json document;
        const char* pointer;
        const char* expected;  // a part of the message
    };
    // A layer that is valid by itself, so in the documents built on it only the field changed
    // afterwards can be at fault.
    const json grid = {{"count", {2, 2}}};
    json unknownTheme = Level({Unit({grid})});
    unknownTheme["theme"] = "Lunar";
    json roundAndOval = Level({Unit({grid})});
    // A list of parts instead of the single object that Level writes, which is why this error
    // points into /platform/0 while the bad material below is found at /platform/material.
    roundAndOval["platform"] = {
        {{"shape", "round"}, {"position", {0, 0.25, 12}}, {"size", {3, 0.7, 2}}}};
    json unknownMaterial = Level({Unit({grid})});
    unknownMaterial["platform"]["material"] = "Gold";
    // Scenery positions are x and z only. This one lies at z = 5, straight between the rig and the
    // platform.
    json inTheLane = Level({Unit({grid})});
    inTheLane["scenery"] = {{"items", {{{"kind", "rock"}, {"position", {0, 5}}}}}};
    // The position (8, 20) is clear of the lane, so the kind is the only thing left to complain
    // about. The same holds for the cactus below.
    json unknownKind = Level({Unit({grid})});
    unknownKind["scenery"] = {{"items", {{{"kind", "volcano"}, {"position", {8, 20}}}}}};
    // A cactus is a known kind, unlike the volcano, but the Meadow theme has no colour slot for
    // it. The two cases therefore expect different messages at the same pointer.
    json themeLacksColours = Level({Unit({grid})});
    themeLacksColours["scenery"] = {{"items", {{{"kind", "cactus"}, {"position", {8, 20}}}}}};
    // Ten layers make a tower too tall for the aiming view written here. All three shots are
    // spelled out so that the reader has a complete camera and fails on the framing, not on a
    // missing field.
    json cameraMisses = Level({Unit({{{"count", {2, 2}}, {"repeat", 10}}})});
    cameraMisses["camera"] = {{"merge",
                               {{"position", {0, 10, -4}},
                                {"rotation", {68, 0, 0}},
                                {"fieldOfView", 48},
                                {"priority", 5}}},
                              {"aim",
                               {{"position", {0, 4.6, -6.5}},
                                {"rotation", {30, 0, 0}},
                                {"fieldOfView", 60},
                                {"priority", 1}}},
                              {"ragdoll",
                               {{"position", {0, 4.6, -6.5}},
                                {"rotation", {16, 0, 0}},
                                {"fieldOfView", 60},
                                {"priority", 1}}},
                              {"blendTime", 0.6},
                              {"blendEase", "InOutSine"}};
    // Some cases rest on sums. Four figures across, centred on x = 1.2, stand from 0.75 to 1.65,
    // beyond the platform's edge at 1.5. Units only 0.1 apart overlap, as figures are 0.3 apart.
    // Four layers of 10 by 10 make 400 figures, over the limit of 300.
    const Case cases[] = {
        {"unknown theme", unknownTheme, "/theme", "a theme of content/themes"},
        {"count and cells", Level({Unit({{{"count", {1, 1}}, {"cells", {"#"}}}})}),
         "/buildUnits/0/layers/0", "either \"count\""},
        {"a strange cell", Level({Unit({{{"cells", {"##", "#x"}}}})}),
         "/buildUnits/0/layers/0/cells/1", "found 'x'"},
        {"cells without a figure", Level({Unit({{{"cells", {"..", "."}}}})}),
         "/buildUnits/0/layers/0/cells", "at least one figure"},
        {"hollow beside cells", Level({Unit({{{"cells", {"#"}}, {"hollow", true}}})}),
         "/buildUnits/0/layers/0/hollow", "draw the hollow"},
        {"a round part that is oval", roundAndOval, "/platform/0/size", "as wide as deep"},
        {"a material neither slot nor asset", unknownMaterial, "/platform/material",
         "a colour slot of the theme \"Meadow\""},
        {"a unit floating above the platform", Level({Unit({grid}, {0, 1.0, 12})}),
         "/buildUnits/0/position", "stands on no platform part"},
        {"a unit over the platform's edge", Level({Unit({{{"count", {4, 1}}}}, {1.2, 0.6, 12})}),
         "/buildUnits/0/position", "stands on no platform part"},
        {"two units in one place", Level({Unit({grid}), Unit({grid}, {0.1, 0.6, 12})}),
         "/buildUnits/1/position", "share cells with \"U\""},
        {"scenery in the throwing lane", inTheLane, "/scenery/items/0/position",
         "out of the throwing lane"},
        {"an unknown scenery kind", unknownKind, "/scenery/items/0/kind", "a scenery kind"},
        {"a kind the theme has no colours for", themeLacksColours, "/scenery/items/0/kind",
         "needs the slot \"cactus\""},
        {"a camera that misses the structure's top", cameraMisses, "/camera/aim", "out of view"},
        {"too many figures", Level({Unit({{{"count", {10, 10}}, {"repeat", 4}}})}), "/buildUnits",
         "at most 300 figures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)Read(c.document);
            ADD_FAILURE() << "read without an error";
        } catch (const Engine::ContentError& error) {
            EXPECT_EQ(error.File(), "Test.json");
            // The pointer must match exactly, but only a part of the message is compared, so its
            // wording can change around that part.
            EXPECT_EQ(error.Pointer(), c.pointer) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
                << error.what();
        }
    }
}

TEST_F(LevelFileTest, FiguresStandOnARoundPartOrAnotherPartAtTheirBaseHeight) {
    // The two units stand at different heights, 1.5 and 0.6, each on the top of its own part: 0.7
    // + 0.8 for the round one and 0.25 + 0.35 for the turned square.
    json level = Level(
        {Unit({{{"count", {3, 3}}}}, {0, 1.5, 12}), Unit({{{"count", {2, 2}}}}, {3, 0.6, 12})});
    level["platform"] = {
        {{"shape", "round"}, {"position", {0, 0.7, 12}}, {"size", {1.6, 1.6, 1.6}}},
        {{"position", {3, 0.25, 12}}, {"size", {1.2, 0.7, 1.2}}, {"yaw", 45}}};
    const LevelFile read = Read(level);
    // Nine figures on the round part and four on the square.
    EXPECT_EQ(read.FigureCount(), 13);
    EXPECT_TRUE(read.platform[0].round);
    EXPECT_FLOAT_EQ(read.platform[0].Top(), 1.5f);
    // The turned square still holds a 2 x 2 at its centre, not a figure at its corner.
    EXPECT_TRUE(read.platform[1].Covers({3.0f, 12.0f}));
    // The point is 0.55 from the centre on both axes, which a square with half sides of 0.6 would
    // cover if it were not turned. Turned by 45 degrees, the point lies about 0.78 out along one
    // of its axes, past the edge.
    EXPECT_FALSE(read.platform[1].Covers({3.55f, 12.55f}));
}

TEST_F(LevelFileTest, WithoutACameraTheAimShotFramesTheWholeStructure) {
    struct Case {
        const char* name;
        json units;
        json platform;
    };
    // Three shapes that strain the framing differently: tall, tall on a raised base, and wide but
    // close. In each the units start at the platform's top; the slab's is 1.25 + 1.35 = 2.6.
    const Case cases[] = {
        {"the shipped tower",
         {Unit({{{"count", {4, 4}}, {"repeat", 3}}, {{"count", {3, 3}}, {"repeat", 5}}})},
         {{"position", {0, 0.25, 12}}, {"size", {3, 0.7, 3}}}},
        {"twelve layers on a high slab",
         {Unit({{{"count", {3, 3}}, {"repeat", 12}}}, {0, 2.6, 14})},
         {{"position", {0, 1.25, 14}}, {"size", {2, 2.7, 2}}}},
        {"a wide wall near the rig",
         {Unit({{{"count", {28, 1}}, {"repeat", 4}}}, {0, 0.6, 8})},
         {{"position", {0, 0.25, 8}}, {"size", {9, 0.7, 1.2}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Level's own platform is replaced before reading, because the units of a case stand on
        // the one given with it.
        json document = Level(c.units);
        document["platform"] = c.platform;
        const LevelFile level = Read(document);
        glm::vec3 low, high;
        level.StructureBounds(low, high);
        // Tested at the portrait ratio of 720 to 1280, where width is the scarce side. That makes
        // the wall the hard case: 28 figures span about 8.1 metres between the outer centres.
        EXPECT_FALSE(Game::CornerOutOfView(level.camera.aim, low, high, 720.0f / 1280.0f));
        // Behind the rig, looking down a little at what stands ahead of it.
        EXPECT_LT(level.camera.aim.pose.position.z, level.rig.position.z);
        EXPECT_GT(level.camera.aim.pose.rotation.x, 0.0f);
        EXPECT_LT(level.camera.aim.pose.rotation.x, 35.0f);
    }
}

// Scatters the same count twice with one seed and once with another: equal seeds must give equal
// scenery, and a different seed must change something.
TEST(Scenery, AScatterIsItsSeedsAndKeepsOffThePlatformAndOutOfTheLane) {
    const Game::SceneryKeepOut keepOut;
    const std::vector<std::string> kinds = {"tree", "rock", "bush"};
    const auto first = Game::ScatterScenery(20, 7, kinds, keepOut, -0.1f);
    const auto again = Game::ScatterScenery(20, 7, kinds, keepOut, -0.1f);
    const auto other = Game::ScatterScenery(20, 8, kinds, keepOut, -0.1f);
    ASSERT_EQ(first.size(), 20u);
    ASSERT_EQ(again.size(), first.size());
    bool differs = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].kind, again[i].kind);
        EXPECT_EQ(first[i].position, again[i].position);
        // The size of the other scatter is not asserted, so the index is checked before use. A
        // single changed position is enough.
        differs = differs || (i < other.size() && other[i].position != first[i].position);
        const Game::SceneryKind* kind = Game::FindSceneryKind(first[i].kind);
        ASSERT_NE(kind, nullptr);
        // The kind's radius grows with the item's scale, so a large tree has to keep further away
        // than a small one.
        EXPECT_FALSE(keepOut.Blocks({first[i].position.x, first[i].position.z},
                                    kind->radius * first[i].scale));
        EXPECT_FLOAT_EQ(first[i].position.y, -0.1f);
    }
    EXPECT_TRUE(differs);
    EXPECT_TRUE(keepOut.Blocks({0.0f, 5.0f}, 0.5f)) << "the lane";
    EXPECT_TRUE(keepOut.Blocks({0.0f, 12.0f}, 0.5f)) << "the platform";
    // Shows that the keep-out does not simply block everything: at the platform's depth but 9
    // metres to the side, a place is free.
    EXPECT_FALSE(keepOut.Blocks({9.0f, 12.0f}, 0.5f));
}

TEST(Themes, ABadThemeNamesItsFieldAndTheShippedOnesRead) {
    // The smallest theme the cases start from: a sky and two colours, with no slot for any
    // scenery.
    const json base = {{"sky", {{"top", {0.1, 0.2, 0.3}}, {"bottom", {0.4, 0.5, 0.6}}}},
                       {"colors", {{"ground", {0.5, 0.5, 0.5}}, {"platform", {0.4, 0.4, 0.4}}}}};
    struct Case {
        json patch;
        const char* pointer;
    };
    // Merged into the base as a JSON merge patch, where null removes a key. The missing platform
    // colour is therefore reported at its parent, /colors. The 2 in the sky's top colour is the
    // second of three numbers, hence index 1.
    const Case cases[] = {
        {{{"colors", {{"platform", nullptr}}}}, "/colors"},
        {{{"sky", {{"top", {0.1, 2, 0.3}}}}}, "/sky/top/1"},
        {{{"scenery", {"tree"}}}, "/scenery/0"},
        {{{"scenery", {"igloo"}}}, "/scenery/0"},
        {{{"fog", true}}, "/fog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        // A fresh copy for each case, since merge_patch changes the document in place and the
        // faults would otherwise pile up.
        json theme = base;
        theme.merge_patch(c.patch);
        try {
            (void)Game::ThemeBook::Read(Engine::JsonReader(theme, "Bad.json"), "Bad");
            ADD_FAILURE() << "read without an error";
        } catch (const Engine::ContentError& error) {
            EXPECT_EQ(error.Pointer(), c.pointer) << error.what();
        }
    }
    // The shipped themes are loaded without a try block, so an error in one of them fails the test
    // by its exception.
    const Game::ThemeBook shipped = Game::ThemeBook::Load(kShipped / "themes");
    EXPECT_GE(shipped.Names().size(), 8u);
    for (const std::string& name : shipped.Names())
        EXPECT_FALSE(shipped.Find(name)->scenery.empty()) << name;
}

}  // namespace
