// The screens as a player and a tester see them, through the built game: the report's widgets,
// a tap on the buy button found in it, and the pixels of the menu and in-game screens.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <glm/gtx/string_cast.hpp>

#include "engine/core/Json.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "tests/e2e/RunGame.h"
#include "tests/e2e/ScreenPixels.h"
#include "tests/support/TestWorld.h"

using Testing::Near;
using Testing::PixelAt;
using Testing::RunGame;
using Testing::ShippedColor;
using Testing::TempDir;

namespace {

// A player past the first launch and the tutorial, on level 3, owning a few stickmen (or, with
// `fullBoard`, one of each of the six kinds: a stickman on every plate and no pair to merge).
void SeedReturningPlayer(const std::filesystem::path& saveDir, int money, bool fullBoard = false) {
    // The store is a local, released when this function returns, so the seeding is over before the
    // caller starts the game on the same folder.
    auto store = Engine::SqliteKeyValueStore::Open(saveDir);
    // Each entry is a store key and its integer. Levels count from 0 here, so index 2 is the
    // player the menu shows at "level 3". The default stock is two babies, one fat and one girl:
    // four stickmen, with one pair.
    std::vector<std::pair<std::string, int>> entries{
        {"IsItFirstLaunch", 1},     {"IsMergeTutorial", 1},   {"IsItFirstInition", 1},
        {"HighScoreLevelIndex", 2}, {"LevelLoopIndexKey", 2}, {"BabyStickmanKey", 2},
        {"FatStickmanKey", 1},      {"GirlStickmanKey", 1},   {"MoneyCountKey", money}};
    if (fullBoard) {
        // Position 5 is BabyStickmanKey, so adding or moving an entry above it would change the
        // wrong key. Dropping the babies from two to one removes the only pair; the three kinds
        // added below bring the board to six different stickmen.
        entries[5].second = 1;
        for (const char* key : {"ManStickmanKey", "MuscularStickmanKey", "TeenagerStickmanKey"})
            entries.push_back({key, 1});
    }
    for (const auto& [key, value] : entries)
        store->SetInt(key, value);
}

// A script that taps a screen point at frame 10.
std::filesystem::path TapScript(const TempDir& dir, glm::vec2 tap) {
    // The braces decide the JSON: a list of pairs that each start with a string becomes an object,
    // any other list an array. This gives one "actions" array of two objects. The release carries
    // no position of its own, only its frame.
    return dir.Write(
        "tap.json",
        nlohmann::json({{"actions",
                         {{{"frame", 10}, {"action", "down"}, {"x", tap.x}, {"y", tap.y}},
                          {{"frame", 12}, {"action", "up"}}}}})
            .dump());
}

// Runs the game once on the given save and returns its parsed report. The save folder is kept
// between calls, so a second run continues from what the first one stored, and its report replaces
// the earlier file.
nlohmann::json RunWithReport(const TempDir& save, std::vector<std::string> extra) {
    const auto report = save.Path() / "report.json";
    std::vector<std::string> arguments{"--headless", "--save-dir", save.Path().string(), "--report",
                                       report.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const auto run = RunGame(arguments);
    // A function that returns a value cannot use ASSERT, so a bad exit is recorded and the parse
    // below is still tried.
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return Engine::ParseJsonFile(report);
}

// The result points into the report passed in, which must outlive it: keep the report in a
// variable rather than passing a temporary. The first widget with the name wins, and null means
// that none is listed.
const nlohmann::json* WidgetNamed(const nlohmann::json& report, const std::string& name) {
    for (const auto& widget : report["screens"]["widgets"])
        if (widget["name"] == name)
            return &widget;
    return nullptr;
}

// A widget's rectangle in screen points, with y growing upwards: min is the lower left corner and
// min.y + size.y the top edge. A box at (100, 200) of size (300, 80) has its centre at (250, 240).
struct Box {
    glm::vec2 min;
    glm::vec2 size;
    glm::vec2 Center() const { return min + size * 0.5f; }
};
// The report writes a rectangle as four numbers: x, y, width, height.
Box RectOf(const nlohmann::json& widget) {
    const auto& r = widget["rect"];
    return {{r[0].get<float>(), r[1].get<float>()}, {r[2].get<float>(), r[3].get<float>()}};
}

TEST(Screens, TheReportListsTheMenuAndATapOnItsBuyButtonBuys) {
    TempDir save;
    SeedReturningPlayer(save.Path(), 100);
    const nlohmann::json before = RunWithReport(save, {"--frames", "5"});
    EXPECT_EQ(before["screens"]["state"], "MenuUIState");
    EXPECT_EQ(before["screens"]["screen"], nlohmann::json({720, 1280}));
    const nlohmann::json* buy = WidgetNamed(before, "BuyButton");
    // Must stop the test here, since the lines below read through the pointer.
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ((*buy)["kind"], "Button");
    EXPECT_EQ((*buy)["screen"], "MenuScreen");
    EXPECT_EQ((*buy)["interactable"], true);
    EXPECT_EQ((*buy)["text"], "BUY ● 60");
    EXPECT_EQ((*WidgetNamed(before, "LevelCounter"))["text"], "level 3");
    EXPECT_EQ((*WidgetNamed(before, "MoneyCounter"))["text"], "100");
    EXPECT_EQ(WidgetNamed(before, "NextButton"), nullptr)
        << "cheat buttons are not drawn with cheats off";
    EXPECT_EQ(WidgetNamed(before, "ContinueButton"), nullptr) << "hidden screens are not listed";
    // Only the difference between the two runs is checked, so the count is taken before the
    // purchase.
    int freePlates = 0;
    for (const auto& plate : before["plates"])
        freePlates += plate["free"].get<bool>() ? 1 : 0;

    // The same player taps the centre of the button the report gave.
    TempDir scriptDir;
    const auto script = TapScript(scriptDir, RectOf(*buy).Center());
    // The release comes at frame 12, which leaves the rest of the 30 frames for the purchase to
    // take effect before the report.
    const nlohmann::json after =
        RunWithReport(save, {"--frames", "30", "--input-script", script.string()});
    // The label asked 60, so 100 - 60 = 40 is left; the next stickman then costs 66.
    EXPECT_EQ(after["store"]["MoneyCountKey"], 40);
    EXPECT_EQ(after["store"]["MergeCountBoughtKey"], 1);
    int freeAfter = 0;
    for (const auto& plate : after["plates"])
        freeAfter += plate["free"].get<bool>() ? 1 : 0;
    EXPECT_EQ(freeAfter, freePlates - 1);
    EXPECT_EQ((*WidgetNamed(after, "CostCounter"))["text"], "66");
    EXPECT_EQ(after["controllers"]["PlayerStatesController"], "AwaitPickUpPlayerState");
}

TEST(Screens, ATapOnBuyWithNoFreePlateSaysTheBoardIsFullAndBuysNothing) {
    TempDir save;
    // 100 covers the price of 60, so a refusal can only come from the full board, not from the
    // money.
    SeedReturningPlayer(save.Path(), 100, true);
    const nlohmann::json before = RunWithReport(save, {"--frames", "5"});
    for (const auto& plate : before["plates"])
        EXPECT_FALSE(plate["free"].get<bool>());
    EXPECT_EQ(WidgetNamed(before, "BoardFull"), nullptr) << "the notice waits for a purchase";

    TempDir scriptDir;
    const auto script = TapScript(scriptDir, RectOf(*WidgetNamed(before, "BuyButton")).Center());
    const nlohmann::json after =
        RunWithReport(save, {"--frames", "30", "--input-script", script.string()});
    EXPECT_EQ(after["store"]["MoneyCountKey"], 100);
    EXPECT_EQ(after["store"]["MergeCountBoughtKey"], 0);
    // Searches by kind and text rather than by name, so what counts is that the player can read
    // the message, whichever widget shows it.
    bool said = false;
    for (const auto& widget : after["screens"]["widgets"])
        said = said || (widget["kind"] == "Text" && widget["text"] == "Board full");
    EXPECT_TRUE(said) << after["screens"].dump();
}

// The buy button's two gradient colours, read near the top and the bottom of its face, beside the
// label; the pulse of the affordable button stays within the tolerance there.
TEST(Screens, TheMenuShowsTheBuyButtonAffordableOrNotAndThePlayButtonEnabled) {
    struct Case {
        int money;
        const char* first;
        const char* second;
    };
    // 500 is above the price of 60 and 0 below it. The strings are paths to the colours in the UI
    // config, so a change of palette there needs no change here.
    const Case cases[] = {{500, "/buttonActiveFirstColor", "/buttonActiveSecondColor"},
                          {0, "/buttonDeactivateFirstColor", "/buttonDeactivateSecondColor"}};
    // Filled once per case, for the comparison after the loop.
    glm::ivec3 tops[2];
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.money);
        TempDir save;
        SeedReturningPlayer(save.Path(), c.money);
        const auto shot = save.Path() / "menu.png";
        // Report and screenshot come from the same run, so the rectangles describe the very
        // picture that is measured.
        const nlohmann::json report =
            RunWithReport(save, {"--frames", "8", "--screenshot", shot.string()});
        const Engine::Screenshot image = Testing::ReadPng(shot);
        // The report's screen is 720 wide too, so its points can be used as pixel positions
        // without scaling.
        ASSERT_EQ(image.width, 720);
        for (const char* name : {"BuyButton", "PlayButton"}) {
            SCOPED_TRACE(name);
            const bool buy = std::string(name) == "BuyButton";
            const Box face = RectOf(*WidgetNamed(report, name));
            const glm::ivec3 first =
                ShippedColor("config/UIConfig.json", buy ? c.first : "/playButtonActiveFirstColor");
            const glm::ivec3 second = ShippedColor("config/UIConfig.json",
                                                   buy ? c.second : "/playButtonActiveSecondColor");
            const float inset = 10.0f;
            // Ten points in from the left edge, and from the top or bottom, is on the face but
            // clear of the label. The gradient runs from first at the top to second at the bottom:
            // on a face 100 high t is 0.1, so the upper point is a tenth of the way and the lower
            // one nine tenths.
            const glm::vec2 top(face.min.x + inset, face.min.y + face.size.y - inset);
            const glm::vec2 bottom(face.min.x + inset, face.min.y + inset);
            const float t = inset / face.size.y;
            EXPECT_TRUE(Near(PixelAt(image, top), Testing::Lerp(first, second, t), 16))
                << glm::to_string(PixelAt(image, top));
            EXPECT_TRUE(Near(PixelAt(image, bottom), Testing::Lerp(first, second, 1.0f - t), 16))
                << glm::to_string(PixelAt(image, bottom));
            if (buy)
                tops[i] = PixelAt(image, top);
        }
    }
    // The checks in the loop would still pass if the config gave both states the same colours;
    // this one would not.
    EXPECT_FALSE(Near(tops[0], tops[1], 30)) << "affordable and unaffordable look different";
}

