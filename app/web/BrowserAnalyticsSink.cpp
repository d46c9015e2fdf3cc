#include "app/web/BrowserAnalyticsSink.h"

#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

#include "engine/core/Log.h"
#include "game/sdk/AnalyticsFileSink.h"

namespace App {

namespace {

// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(char*, JsReadLines, (const char* item), {
    try {
        const text = localStorage.getItem(UTF8ToString(item)) || "";
        const size = lengthBytesUTF8(text) + 1;
        const copy = _malloc(size);
        stringToUTF8(text, copy, size);
        return copy;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, JsWriteLines, (const char* item, const char* text), {
    try {
        localStorage.setItem(UTF8ToString(item), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

}  // namespace

BrowserAnalyticsSink::BrowserAnalyticsSink() {
    char* text = JsReadLines(ItemName);
    if (text == nullptr) {
        _recording = false;
        Engine::Log::Warning(
            "Analytics: localStorage '{}' cannot be read; analytics calls are not "
            "recorded",
            ItemName);
        return;
    }
    std::istringstream in(text);
    std::free(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            _lines.push_back(std::move(line));
    while (_lines.size() > MaximumLines)
        _lines.pop_front();
}

void BrowserAnalyticsSink::Record(const Game::AnalyticsEvent& event) {
    if (!_recording)
        return;
    _lines.push_back(Game::AnalyticsFileSink::FormatLine(event, std::chrono::system_clock::now()));
    while (_lines.size() > MaximumLines)
        _lines.pop_front();
    std::string text;
    for (const std::string& line : _lines)
        text += line + '\n';
    if (JsWriteLines(ItemName, text.c_str()) != 1) {
        _recording = false;
        Engine::Log::Warning(
            "Analytics: localStorage '{}': a write failed; analytics calls are "
            "not recorded from now on",
            ItemName);
    }
}

}  // namespace App
