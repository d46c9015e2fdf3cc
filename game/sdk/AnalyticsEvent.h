#pragma once
// What the publisher's analytics service is told: one record per call of the analytics manager,
// and the sinks that keep those records (a file in the save folder, or memory for tests).

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

enum class AnalyticsCall { ProgressionStart, ProgressionComplete, ProgressionFailed, CustomEvent };

std::string_view ToString(AnalyticsCall call);

struct AnalyticsEvent {
    AnalyticsCall call = AnalyticsCall::CustomEvent;
    // The level number of a progression call, as the game passed it (1-based, not checked).
    int level = 0;
    // The event name of a custom event.
    std::string name;

    bool operator==(const AnalyticsEvent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const AnalyticsEvent& event);

// Receives every call, in order. A sink never throws: analytics must not break the game.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Record(const AnalyticsEvent& event) = 0;
};

// Keeps the calls in memory, in order.
class AnalyticsRecorder final : public AnalyticsSink {
public:
    void Record(const AnalyticsEvent& event) override { _events.push_back(event); }
    const std::vector<AnalyticsEvent>& Events() const { return _events; }
    void Clear() { _events.clear(); }

private:
    std::vector<AnalyticsEvent> _events;
};

}  // namespace Game
