// The browser's main: the game on the page's canvas. It chooses the browser's parts (the canvas's
// WebGL2 context and input, the localStorage store, analytics kept in the page) and sets the game
// up as the desktop does (App::Session); then one frame per animation frame of the browser
// through emscripten_set_main_loop; then application quit when the page goes (pagehide), with
// the desktop's clearing rules.
//
// The page (page/shell.html) passes its settings as arguments:
//   --frame-time S   a fixed frame time in seconds (tests: the same run at any rasteriser speed);
//                    without it frames run on real time
//   --samples N      samples per pixel: 1 (none) or 2
//   --seed S         the seed of the game's random numbers (default 0)
//   --draw-every N   draw one frame in N (tests on a software rasteriser; the game runs every
//                    frame)
// and calls the functions below: stickfling_report() for the end-of-run report (--report's
// JSON), stickfling_frames() for the frames run, stickfling_set_draw_interval(n),
// stickfling_pause(hidden) when the tab is hidden or shown again, stickfling_quit() on pagehide.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/Report.h"
#include "app/Session.h"
#include "app/web/BrowserAnalyticsSink.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/input/WebInputSource.h"
#include "engine/render/WebGlCanvasContext.h"
#include "engine/store/WebKeyValueStore.h"
#include "game/sdk/VelkornSDK.h"

namespace {

constexpr const char* Canvas = "#canvas";

struct PageSettings {
    std::optional<float> frameTime;
    int samples = 1;
    std::uint32_t seed = 0;
    int drawEvery = 1;
};

PageSettings ReadSettings(int argc, char** argv) {
    PageSettings settings;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--frame-time") {
            const float seconds = std::strtof(value, nullptr);
            if (seconds > 0.0f && seconds <= 1.0f)
                settings.frameTime = seconds;
            else
                Engine::Log::Warning(
                    "--frame-time {}: not a frame time (0 to 1 s); real time it is", value);
        } else if (name == "--samples") {
            settings.samples = std::atoi(value) >= 2 ? 2 : 1;
        } else if (name == "--draw-every") {
            settings.drawEvery = std::max(1, std::atoi(value));
        } else if (name == "--seed") {
            settings.seed = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
        }
    }
    return settings;
}

// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
// Shows a message in place of the game (page/shell.html's #message).
EM_JS(void, ShowMessage, (const char* text), {
    if (typeof window.stickflingMessage === "function")
        window.stickflingMessage(UTF8ToString(text));
});

// Tells the page that the first frame is on the canvas (the loading bar goes).
EM_JS(void, SignalReady, (), {
    if (typeof window.stickflingReady === "function")
        window.stickflingReady();
});
// clang-format on

// Everything of a run, alive from main() until the page goes.
struct WebGame {
    std::unique_ptr<App::Session> session;
    int frames = 0;
    bool quit = false;
    std::string report;
};

WebGame* game = nullptr;

void Frame() {
    if (game == nullptr || game->quit)
        return;
    game->session->GetEngine().Step();
    if (++game->frames == 1)
        SignalReady();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* stickfling_report() {
    if (game == nullptr)
        return "null";
    game->report = App::BuildReport(game->session->GetEngine(), game->frames).dump();
    return game->report.c_str();
}

// Frames run so far: a cheap way for a test to wait for the game.
EMSCRIPTEN_KEEPALIVE int stickfling_frames() {
    return game != nullptr ? game->frames : 0;
}

EMSCRIPTEN_KEEPALIVE void stickfling_set_draw_interval(int frames) {
    if (game != nullptr)
        game->session->GetRenderer().SetDrawInterval(frames);
}

EMSCRIPTEN_KEEPALIVE void stickfling_pause(int hidden) {
    if (game == nullptr || game->quit)
        return;
    if (hidden != 0)
        emscripten_pause_main_loop();
    else
        emscripten_resume_main_loop();
}

// The page is going away (closed, navigated from, or frozen by the phone): the player has left
// the game, as with a closed window. The store's writes are done when this returns.
EMSCRIPTEN_KEEPALIVE void stickfling_quit() {
    if (game == nullptr || game->quit)
        return;
    game->quit = true;
    emscripten_cancel_main_loop();
    game->session->Quit();
}

}  // extern "C"

int main(int argc, char** argv) {
    static Engine::ConsoleSink console;
    static Engine::ScopedLogSink attach(console);
    const PageSettings settings = ReadSettings(argc, argv);
    try {
        App::SessionParts parts{
            .contentDir = "/content",
            .fixedFrameTime = settings.frameTime,
            .seed = settings.seed,
        };
        try {
            parts.store = Engine::WebKeyValueStore::Open();
        } catch (const Engine::StoreError& error) {
            // Nothing kept means nothing to lose: the game runs, and the player is told.
            Engine::Log::Warning("{}", error.what());
            ShowMessage(
                "This browser keeps no storage for this page, so your progress will not "
                "be kept after it closes.");
        }
        parts.input = std::make_unique<Engine::WebInputSource>(Canvas);
        // The browser's Web Audio through emscripten's OpenAL; it starts sounding at the
        // player's first touch, as browsers allow.
        try {
            parts.audio = Engine::OpenALAudioBackend::Open();
        } catch (const Engine::AudioError& error) {
            Engine::Log::Warning("Audio: {}; the game runs without sound", error.what());
            parts.audio = std::make_unique<Engine::NullAudioBackend>();
        }
        parts.graphics =
            Engine::WebGlCanvasContext::Create({.selector = Canvas, .samples = settings.samples});
        Game::VelkornSDK::Analytics().SetSink(std::make_unique<App::BrowserAnalyticsSink>());
        auto run = std::make_unique<WebGame>();
        run->session = std::make_unique<App::Session>(std::move(parts));
        run->session->GetRenderer().SetDrawInterval(settings.drawEvery);
        game = run.release();
    } catch (const Engine::ContentError& error) {
        ShowMessage(error.what());
        return 2;
    } catch (const Engine::GraphicsContextError& error) {
        ShowMessage(error.what());
        return 1;
    } catch (const std::exception& error) {
        ShowMessage(error.what());
        return 1;
    }
    // Frames follow the browser's animation frames; main returns and the page keeps the game.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
