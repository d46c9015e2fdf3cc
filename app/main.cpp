// stickfling: the game's executable on the desktop. It reads as a list:
//   parse the command line;
//   choose the parts of the run: a window with the mouse and fingers on real time, or headless
//   with a fixed frame time, scripted input and an off-screen frame only for a screenshot; the
//   sound device, or a WAV file, or nowhere; the progress store of the save folder and the
//   analytics file beside it;
//   set the game up (App::Session);
//   run the frames;
//   tear down: the screenshot and the report show the game as the player left it, then
//   application quit with its clearing rule.

#include <chrono>
#include <csignal>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "app/Autoplay.h"
#include "app/Balance.h"
#include "app/CommandLine.h"
#include "app/LevelTools.h"
#include "app/Report.h"
#include "app/Session.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/audio/WavAudioBackend.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/RecordingInputSource.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/EglOffscreenContext.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlWindowContext.h"
#include "engine/store/SaveDir.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "engine/store/StoreError.h"
#include "game/content/ContentCheck.h"
#include "game/core/storage/SettingsStorage.h"
#include "game/core/storage/StorageKeys.h"
#include "game/sdk/VelkornSDK.h"

namespace {

// Vsync paces the window; where the driver ignores it, frames are held to this rate so the
// game does not spin a core.
constexpr double MaximumFramesPerSecond = 250.0;

// A script without a frame count plays to its end, then two seconds more to settle; a headless
// run with neither plays 600 frames.
constexpr int DefaultHeadlessFrames = 600;
constexpr int SettleSeconds = 2;

// The program's own file, or nothing where the system does not say.
std::filesystem::path ProgramFile() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self;
}

// The shipped data: --content-dir; else the content installed with the program (found from the
// program's own folder, so an installed tree works wherever it is put and from any folder);
// else ./content; else the source tree's, for a program run from its build folder.
std::filesystem::path ContentDir(const std::string& given) {
    if (!given.empty())
        return given;
    if (const std::filesystem::path self = ProgramFile(); !self.empty()) {
        const std::filesystem::path installed = self.parent_path() / STICKFLING_CONTENT_FROM_BINARY;
        if (std::filesystem::is_directory(installed / "config"))
            return installed.lexically_normal();
    }
    if (std::filesystem::is_directory("content"))
        return "content";
    return STICKFLING_CONTENT_DIR;
}

std::filesystem::path SaveDir(const App::CommandLine& options) {
    return options.saveDir.empty() ? Engine::DefaultSaveDir()
                                   : std::filesystem::path(options.saveDir);
}

// The parts of the run, and what the desktop needs to drive it.
struct DesktopRun {
    App::SessionParts parts;
    // Set in a window: the source that hears the window close (owned by the input module) and
    // the window itself (owned by the renderer), which F11 switches and the end of the run
    // remembers.
    const Engine::SdlInputSource* window = nullptr;
    Engine::SdlWindowContext* windowContext = nullptr;
    // The last frame of the input script (0 without one), and the frames it recorded.
    std::int64_t scriptEnd = 0;
    std::int64_t scriptFrames = 0;
    // The autoplay bot, when it plays; the recorder of a window's session. Owned by the input
    // module.
    App::AutoplayBot* bot = nullptr;
    Engine::RecordingInputSource* recorder = nullptr;
};

// Where the sound goes: the WAV file asked for; else, in a window, the sound device, or silence
// with one line in the log when there is none; headless, nowhere. Throws AudioError when the file
// cannot be made.
std::unique_ptr<Engine::AudioBackend> ChooseSound(const App::CommandLine& options) {
    if (!options.audioOut.empty())
        return std::make_unique<Engine::WavAudioBackend>(options.audioOut);
    if (!options.headless) {
        try {
            return Engine::OpenALAudioBackend::Open();
        } catch (const Engine::AudioError& error) {
            Engine::Log::Warning("Audio: {}; the game runs without sound", error.what());
        }
    }
    return std::make_unique<Engine::NullAudioBackend>();
}

