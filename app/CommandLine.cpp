#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <ostream>

namespace App {

namespace {
constexpr const char* kVersion = STICKFLING_VERSION;
}

ParseResult ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                             std::ostream& err) {
    CommandLine options;
    CLI::App app("Stickfling: buy and merge stickmen, then fling them at the tower.", "stickfling");
    app.set_version_flag("--version", std::string("stickfling ") + kVersion);
    app.add_flag("--headless", options.headless,
                 "Run without a window, with a fixed frame time of 1/60 s");
    app.add_option("--frames", options.frames, "Number of frames to run (required headless)")
        ->check(CLI::Range(1, 100000000));
    app.add_option("--seed", options.seed, "Seed of the random numbers (default 0)");
    app.add_option("--content-dir", options.contentDir, "Folder of the shipped data")
        ->check(CLI::ExistingDirectory);
    app.add_option("--save-dir", options.saveDir,
                   "Folder of the saves (default $XDG_DATA_HOME/stickfling)");
    app.add_flag("--print-store", options.printStore,
                 "Print the stored progress keys and values after the run");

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
    if (options.headless && options.frames == 0) {
        err << "stickfling: --headless needs --frames N\n\n" << app.help();
        return {std::nullopt, 2};
    }
    return {options, 0};
}

}  // namespace App
