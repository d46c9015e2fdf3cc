#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <ostream>

namespace App {

namespace {
constexpr const char* kVersion = STICKFLING_VERSION;

// "720x1280" into its two sides, each 1 to 16384 pixels.
bool ParseScreen(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size())
        return false;
    const auto number = [](const std::string& part, int& out) {
        if (part.empty() || part.size() > 5 ||
            part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoi(part);
        return out >= 1 && out <= 16384;
    };
    return number(text.substr(0, x), width) && number(text.substr(x + 1), height);
}
}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                             std::ostream& err) {
    CommandLine options;
    CLI::App app("Stickfling: buy and merge stickmen, then fling them at the tower.", "stickfling");
    app.set_version_flag("--version", std::string("stickfling ") + kVersion);
    CLI::Option* check = app.add_flag(
        "--check-content", options.checkContent,
        "Check every level and configuration file, print a one-line summary and exit (status 2 "
        "and the file and field of the first fault)");
    app.add_flag("--headless", options.headless,
                 "Run without a window, with a fixed frame time of 1/fps s");
    CLI::Option* fps =
        app.add_option("--fps", options.fps,
                       "Frames per second of a headless run, which fix its frame time (default 60)")
            ->check(CLI::Range(1, 1000));
    app.add_option("--frames", options.frames, "Number of frames to run (required headless)")
        ->check(CLI::Range(1, 100000000));
    app.add_option("--seed", options.seed, "Seed of the random numbers (default 0)");
    CLI::Option* contentDir =
        app.add_option("--content-dir", options.contentDir, "Folder of the shipped data")
            ->check(CLI::ExistingDirectory);
    CLI::Option* saveDir = app.add_option(
        "--save-dir", options.saveDir, "Folder of the saves (default $XDG_DATA_HOME/stickfling)");
    app.add_flag("--print-store", options.printStore,
                 "Print the stored progress keys and values after the run");
    app.add_option("--input-script", options.inputScript,
                   "JSON timeline of pointer and touch actions for a headless run");
    std::string screen;
    app.add_option("--screen", screen,
                   "Screen size in pixels, WxH (default 720x1280); sizes the window, shrunk to fit "
                   "the display");
    app.add_option("--report", options.report,
                   "Write a JSON report of the end state of the run to this file");
    app.add_option("--screenshot", options.screenshot,
                   "Write a PNG of the last frame (drawn off-screen in a headless run)");
    app.add_option("--screenshot-at", options.screenshotAt,
                   "Take the screenshot at this frame instead of the last one")
        ->check(CLI::Range(1, 100000000));
    app.add_option("--write-level", options.writeLevel,
                   "Write generated level N (past the hand-made ones) as a level file to --out "
                   "FILE, then stop")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--out", options.out,
                   "Where --write-level writes its level file, --autoplay its JSON records of the "
                   "levels won, and --balance its report's folder");
    app.add_flag("--autoplay", options.autoplay,
                 "Let the bot play, through the screen as a player does: a line per level won");
    CLI::Option* levels =
        app.add_option("--levels", options.levels,
                       "With --autoplay: stop once N levels are won; with --balance: levels a run")
            ->check(CLI::Range(1, 100000));
    app.add_option("--record", options.record,
                   "In a window: write the session as an input script with each frame's time, "
                   "which a headless run plays back frame for frame");
    app.add_flag("--balance", options.balance,
                 "Run the bot over many seeds and write balance.json and index.html to --out DIR");
    app.add_option("--runs", options.runs, "With --balance: runs (seeds 1 to N, default 20)")
        ->check(CLI::Range(1, 10000));
    app.add_option("--jobs", options.jobs,
                   "With --balance: runs at a time, one process each (default 4)")
        ->check(CLI::Range(1, 64));

    app.add_option("--store-log", options.storeLog,
                   "For the kill drill: after each transaction of the save, append every stored "
                   "key and value to this file as a JSON line");
    app.add_option("--kill-at-commit", options.killAtCommit,
                   "For the kill drill: kill the game (SIGKILL) just before the save's transaction "
                   "N is committed")
        ->check(CLI::Range(1, 100000000));

    app.add_option("--audio-out", options.audioOut,
                   "Write the run's sound to this WAV file instead of playing it (a headless run "
                   "writes the same file every time)");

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
    if (check->count() > 0) {
        // Whatever would play is refused beside it rather than silently ignored.
        for (const CLI::Option* option : app.get_options()) {
            if (option == check || option == contentDir || option->count() == 0)
                continue;
            err << "stickfling: --check-content only checks the content and plays nothing: drop "
                << option->get_name() << " (--content-dir is the one option it takes)\n\n"
                << app.help();
            return {std::nullopt, 2};
        }
        return {options, 0};
    }
    if (saveDir->count() > 0 && options.saveDir.empty()) {
        err << "stickfling: --save-dir: give a folder (an empty name would save in the current "
               "folder)\n\n"
            << app.help();
        return {std::nullopt, 2};
    }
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
    if (levels->count() > 0 && !options.autoplay && !options.balance) {
        err << "stickfling: --levels goes with --autoplay or --balance\n\n" << app.help();
        return {std::nullopt, 2};
    }
    if (options.balance && options.out.empty()) {
        err << "stickfling: --balance needs --out DIR for its report\n\n" << app.help();
        return {std::nullopt, 2};
    }
    if (options.balance && options.levels == 0)
        options.levels = 60;
    if (!options.record.empty() && (options.headless || options.autoplay)) {
        err << "stickfling: --record records a player in a window: leave out --headless and "
               "--autoplay\n\n"
            << app.help();
        return {std::nullopt, 2};
    }
    if (options.autoplay && options.headless && options.levels == 0 && options.frames == 0) {
        err << "stickfling: --autoplay --headless needs --levels N (or --frames N) to end\n\n"
            << app.help();
        return {std::nullopt, 2};
    }
    if (options.writeLevel > 0 && options.out.empty()) {
        err << "stickfling: --write-level N needs --out FILE\n\n" << app.help();
        return {std::nullopt, 2};
    }
    if (options.headless && options.frames == 0 && options.inputScript.empty() &&
        !options.autoplay) {
        err << "stickfling: --headless needs --frames N (or an --input-script to play)\n\n"
            << app.help();
        return {std::nullopt, 2};
    }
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