// The save folder's store, watched by the kill drill's tools when they are asked for.
std::unique_ptr<Engine::SqliteKeyValueStore> OpenStore(const App::CommandLine& options,
                                                       const std::filesystem::path& saveDir) {
    auto store = Engine::SqliteKeyValueStore::Open(saveDir);
    Engine::SqliteKeyValueStore::CommitWatch watch;
    if (options.killAtCommit > 0)
        watch.beforeCommit = [kill = options.killAtCommit](int transaction) {
            if (transaction == kill)
                raise(SIGKILL);
        };
    if (!options.storeLog.empty())
        watch.afterCommit = [store = store.get(), file = options.storeLog](int) {
            nlohmann::json entries = nlohmann::json::object();
            for (const auto& [key, value] : store->Entries())
                entries[key] = value;
            std::ofstream(file, std::ios::app) << entries.dump() << "\n";
        };
    store->SetCommitWatch(std::move(watch));
    return store;
}

// Where the window was left last time; nothing on a first run, or when --screen asks for a size.
std::optional<Engine::WindowPlacement> RememberedWindow(const App::CommandLine& options,
                                                        Engine::KeyValueStore& store) {
    if (options.screenGiven)
        return std::nullopt;
    const std::optional<Game::WindowPlacement> stored = Game::SettingsStorage(store).Window();
    if (!stored)
        return std::nullopt;
    return Engine::WindowPlacement{.position = {stored->x, stored->y},
                                   .size = {stored->width, stored->height},
                                   .fullscreen = stored->isFullscreen};
}

void RememberWindow(Engine::KeyValueStore& store, const Engine::SdlWindowContext& window) {
    const Engine::WindowPlacement placement = window.Placement();
    Game::SettingsStorage(store).SetWindow({.x = placement.position.x,
                                            .y = placement.position.y,
                                            .width = placement.size.x,
                                            .height = placement.size.y,
                                            .isFullscreen = placement.fullscreen});
}

// A window runs on real time with the mouse and fingers; a headless run on a fixed frame time
// with scripted input, drawn off screen only for a screenshot. Throws GraphicsContextError when
// no window or no off-screen drawing can be made.
DesktopRun ChooseParts(const App::CommandLine& options, const std::filesystem::path& saveDir) {
    DesktopRun run;
    const glm::ivec2 screen(options.screenWidth, options.screenHeight);
    run.parts.contentDir = ContentDir(options.contentDir);
    run.parts.seed = options.seed;
    run.parts.audio = ChooseSound(options);
    if (!options.headless) {
        run.parts.store = OpenStore(options, saveDir);
        auto window = Engine::SdlWindowContext::Create(
            {.size = screen,
             .fitDisplay = true,
             .placement = RememberedWindow(options, *run.parts.store)});
        run.windowContext = window.get();
        auto mouse = std::make_unique<Engine::SdlInputSource>(window->WindowId());
        run.window = mouse.get();
        if (options.autoplay) {
            auto bot = std::make_unique<App::AutoplayBot>(screen, options.levels, options.seed);
            run.bot = bot.get();
            run.parts.input = std::make_unique<App::BotInWindow>(std::move(mouse), std::move(bot));
        } else if (!options.record.empty()) {
            auto recorder = std::make_unique<Engine::RecordingInputSource>(std::move(mouse));
            run.recorder = recorder.get();
            run.parts.input = std::move(recorder);
        } else {
            run.parts.input = std::move(mouse);
        }
        run.parts.graphics = std::move(window);
        return run;
    }
    run.parts.store = OpenStore(options, saveDir);
    run.parts.fixedFrameTime = 1.0f / static_cast<float>(options.fps);
    if (options.autoplay) {
        auto bot = std::make_unique<App::AutoplayBot>(screen, options.levels, options.seed);
        run.bot = bot.get();
        run.parts.input = std::move(bot);
    } else {
        auto script = std::make_unique<Engine::ScriptedInputSource>(
            options.inputScript.empty()
                ? Engine::ScriptedInputSource(screen)
                : Engine::ScriptedInputSource::Load(options.inputScript, screen));
        run.scriptEnd = script->LastFrame();
        // A recording replays its own frame times, frame for frame.
        run.parts.frameTimes = script->FrameTimes();
        run.scriptFrames = static_cast<std::int64_t>(run.parts.frameTimes.size());
        run.parts.input = std::move(script);
    }
    if (!options.screenshot.empty())
        run.parts.graphics = Engine::EglOffscreenContext::Create();
    return run;
}

