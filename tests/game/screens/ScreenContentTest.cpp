// Bad screen data stops the game at start-up with the file and the field named.

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "tests/game/screens/Screens.h"

using Testing::GameWorld;

namespace {

TEST(ScreenContent, BadValuesAreRefusedNamingTheFileAndField) {
    // `file` is the path under the config folder without its extension. `message` is only a part
    // of the expected error, so a row may stop at the field's path where the wording does not
    // matter.
    struct Case {
        std::string file;
        nlohmann::json patch;
        std::string message;
    };
    // The path tells how deep the fault lies: a colour with two numbers is refused as a whole,
    // while in {1.0, 2.0, 0.0} only element 1, the 2.0, is named. In a new row, nlohmann reads a
    // braced list as an object only if every element is a pair that starts with a string; {310,
    // -5} becomes an array.
    const Case cases[] = {
        {"UIConfig",
         {{"winUIStateSwitchDelay", -1.0}},
         "UIConfig.json: /winUIStateSwitchDelay: a number of 0 or more"},
        {"UIConfig",
         {{"buttonActiveFirstColor", {1.0, 0.5}}},
         "UIConfig.json: /buttonActiveFirstColor: a colour"},
        {"UIConfig",
         {{"playButtonActiveSecondColor", {1.0, 2.0, 0.0}}},
         "UIConfig.json: /playButtonActiveSecondColor/1"},
        {"UIConfig",
         {{"failUIStateSwitchDelay", nullptr}},
         "UIConfig.json: /failUIStateSwitchDelay"},
        {"UIConfig", {{"buttonColour", {1, 1, 1}}}, "UIConfig.json: /buttonColour: no such field"},
        {"GameConfig",
         {{"uiConfig", "Nope"}},
         "GameConfig.json: /uiConfig: the name of a UIConfig asset"},
        {"ui/Canvas", {{"scaleMode", "Stretch"}}, "Canvas.json: /scaleMode"},
        {"ui/MenuScreen", {{"level", {{"fontSize", 0}}}}, "MenuScreen.json: /level/fontSize"},
        {"ui/MenuScreen",
         {{"buyButton", {{"size", {310, -5}}}}},
         "MenuScreen.json: /buyButton/size: a width and a height above 0"},
        {"ui/InGameScreen",
         {{"throwHint", {{"text", {{"align", "Middle"}}}}}},
         "InGameScreen.json: /throwHint/text/align"},
        {"ui/WinScreen",
         {{"continueButton", {{"lip", {{"border", 300}}}}}},
         "WinScreen.json: /continueButton/lip/border"},
        {"ui/LostScreen",
         {{"title", {{"colour", {1, 1, 1}}}}},
         "LostScreen.json: /title/colour: no such field"},
        {"ui/LostScreen", {{"restartButton", nullptr}}, "LostScreen.json: /restartButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.patch.dump());
        // A new game for each row, so one bad value cannot hide or cause the error of another.
        GameWorld game({.patches = {{c.file, c.patch}}});
        try {
            // Start() has to throw; coming back from it is the failure. Only ContentError is
            // caught, so an exception of another type fails the test instead of passing for a
            // refusal.
            game.Start();
            ADD_FAILURE() << "accepted";
        } catch (const Engine::ContentError& error) {
            // Prints the full text on a mismatch, as the row holds only a part of it.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
