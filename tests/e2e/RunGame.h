#pragma once
// Runs the built stickfling executable with arguments and collects its exit status and output.

#include <string>
#include <vector>

namespace Testing {

struct GameRun {
    int exitStatus = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

GameRun RunGame(const std::vector<std::string>& arguments);

}  // namespace Testing