// Runs the window's frames until it is closed, or `frames` of them when not 0. Closing asks the
// engine to quit, and the session's Quit() then runs the clearing rules as for any other end.
// F11 switches the window to fullscreen and back.
int RunWindowed(Engine::GameEngine& engine, const DesktopRun& run, int frames) {
    const Engine::SdlInputSource& window = *run.window;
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
        const Engine::Input* input = engine.GetModule<Engine::Input>();
        if (input != nullptr && input->GetKeyDown(Engine::Key::F11) && run.windowContext != nullptr)
            run.windowContext->ToggleFullscreen();
        std::this_thread::sleep_until(start + shortest);
    }
    return ran;
}

int HeadlessFrames(const App::CommandLine& options, std::int64_t scriptEnd,
                   std::int64_t scriptFrames) {
    if (options.frames > 0)
        return options.frames;
    if (scriptFrames > 0)
        return static_cast<int>(scriptFrames);
    if (!options.inputScript.empty())
        return static_cast<int>(scriptEnd) + SettleSeconds * options.fps;
    return DefaultHeadlessFrames;
}

void PrintStore(Engine::KeyValueStore& store) {
    for (std::string_view key : Game::StorageKeys::All())
        std::cout << key << " = " << store.GetInt(key) << "\n";
}

// The end of a run: the screenshot, the report, application quit, the summary line. Returns the
// exit status.
int Finish(App::Session& session, const App::CommandLine& options, const DesktopRun& run,
           const std::filesystem::path& saveDir, int ran, double milliseconds) {
    Engine::GameEngine& engine = session.GetEngine();
    Engine::Renderer& renderer = session.GetRenderer();
    if (!options.screenshot.empty() && options.screenshotAt == 0)
        Engine::WritePng(options.screenshot, renderer.ReadFrame());
    if (renderer.ScreenshotPending()) {
        std::cerr << "stickfling: --screenshot-at " << options.screenshotAt
                  << ": the run ended after " << ran << " frames, before that frame\n";
        return 2;
    }
    // The report shows the game as the player left it, before quitting clears anything, and
    // before the window's placement is kept: a window's run and its headless replay report alike.
    if (!options.report.empty())
        App::WriteReport(options.report, App::BuildReport(engine, ran));
    if (run.windowContext != nullptr)
        RememberWindow(engine.GetStore(), *run.windowContext);
    if (run.recorder != nullptr) {
        run.recorder->Save(
            options.record,
            fmt::format(
                "Recorded in a window with --seed {}: {} frames. Replay with the save as it "
                "was before: stickfling --headless --seed {} --input-script FILE",
                options.seed, run.recorder->FramesRecorded(), options.seed));
        if (run.recorder->ScreenChanged())
            std::cerr << "stickfling: --record: the window changed its size during the "
                         "recording; a replay runs on the first size and may differ\n";
        std::cout << "stickfling: recorded " << run.recorder->FramesRecorded() << " frames in "
                  << options.record << "\n";
    }
    session.Quit();
    std::cout << "stickfling: ran " << ran
              << (run.window != nullptr ? " frames in a window" : " frames headless") << " (seed "
              << options.seed << ", " << engine.GetTime().TimeSinceStart() << " s of game time) in "
              << milliseconds << " ms; saves in " << saveDir.string() << "; content from "
              << engine.GetResources().ContentDir().string() << "\n";
    if (options.printStore)
        PrintStore(engine.GetStore());
    return 0;
}

