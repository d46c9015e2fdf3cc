#pragma once
// Runs the built stickfling executable with arguments and collects its exit status and output.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace Testing {

struct GameRun {
    int exitStatus = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

GameRun RunGame(const std::vector<std::string>& arguments);
// Runs another program (an installed copy of the game, a tool) with arguments, in `workingDir`
// when one is given, the same way.
GameRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& workingDir = {});

// Runs the game, its output dropped, and kills it with SIGKILL after `delay` of real time (the
// kill drill); false when it had ended by then.
bool RunGameKilledAfter(const std::vector<std::string>& arguments, std::chrono::microseconds delay);

}  // namespace Testing
