// stickfling: the game's executable. Set-up, run, tear-down:
//   the engine with the progress store of the save folder and the analytics file beside it;
//   the game's templates, the configuration (checked whole before anything runs) and the
//   composition root; then the frames; then application quit, with its clearing rule.

#include <chrono>
#include <exception>
#include <iostream>

#include "app/CommandLine.h"
#include "app/Report.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/UiSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/EglOffscreenContext.h"
#include "engine/render/OpenGLRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/tween/Tweens.h"
#include "engine/store/SaveDir.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "engine/store/StoreError.h"
#include "game/content/GameTemplates.h"
#include "game/core/CompositionRoot.h"
#include "game/core/config/ConfigurationLoader.h"
#include "game/core/storage/StorageKeys.h"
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
        Engine::GameEngine engine({
            .contentDir = ContentDir(options.contentDir),
            .fixedFrameTime = 1.0f / 60.0f,
            .seed = options.seed,
        });
        engine.SetStore(Engine::SqliteKeyValueStore::Open(saveDir));
        const glm::ivec2 screen(options.screenWidth, options.screenHeight);
        auto input = std::make_unique<Engine::ScriptedInputSource>(
            options.inputScript.empty()
                ? Engine::ScriptedInputSource(screen)
                : Engine::ScriptedInputSource::Load(options.inputScript, screen));
        const std::int64_t scriptEnd = input->LastFrame();
        Engine::Input& inputModule = engine.AddModule<Engine::Input>(std::move(input));
        engine.AddModule<Engine::UiSystem>(inputModule);
        engine.AddModule<Engine::Physics>(engine);
        engine.AddModule<Engine::Tweens>();
        // Frames are drawn only when someone looks at them: off-screen for a screenshot.
        Engine::Renderer& renderer =
            options.screenshot.empty()
                ? static_cast<Engine::Renderer&>(engine.AddModule<Engine::NullRenderer>(engine))
                : engine.AddModule<Engine::OpenGLRenderer>(engine, Engine::EglOffscreenContext::Create());
        if (options.screenshotAt > 0) renderer.RequestScreenshot(options.screenshot, options.screenshotAt);
        Game::VelkornSDK::UseFileSink(saveDir);

        Game::LoadConfiguration(engine);
        Game::RegisterGameTemplates(engine);
        Game::ValidateLevelTemplates(engine);
        Game::CompositionRoot root(engine);

        // The window arrives with the renderer; until then every run is headless.
        // A script without a frame count plays to its end, then two seconds more to settle.
        const int frames = options.frames > 0    ? options.frames
                           : !options.inputScript.empty() ? static_cast<int>(scriptEnd) + 120
                                                          : 600;
        const auto started = std::chrono::steady_clock::now();
        const int ran = engine.Run(frames);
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
        std::cout << "stickfling: ran " << ran << " frames headless (seed " << options.seed << ", "
                  << engine.GetTime().TimeSinceStart() << " s of game time) in " << ms
                  << " ms; saves in " << saveDir.string() << "\n";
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