int Play(const App::CommandLine& options) {
    const std::filesystem::path saveDir = SaveDir(options);
    DesktopRun run;
    try {
        run = ChooseParts(options, saveDir);
    } catch (const Engine::GraphicsContextError& error) {
        if (!options.headless) {
            std::cerr << "stickfling: no window here: " << error.what()
                      << ". Run with --headless --frames N to play without one\n";
            return 1;
        }
        throw;
    }
    Game::VelkornSDK::UseFileSink(saveDir);
    App::Session session(std::move(run.parts));
    if (options.screenshotAt > 0)
        session.GetRenderer().RequestScreenshot(options.screenshot, options.screenshotAt);

    if (run.recorder != nullptr)
        run.recorder->SetFrameTime(
            [&engine = session.GetEngine()] { return engine.GetTime().UnscaledDeltaTime(); });

    const auto started = std::chrono::steady_clock::now();
    int ran = 0;
    std::string gaveUp;
    if (run.bot != nullptr) {
        const Engine::SdlInputSource* window = run.window;
        const App::AutoplayResult result = App::RunAutoplay(
            session.GetEngine(), *run.bot,
            {.maxFrames = options.frames, .windowed = window != nullptr, .records = options.out},
            std::cout, [window] { return window != nullptr && window->QuitRequested(); });
        ran = result.frames;
        gaveUp = result.gaveUp;
        std::cout << "stickfling: the bot won " << result.levelsWon << " level"
                  << (result.levelsWon == 1 ? "" : "s") << " in " << result.frames << " frames ("
                  << fmt::format("{:.1f}", result.frames > 0 && result.seconds > 0.0
                                               ? result.levelsWon / result.seconds
                                               : 0.0)
                  << " levels a second)\n";
    } else {
        ran =
            run.window != nullptr
                ? RunWindowed(session.GetEngine(), run, options.frames)
                : session.GetEngine().Run(HeadlessFrames(options, run.scriptEnd, run.scriptFrames));
    }
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    int status = Finish(session, options, run, saveDir, ran, milliseconds);
    if (status == 0 && !gaveUp.empty()) {
        std::cerr << "stickfling: the bot gave up: " << gaveUp << "\n";
        status = 3;
    }
    Game::VelkornSDK::Reset();
    return status;
}

// --check-content: the start-up check alone, on an engine with nothing else in it.
int CheckContent(const std::filesystem::path& contentDir) {
    Engine::GameEngine engine({.contentDir = contentDir});
    const Game::ContentSummary summary = Game::LoadAndCheckContent(engine);
    std::cout << "stickfling: the content in " << contentDir.string()
              << " is valid: " << summary.configurationFiles << " configuration files and "
              << summary.levels << " levels checked\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const App::ParseResult parsed = App::ParseCommandLine(argc, argv, std::cout, std::cerr);
    if (!parsed.options)
        return parsed.exitStatus;

    Engine::ConsoleSink console;
    Engine::ScopedLogSink attach(console);
    try {
        const App::CommandLine& options = *parsed.options;
        if (options.checkContent)
            return CheckContent(ContentDir(options.contentDir));
        if (options.balance) {
            const int failed = App::RunBalance(
                {.executable = std::filesystem::canonical("/proc/self/exe"),
                 .contentDir = std::filesystem::absolute(ContentDir(options.contentDir)),
                 .out = options.out,
                 .levels = options.levels,
                 .runs = options.runs,
                 .jobs = options.jobs},
                std::cout);
            return failed == 0 ? 0 : 1;
        }
        if (options.writeLevel > 0) {
            App::WriteGeneratedLevel(ContentDir(options.contentDir), options.writeLevel,
                                     options.out, std::cout);
            return 0;
        }
        return Play(options);
    } catch (const Engine::ContentError& error) {
        std::cerr << "stickfling: " << error.what() << "\n";
        return 2;
    } catch (const Engine::GraphicsContextError& error) {
        std::cerr << "stickfling: no off-screen drawing here: " << error.what() << "\n";
        return 1;
    } catch (const Engine::ScreenshotError& error) {
        std::cerr << "stickfling: " << error.what() << "\n";
        return 1;
    } catch (const Engine::AudioError& error) {
        std::cerr << "stickfling: --audio-out: " << error.what() << "\n";
        return 2;
    } catch (const Engine::StoreError& error) {
        std::cerr << "stickfling: " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "stickfling: fatal: " << error.what() << "\n";
        return 1;
    }
}
