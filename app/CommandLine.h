#pragma once
// The command line of the stickfling executable.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace App {

struct CommandLine {
    // Check every content file and exit, without playing (with --content-dir at most).
    bool checkContent = false;
    bool headless = false;
    // Frames to run; 0 runs until the game quits (a window closed). Headless runs need a count.
    int frames = 0;
    std::uint32_t seed = 0;
    // Frames per second of a headless run: its fixed frame time is 1 / fps.
    int fps = 60;
    // Empty: ./content when it exists, else the content folder of the source tree.
    std::string contentDir;
    // Empty: the default save folder ($XDG_DATA_HOME/stickfling or ~/.local/share/stickfling).
    std::string saveDir;
    // Print the stored progress keys and their values after the run.
    bool printStore = false;
    // A JSON timeline of pointer and touch actions fed to the scripted input source.
    std::string inputScript;
    // The screen in pixels (portrait by default); a script's own "screen" takes precedence.
    int screenWidth = 720;
    int screenHeight = 1280;
    // True when --screen was given: a window then opens at that size, not where it was left.
    bool screenGiven = false;
    // Where to write the end-of-run report (JSON); empty for none.
    std::string report;
    // A PNG of the last frame (or of frame `screenshotAt`, when not 0); empty for none.
    std::string screenshot;
    int screenshotAt = 0;
    // A WAV file to write the run's sound to instead of playing it; empty: a window plays it on
    // the sound device, a headless run plays it to nowhere.
    std::string audioOut;
    // Let the autoplay bot play (headless or in a window) until it has won `levels` levels (0:
    // until the window is closed, or the frame limit).
    bool autoplay = false;
    int levels = 0;
    // A window's session written as an input script with each frame's time.
    std::string record;
    // The balance report: `runs` autoplay runs of `levels` levels, `jobs` at a time, into `out`.
    bool balance = false;
    int runs = 20;
    int jobs = 4;
    // The kill drill's tools: a JSON line of every stored key and value after each transaction
    // of the save, appended to this file; and SIGKILL just before transaction N is committed.
    std::string storeLog;
    int killAtCommit = 0;
    // Write generated level N (1-based, past the level list) as a level file to `out`, and stop.
    int writeLevel = 0;
    // Where a tool writes what it makes (a level file, a report's folder).
    std::string out;
};

// Parses argv. Returns the options, or the exit status when the program should stop now:
// 0 after --help or --version (printed to `out`), 2 after a bad command line (the problem and the
// usage printed to `err`).
struct ParseResult {
    std::optional<CommandLine> options;
    int exitStatus = 0;
};
ParseResult ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                             std::ostream& err);

}  // namespace App
