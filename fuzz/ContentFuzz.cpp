// Any bytes as one content file: the first byte picks a JSON file of a copy of the shipped
// content (a configuration file, a level, a board or screen template, a theme), the rest
// replaces it, and the start-up content check reads the whole folder, as the game does before
// it plays. A rejection is a ContentError; anything else escaping, a crash or a hang is a
// finding.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"
#include "game/content/ContentCheck.h"

namespace {

namespace fs = std::filesystem;

// Made before main, so it outlives the exit handler that removes the folder it names.
std::string copyDir;

struct Copy {
    fs::path dir;
    std::vector<fs::path> files;
    std::vector<std::string> originals;
};

Copy& Content() {
    static Copy copy = [] {
        Copy c;
        c.dir = fs::temp_directory_path() / ("stickfling-fuzz-content-" + std::to_string(getpid()));
        fs::remove_all(c.dir);
        fs::copy(STICKFLING_CONTENT_DIR, c.dir, fs::copy_options::recursive);
        // libFuzzer ends the process with exit(); the copy goes with it.
        copyDir = c.dir.string();
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(copyDir, ignored);
        });
        for (const auto& entry : fs::recursive_directory_iterator(c.dir))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                c.files.push_back(entry.path());
        std::sort(c.files.begin(), c.files.end());
        for (const fs::path& file : c.files) {
            std::ifstream in(file, std::ios::binary);
            c.originals.emplace_back(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
        }
        return c;
    }();
    return copy;
}

void Write(const fs::path& file, const char* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    Copy& content = Content();
    const std::size_t pick = data[0] % content.files.size();
    const fs::path& file = content.files[pick];
    Write(file, reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        Engine::GameEngine engine({.contentDir = content.dir});
        Game::LoadAndCheckContent(engine);
    } catch (const Engine::ContentError&) {
        // A clear rejection.
    }
    Write(file, content.originals[pick].data(), content.originals[pick].size());
    return 0;
}
