/*
 * Runs the built game with one command line after another and compares its exit status and its two
 * output streams with what is expected. A table covers accepted and refused options: accepted ones
 * end with 0 and speak on standard output, refused ones end with 2 and name the trouble on
 * standard error. A second test reads the help text. The cases share no state, so their order does
 * not matter.
 */
#include <gtest/gtest.h>

#include "tests/e2e/RunGame.h"

using Testing::RunGame;

namespace {

TEST(CommandLine, ExitStatusAndWhatIsPrinted) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* inOut;  // expected on standard output ("" for nothing to check)
        const char* inErr;  // expected on standard error
    };
    // Neighbouring rows mark the edge of a rule: --fps 30 passes with --headless, --fps 0 is
    // refused, and --fps 30 without --headless is told to add it.
    const Case cases[] = {
        {{"--headless", "--frames", "30"}, 0, "ran 30 frames", ""},
        {{"--headless", "--frames", "5", "--seed", "9"}, 0, "seed 9", ""},
        {{"--help"}, 0, "--frames", ""},
        {{"--version"}, 0, "stickfling ", ""},
        {{"--bogus"}, 2, "", "Usage:"},
        {{"--headless", "--frames", "many"}, 2, "", "--frames"},
        {{"--headless", "--frames", "0"}, 2, "", "Usage:"},
        {{"--headless"}, 2, "", "--frames"},
        {{"--headless", "--frames", "3", "--seed", "-1"}, 2, "", "Usage:"},
        {{"--headless", "--frames", "3", "extra"}, 2, "", "Usage:"},
        {{"--headless", "--frames", "3", "--screen", "720by1280"},
         2,
         "",
         "--screen: expected WIDTHxHEIGHT"},
        {{"--headless", "--frames", "3", "--screen", "0x1280"}, 2, "", "--screen"},
        {{"--headless", "--frames", "3", "--screen", "1080x1920"}, 0, "ran 3 frames", ""},
        {{"--headless", "--input-script", "/nonexistent/script.json"},
         2,
         "",
         "script.json: /: a readable file"},
        {{"--headless", "--frames", "3", "--screenshot-at", "2"},
         2,
         "",
         "--screenshot-at needs --screenshot"},
        {{"--headless", "--frames", "3", "--fps", "30"}, 0, "ran 3 frames", ""},
        {{"--headless", "--frames", "3", "--fps", "0"}, 2, "", "--fps"},
        {{"--frames", "3", "--fps", "30"}, 2, "", "add --headless"},
        {{"--headless", "--frames", "3", "--save-dir", ""}, 2, "", "--save-dir: give a folder"},
        {{"--headless", "--input-script", "/dev/zero"},
         2,
         "",
         "/dev/zero: /: a regular file of at most 16 MiB"},
        {{"--check-content", "--frames", "3"}, 2, "", "drop --frames"},
    };
    for (const Case& c : cases) {
        // The arguments joined with spaces, so that a failure names the command line it came from.
        std::string joined;
        for (const auto& a : c.arguments)
            joined += a + " ";
        SCOPED_TRACE(joined);
        const auto run = RunGame(c.arguments);
        EXPECT_EQ(run.exitStatus, c.status) << run.out << run.err;
        // Searching for "" finds it at position 0, never npos, so rows with nothing to check on a
        // stream pass without a special case.
        EXPECT_NE(run.out.find(c.inOut), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.inErr), std::string::npos) << run.err;
    }
}

// Looks for phrases that must be in the help and for tags that must not. The tag ":DIR" carries
// its colon so that it does not match the wanted "--content-dir DIR".
TEST(CommandLine, HelpSaysEachOptionsDefaultAndTheExitStatusesInWords) {
    const auto run = RunGame({"--help"});
    ASSERT_EQ(run.exitStatus, 0);
    for (const char* said :
         {"--frames N", "--content-dir DIR", "--save-dir DIR", "--screen WxH",
          "--input-script FILE", "~/.local/share/stickfling", "$XDG_DATA_HOME/stickfling",
          "installed with the program", "(default 720x1280", "(default 60)",
          "Exit status:", "  0  ", "  1  ", "  2  "})
        EXPECT_NE(run.out.find(said), std::string::npos) << said << "\n" << run.out;
    // The parser's own type tags say nothing to a player.
    for (const char* tag : {" INT", " UINT", " TEXT", ":DIR", "in ["})
        EXPECT_EQ(run.out.find(tag), std::string::npos) << tag << "\n" << run.out;
}

}  // namespace