// A first launch opens on the in-game screen: the level label and an empty destruction bar.
TEST(Screens, TheFirstLaunchShowsTheInGameScreenWithAnEmptyBar) {
    // Nothing is seeded: the empty save folder is what makes this a first launch.
    TempDir save;
    const auto shot = save.Path() / "in-game.png";
    const nlohmann::json report =
        RunWithReport(save, {"--frames", "8", "--screenshot", shot.string()});
    EXPECT_EQ(report["screens"]["state"], "InGameUIState");
    EXPECT_EQ((*WidgetNamed(report, "LevelCounter"))["text"], "level 1");
    const nlohmann::json* fill = WidgetNamed(report, "ProgressFill");
    ASSERT_NE(fill, nullptr);
    const Engine::Screenshot image = Testing::ReadPng(shot);
    ASSERT_EQ(image.width, 720);
    const Box bar = RectOf(*fill);
    const glm::ivec3 fillColor = ShippedColor("ui/InGameScreen.json", "/progressFill/color");
    // Samples near both ends and in the middle, at half height. For a rectangle starting at x =
    // 160 and 400 wide the points are x = 180, 360 and 540, so a partly filled bar is caught as
    // well as a full one.
    for (const float at : {0.05f, 0.5f, 0.95f}) {
        const glm::vec2 point(bar.min.x + bar.size.x * at, bar.Center().y);
        // For a colour that must not match, a larger tolerance is the stricter test: the pixel has
        // to be more than 40 away from the fill.
        EXPECT_FALSE(Near(PixelAt(image, point), fillColor, 40)) << at << ": the bar is empty";
    }
}

}  // namespace
