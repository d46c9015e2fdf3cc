/*
 * Builds one record per analytics call and passes it through AnalyticsManager::Record to the sink,
 * with LevelProgress adding its own level number.
 */
#include "game/sdk/AnalyticsManager.h"

#include <string>

namespace Game {

void LevelProgress::ProgressionStart() {
    _manager->Record({.call = AnalyticsCall::ProgressionStart, .level = _levelNumber});
}

void LevelProgress::ProgressionComplete() {
    _manager->Record({.call = AnalyticsCall::ProgressionComplete, .level = _levelNumber});
}

void LevelProgress::ProgressionFailed() {
    _manager->Record({.call = AnalyticsCall::ProgressionFailed, .level = _levelNumber});
}

void AnalyticsManager::CustomEvent(std::string_view eventName) {
    // The copy frees the record from the lifetime of the caller's text.
    Record({.call = AnalyticsCall::CustomEvent, .name = std::string(eventName)});
}

void AnalyticsManager::Record(const AnalyticsEvent& event) {
    // Without a sink the call is silently dropped.
    if (_sink)
        _sink->Record(event);
}

}  // namespace Game
