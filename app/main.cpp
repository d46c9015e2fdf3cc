// stickfling: the game's executable. Set-up, run, tear-down:
//   the engine with the progress store of the save folder and the analytics file beside it;
//   the game's templates, the configuration (checked whole before anything runs) and the
//   composition root; then the frames (in the window on real time, or headless on a fixed frame
//   time); then application quit, with its clearing rule.

#include <chrono>
#include <exception>
#include <iostream>
#include <optional>
#include <thread>

#include "app/CommandLine.h"
#include "app/Report.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/EglOffscreenContext.h"
#include "engine/render/OpenGLRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlWindowContext.h"
#include "engine/store/SaveDir.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "engine/store/StoreError.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "game/content/GameTemplates.h"
#include "game/core/storage/StorageKeys.h"
#include "game/flow/CompositionRoot.h"
#include "game/flow/config/ConfigurationLoader.h"
#include "game/sdk/VelkornSDK.h"

namespace {

void PrintStore(Engine::KeyValueStore& store) {
    for (std::string_view key : Game::StorageKeys::All())
        std::cout << key << " = " << store.GetInt(key) << "\n";
}

std::filesystem::path ContentDir(const std::string& given) {
    if (!given.empty())
        return given;
    if (std::filesystem::is_directory("content"))
        return "content";
    return STICKFLING_CONTENT_DIR;
}

// A frame longer than this (a stall, a dragged window) counts as this long, so the physics
// does not take one huge step.
constexpr float MaximumFrameTime = 0.1f;
// Vsync paces the window; where the driver ignores it, frames are held to this rate so the
// game does not spin a core.
constexpr double MaximumFramesPerSecond = 250.0;

// Runs the window's frames until it is closed, or `frames` of them when not 0. Closing asks the
// engine to quit, and the caller's Quit() then runs the clearing rules as for any other end.
int RunWindowed(Engine::GameEngine& engine, const Engine::SdlInputSource& window, int frames) {
    using Clock = std::chrono::steady_clock;
    const auto shortest = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / MaximumFramesPerSecond));
    int ran = 0;
    while ((frames == 0 || ran < frames) && !engine.QuitRequested()) {
        const auto start = Clock::now();
        engine.Step();
        ++ran;
        if (window.QuitRequested())
            engine.RequestQuit();
        std::this_thread::sleep_until(start + shortest);
    }
    return ran;
}

}  // namespace

