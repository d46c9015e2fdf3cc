#pragma once
// BrowserAnalyticsSink: the analytics lines of the browser build, kept in the page's
// localStorage under "stickfling.analytics": the same JSON lines as the desktop's
// analytics.jsonl, one per call, oldest first. The store is bounded: past MaximumLines the
// oldest lines are dropped, so a long-played page never fills the storage its save needs.
//
// Failures never reach the game: a write the browser refuses is logged as one warning, and from
// then on calls are not recorded.

#include <deque>
#include <string>

#include "game/sdk/AnalyticsEvent.h"

namespace App {

class BrowserAnalyticsSink final : public Game::AnalyticsSink {
public:
    static constexpr const char* ItemName = "stickfling.analytics";
    static constexpr std::size_t MaximumLines = 500;

    // Continues the lines that earlier visits kept.
    BrowserAnalyticsSink();

    void Record(const Game::AnalyticsEvent& event) override;

private:
    std::deque<std::string> _lines;
    bool _recording = true;
};

}  // namespace App
