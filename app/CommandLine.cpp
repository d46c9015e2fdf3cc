/*
 * Turns argv into a CommandLine, or into an exit status with the text that explains it already
 * printed. CLI11 first fills the fields through references and checks single values: type, range,
 * an existing folder. The rules between options are then tested in a fixed order, and the first
 * broken one is reported with the help text and status 2. Where a value alone cannot show whether
 * the user typed an option, its count() is asked instead. The result holds options when the
 * program should go on.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <ostream>

namespace App {

namespace {
constexpr const char* kVersion = STICKFLING_VERSION;

// "720x1280" into its two sides, each 1 to 16384 pixels.
bool ParseScreen(const std::string& text, int& width, int& height) {
    // The first 'x' splits the text: in "720x1280" it is at 3, giving "720" and "1280". A second
    // 'x' lands in the right-hand part and fails the digit test there.
    const auto x = text.find('x');
    // Refuses "720", "x1280" and "720x", where a side is missing.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size())
        return false;
    // At most five digits keeps std::stoi from overflowing and throwing, as 99999 is the largest
    // value it can meet. The digit test also shuts out signs and spaces, which stoi would accept.
    const auto number = [](const std::string& part, int& out) {
        if (part.empty() || part.size() > 5 ||
            part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        // The value is stored before its range is tested, so a refused side such as 99999 still
        // changes the output. The caller must drop both sides when the result is false.
        out = std::stoi(part);
        return out >= 1 && out <= 16384;
    };
    return number(text.substr(0, x), width) && number(text.substr(x + 1), height);
}
}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                             std::ostream& err) {
    // The options below are bound to these fields by reference and written during parse(). A field
    // whose option is absent keeps the default of the struct.
    CommandLine options;
    CLI::App app("Stickfling: buy and merge stickmen, then fling them at the tower.", "stickfling");
    app.set_version_flag("--version", std::string("stickfling ") + kVersion,
                         "Print the version and exit");
    app.set_help_flag("-h,--help", "Print this help and exit");
    // Placeholders in words (N, DIR, FILE) rather than the parser's type tags; ranges and
    // defaults are said in each description.
    const auto number = [](int low, int high) { return CLI::Range(low, high).description(""); };
    // This pointer, like the other option pointers kept here, is for the checks after the parse,
    // which ask whether the option was given.
    CLI::Option* check = app.add_flag(
        "--check-content", options.checkContent,
        "Check every level and configuration file, print a one-line summary and exit (status 2 "
        "and the file and field of the first fault)");
    app.add_flag("--headless", options.headless,
                 "Run without a window, on a fixed frame time of 1/fps s, with scripted input "
                 "(needs --frames N or an --input-script)");
    // Kept because --fps 60 leaves the same value as no --fps at all, and a window has to refuse
    // the first.
    CLI::Option* fps =
        app.add_option("--fps", options.fps,
                       "Frames per second of a headless run, 1 to 1000, which fix its frame time "
                       "(default 60)")
            ->type_name("N")
            ->check(number(1, 1000));
    // The range starts at 1, which leaves 0 free to mean that no frame count was given. The tests
    // below rely on that.
    app.add_option("--frames", options.frames,
                   "Frames to run, 1 or more (default: a window runs until it is closed; a "
                   "headless run plays its input script and two seconds more)")
        ->type_name("N")
        ->check(number(1, 100000000));
    // No range is needed: text that does not fit the unsigned 32-bit field, such as -1, already
    // fails in the parse.
    app.add_option("--seed", options.seed, "Seed of the game's random numbers (default 0)")
        ->type_name("S");
    // A folder that does not exist is a parse error here, so it ends with status 2. --save-dir has
    // no such check, so a save folder that does not exist yet passes.
    CLI::Option* contentDir =
        app.add_option("--content-dir", options.contentDir,
                       "Folder of the shipped data (default: the content installed with the "
                       "program, else ./content, else the source tree's content/)")
            ->type_name("DIR")
            ->check(CLI::ExistingDirectory.description(""));
    CLI::Option* saveDir =
        app.add_option("--save-dir", options.saveDir,
                       "Folder of the saves (default $XDG_DATA_HOME/stickfling, or "
                       "~/.local/share/stickfling when XDG_DATA_HOME is not set)")
            ->type_name("DIR");
    app.add_flag("--print-store", options.printStore,
                 "Print the stored progress keys and values after the run");
    app.add_option("--input-script", options.inputScript,
                   "Play this JSON timeline of pointer, touch and key actions (headless only; "
                   "docs/input-script.md)")
        ->type_name("FILE");
    // One text holds two numbers, so it is parsed into this local and split by ParseScreen
    // afterwards. It must stay alive until parse() has run, as the option refers to it.
    std::string screen;
    app.add_option("--screen", screen,
                   "Screen size in pixels (default 720x1280, portrait); sizes the window, "
                   "shrunk to fit the display, instead of the size it was left at")
        ->type_name("WxH");
    app.add_option("--report", options.report,
                   "Write a JSON report of the end state of the run to this file")
        ->type_name("FILE");
    app.add_option("--screenshot", options.screenshot,
                   "Write a PNG of the last frame (drawn off-screen in a headless run)")
        ->type_name("FILE");
    // Starts at 1 as well, so that 0 means the last frame.
    app.add_option("--screenshot-at", options.screenshotAt,
                   "Take the screenshot at frame N instead of the last one")
        ->type_name("N")
        ->check(number(1, 100000000));
    app.add_option("--write-level", options.writeLevel,
                   "Write generated level N (past the hand-made ones) as a level file to --out "
                   "FILE, then stop")
        ->type_name("N")
        ->check(number(1, 1000000));
    app.add_option("--out", options.out,
                   "Where --write-level writes its level file, --autoplay its JSON records of the "
                   "levels won, and --balance its report's folder")
        ->type_name("PATH");
    app.add_flag("--autoplay", options.autoplay,
                 "Let the bot play, through the screen as a player does: a line per level won");
    // No default is named in the description because it depends on the mode: 0, no limit, for
    // --autoplay and 60 for --balance, filled in below.
    CLI::Option* levels =
        app.add_option("--levels", options.levels,
                       "With --autoplay: stop once N levels are won; with --balance: levels a run")
            ->type_name("N")
            ->check(number(1, 100000));
    app.add_option("--record", options.record,
                   "In a window: write the session as an input script with each frame's time, "
                   "which a headless run plays back frame for frame")
        ->type_name("FILE");
    app.add_flag("--balance", options.balance,
                 "Run the bot over many seeds and write balance.json and index.html to --out DIR");
    app.add_option("--runs", options.runs, "With --balance: runs (seeds 1 to N, default 20)")
        ->type_name("N")
        ->check(number(1, 10000));
    app.add_option("--jobs", options.jobs,
                   "With --balance: runs at a time, one process each (default 4)")
        ->type_name("N")
        ->check(number(1, 64));

    app.add_option("--store-log", options.storeLog,
                   "For the kill drill: after each transaction of the save, append every stored "
                   "key and value to this file as a JSON line")
        ->type_name("FILE");
    app.add_option("--kill-at-commit", options.killAtCommit,
                   "For the kill drill: kill the game (SIGKILL) just before the save's transaction "
                   "N is committed, 1 or more")
        ->type_name("N")
        ->check(number(1, 100000000));

    app.add_option("--audio-out", options.audioOut,
                   "Write the run's sound to this WAV file instead of playing it (a headless run "
                   "writes the same file every time)")
        ->type_name("FILE");
    // The footer is part of app.help(), so the statuses are also shown below the message of a
    // refused command line. Keep them in step with the returns here and with the callers.
    app.footer(
        "Exit status:\n"
        "  0  the run ended: the window was closed or quit, its frames ran, a level was "
        "written, or --check-content found no fault; also after --help and --version\n"
        "  1  no window (no display here: use --headless) or no off-screen drawing for a "
        "screenshot, a screenshot that could not be written, or a fault the game cannot go on "
        "from\n"
        "  2  a bad command line; bad content (the message names the file and the field); a save "
        "folder that cannot be used; an input script or --audio-out file that cannot be read or "
        "written; a --screenshot-at frame the run never reached\n"
        "  3  the --autoplay bot gave up (a level lost 25 times, nothing changing for a minute, "
        "or --frames reached first)");
    app.get_formatter()->column_width(24);

    // The order of the handlers matters: the help and version exceptions derive from ParseError,
    // so with that one first, --help would be reported as an error with status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return {std::nullopt, 0};
    } catch (const CLI::CallForVersion&) {
        out << app.version() << "\n";
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& error) {
        err << "stickfling: " << error.what() << "\n\n" << app.help();
        return {std::nullopt, 2};
    }
    // Tested before the rules between options, so that a stray option is answered with this
    // message and not with a demand for yet another option.
    if (check->count() > 0) {
        // Whatever would play is refused beside it rather than silently ignored.
        for (const CLI::Option* option : app.get_options()) {
            // The options are walked in the order they were added and the first one given is
            // named: --check-content --seed 1 --frames 10 asks to drop --frames. Help and version
            // cannot turn up here, as they left through the handlers above.
            if (option == check || option == contentDir || option->count() == 0)
                continue;
            err << "stickfling: --check-content only checks the content and plays nothing: drop "
                << option->get_name() << " (--content-dir is the one option it takes)\n\n"
                << app.help();
            return {std::nullopt, 2};
        }
        // The rules below can be skipped, since the fields they test still have their defaults.
        return {options, 0};
    }
    // An empty saveDir already stands for the default folder, so count() is needed to tell an
    // empty name from an option left out.
    if (saveDir->count() > 0 && options.saveDir.empty()) {
        err << "stickfling: --save-dir: give a folder (an empty name would save in the current "
               "folder)\n\n"
            << app.help();
        return {std::nullopt, 2};
    }
    // Set from the text and not from the sides: --screen 720x1280 equals the defaults, yet it
    // still has to count as given.
    options.screenGiven = !screen.empty();
    // The sides go straight into the options. A failure may leave them half written, which does no
    // harm because the options are not returned then.
    if (!screen.empty() && !ParseScreen(screen, options.screenWidth, options.screenHeight)) {
        err << "stickfling: --screen: expected WIDTHxHEIGHT in pixels, such as 720x1280, got '"
            << screen << "'\n\n"
            << app.help();
        return {std::nullopt, 2};
    }
    if (options.screenshotAt > 0 && options.screenshot.empty()) {
        err << "stickfling: --screenshot-at needs --screenshot FILE\n\n" << app.help();
        return {std::nullopt, 2};
    }
    // Asks count(), so the answer does not depend on the default that --balance fills in further
    // down.
    if (levels->count() > 0 && !options.autoplay && !options.balance) {
        err << "stickfling: --levels goes with --autoplay or --balance\n\n" << app.help();
        return {std::nullopt, 2};
    }
    if (options.balance && options.out.empty()) {
        err << "stickfling: --balance needs --out DIR for its report\n\n" << app.help();
        return {std::nullopt, 2};
    }
    // Zero can only mean that --levels was absent, as its range starts at 1. This default cannot
    // sit in the struct, where 0 means no level limit for --autoplay.
    if (options.balance && options.levels == 0)
        options.levels = 60;
    if (!options.record.empty() && (options.headless || options.autoplay)) {
        err << "stickfling: --record records a player in a window: leave out --headless and "
               "--autoplay\n\n"
            << app.help();
        return {std::nullopt, 2};
    }
    // A window can be closed, but a headless bot has nothing to stop it without a count of levels
    // or frames.
    if (options.autoplay && options.headless && options.levels == 0 && options.frames == 0) {
        err << "stickfling: --autoplay --headless needs --levels N (or --frames N) to end\n\n"
            << app.help();
        return {std::nullopt, 2};
    }
    if (options.writeLevel > 0 && options.out.empty()) {
        err << "stickfling: --write-level N needs --out FILE\n\n" << app.help();
        return {std::nullopt, 2};
    }
    // --autoplay is let through because the rule above has already made sure that it ends:
    // --headless --autoplay --levels 3 is accepted with frames still at 0.
    if (options.headless && options.frames == 0 && options.inputScript.empty() &&
        !options.autoplay) {
        err << "stickfling: --headless needs --frames N (or an --input-script to play)\n\n"
            << app.help();
        return {std::nullopt, 2};
    }
    // The value cannot decide this, since fps is 60 by default in a window too.
    if (!options.headless && fps->count() > 0) {
        err << "stickfling: --fps sets a headless run's frame time; a window runs on real time: "
               "add --headless\n\n"
            << app.help();
        return {std::nullopt, 2};
    }
    if (!options.headless && !options.inputScript.empty()) {
        err << "stickfling: --input-script plays only headless, as the window reads the mouse: "
               "add --headless\n\n"
            << app.help();
        return {std::nullopt, 2};
    }
    return {options, 0};
}

}  // namespace App
