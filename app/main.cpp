// stickfling: the game's executable.

#include <chrono>
#include <exception>
#include <iostream>

#include "app/CommandLine.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    const App::ParseResult parsed = App::ParseCommandLine(argc, argv, std::cout, std::cerr);
    if (!parsed.options) return parsed.exitStatus;
    const App::CommandLine& options = *parsed.options;

    Engine::ConsoleSink console;
    Engine::ScopedLogSink attach(console);

    try {
        Engine::GameEngine engine({
            .contentDir = options.contentDir,
            .fixedFrameTime = 1.0f / 60.0f,
            .seed = options.seed,
        });
        // The window arrives with the renderer; until then every run is headless.
        const int frames = options.frames > 0 ? options.frames : 600;
        const auto started = std::chrono::steady_clock::now();
        const int ran = engine.Run(frames);
        engine.Quit();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        std::cout << "stickfling: ran " << ran << " frames headless (seed " << options.seed
                  << ", " << engine.GetTime().TimeSinceStart() << " s of game time) in " << ms
                  << " ms\n";
    } catch (const Engine::ContentError& error) {
        std::cerr << "stickfling: " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "stickfling: fatal: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