int main(int argc, char** argv) {
    const App::ParseResult parsed = App::ParseCommandLine(argc, argv, std::cout, std::cerr);
    if (!parsed.options)
        return parsed.exitStatus;
    const App::CommandLine& options = *parsed.options;

    Engine::ConsoleSink console;
    Engine::ScopedLogSink attach(console);

    try {
        const std::filesystem::path saveDir = options.saveDir.empty()
                                                  ? Engine::DefaultSaveDir()
                                                  : std::filesystem::path(options.saveDir);
        const glm::ivec2 screen(options.screenWidth, options.screenHeight);
        // A window runs on real time; a headless run on a fixed frame time, so the same input is
        // the same run.
        std::unique_ptr<Engine::SdlWindowContext> window;
        if (!options.headless) {
            try {
                window = Engine::SdlWindowContext::Create({.size = screen, .fitDisplay = true});
            } catch (const Engine::GraphicsContextError& error) {
                std::cerr << "stickfling: no window here: " << error.what()
                          << ". Run with --headless --frames N to play without one\n";
                return 1;
            }
        }
        Engine::GameEngine engine({
            .contentDir = ContentDir(options.contentDir),
            .fixedFrameTime = window ? std::nullopt
                                     : std::optional<float>(1.0f / static_cast<float>(options.fps)),
            .seed = options.seed,
            .maximumDeltaTime = MaximumFrameTime,
        });
        engine.SetStore(Engine::SqliteKeyValueStore::Open(saveDir));
        std::unique_ptr<Engine::InputSource> input;
        // Owned by the Input module, which lives as long as the engine.
        const Engine::SdlInputSource* windowInput = nullptr;
        std::int64_t scriptEnd = 0;
        if (window) {
            auto mouse = std::make_unique<Engine::SdlInputSource>(window->WindowId());
            windowInput = mouse.get();
            input = std::move(mouse);
        } else {
            auto script = std::make_unique<Engine::ScriptedInputSource>(
                options.inputScript.empty()
                    ? Engine::ScriptedInputSource(screen)
                    : Engine::ScriptedInputSource::Load(options.inputScript, screen));
            scriptEnd = script->LastFrame();
            input = std::move(script);
        }
        Engine::Input& inputModule = engine.AddModule<Engine::Input>(std::move(input));
        engine.AddModule<Engine::UiSystem>(inputModule);
        Engine::Physics& physics = engine.AddModule<Engine::Physics>(engine);
        engine.AddModule<Engine::Tweens>();
        // Frames are drawn only when someone looks at them: in the window, or off-screen for a
        // headless screenshot.
        Engine::Renderer& renderer =
            window ? engine.AddModule<Engine::OpenGLRenderer>(engine, std::move(window))
            : options.screenshot.empty()
                ? static_cast<Engine::Renderer&>(engine.AddModule<Engine::NullRenderer>(engine))
                : engine.AddModule<Engine::OpenGLRenderer>(engine,
                                                           Engine::EglOffscreenContext::Create());
        if (options.screenshotAt > 0)
            renderer.RequestScreenshot(options.screenshot, options.screenshotAt);
        // Shadows lie on the scenery below a figure: the board's plates, the platform, the ground.
        const Engine::LayerMask surfaces = physics.Layers().GetMask({"Default", "Plate", "Ground"});
        renderer.SetGroundProbe([surfaces](const glm::vec3& from) -> std::optional<float> {
            Engine::RaycastHit hit;
            if (!Engine::Physics::Raycast(from, {0.0f, -1.0f, 0.0f}, 50.0f, surfaces, hit))
                return std::nullopt;
            return hit.point.y;
        });
        Game::VelkornSDK::UseFileSink(saveDir);

        Game::LoadConfiguration(engine);
        Game::RegisterGameTemplates(engine);
        Game::ValidateLevelTemplates(engine);
        Game::CompositionRoot root(engine);

        // A script without a frame count plays to its end, then two seconds more to settle.
        const int frames = options.frames > 0 ? options.frames
                           : !options.inputScript.empty()
                               ? static_cast<int>(scriptEnd) + 2 * options.fps
                               : 600;
        const auto started = std::chrono::steady_clock::now();
        const int ran = windowInput != nullptr ? RunWindowed(engine, *windowInput, options.frames)
                                               : engine.Run(frames);
        if (!options.screenshot.empty() && options.screenshotAt == 0)
            Engine::WritePng(options.screenshot, renderer.ReadFrame());
        if (renderer.ScreenshotPending()) {
            std::cerr << "stickfling: --screenshot-at " << options.screenshotAt
                      << ": the run ended after " << ran << " frames, before that frame\n";
            return 2;
        }
        // The report shows the game as the player left it, before quitting clears anything.
        if (!options.report.empty())
            App::WriteReport(options.report, App::BuildReport(engine, ran));
        engine.Quit();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        std::cout << "stickfling: ran " << ran
                  << (windowInput != nullptr ? " frames in a window" : " frames headless")
                  << " (seed " << options.seed << ", " << engine.GetTime().TimeSinceStart()
                  << " s of game time) in " << ms << " ms; saves in " << saveDir.string() << "\n";
        if (options.printStore)
            PrintStore(engine.GetStore());
        Game::VelkornSDK::Reset();
    } catch (const Engine::ContentError& error) {
        std::cerr << "stickfling: " << error.what() << "\n";
        return 2;
    } catch (const Engine::GraphicsContextError& error) {
        std::cerr << "stickfling: no off-screen drawing here: " << error.what() << "\n";
        return 1;
    } catch (const Engine::ScreenshotError& error) {
        std::cerr << "stickfling: " << error.what() << "\n";
        return 1;
    } catch (const Engine::StoreError& error) {
        std::cerr << "stickfling: " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "stickfling: fatal: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
