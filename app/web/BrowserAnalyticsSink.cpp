/*
 * Mirrors a bounded in-memory queue of lines to one localStorage item: the constructor loads the
 * queue from it, and each recorded event appends a line, trims the front and rewrites the whole
 * item, until a write fails.
 */
#include "app/web/BrowserAnalyticsSink.h"

#include <chrono>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/store/LocalStorage.h"
#include "game/sdk/AnalyticsFileSink.h"

namespace App {

BrowserAnalyticsSink::BrowserAnalyticsSink() {
    // No item yet (or no storage, which the first write finds out) is no lines.
    std::istringstream in(Engine::LocalStorage::Read(ItemName).value_or(""));
    // getline clears the string before filling it, so reusing it after the move is fine.
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            _lines.push_back(std::move(line));
    // The stored item may exceed the limit: of 503 lines the first 3, the oldest, go.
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
    // The newline ending each line is what the constructor splits on.
    for (const std::string& line : _lines)
        text += line + '\n';
    if (const std::string failed = Engine::LocalStorage::Write(ItemName, text); !failed.empty()) {
        // Nothing sets this back, so only a newly constructed sink records again.
        _recording = false;
        Engine::Log::Warning(
            "Analytics: localStorage '{}': a write failed ({}); analytics calls are "
            "not recorded from now on",
            ItemName, failed);
    }
}

}  // namespace App
