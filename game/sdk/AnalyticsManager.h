#pragma once
// AnalyticsManager: the analytics service of the publisher's SDK, reached through
// VelkornSDK::Analytics(). Every call becomes one AnalyticsEvent for the current sink, at once
// and in order; without a sink the calls are dropped. Arguments are passed on as given.
//     VelkornSDK::Analytics().GetLevel(levelNumber).ProgressionStart();
//     VelkornSDK::Analytics().CustomEvent("Stickman buy event");

#include <memory>
#include <string_view>

#include "game/sdk/AnalyticsEvent.h"

namespace Game {

// The progress of one level.
class ILevel {
public:
    virtual ~ILevel() = default;
    virtual void ProgressionStart() = 0;
    virtual void ProgressionComplete() = 0;
    virtual void ProgressionFailed() = 0;
};

class AnalyticsManager;

// What GetLevel gives: a small value, valid as long as its manager.
class LevelProgress final : public ILevel {
public:
    LevelProgress(AnalyticsManager& manager, int levelNumber)
        : _manager(&manager), _levelNumber(levelNumber) {}

    int LevelNumber() const { return _levelNumber; }
    void ProgressionStart() override;
    void ProgressionComplete() override;
    void ProgressionFailed() override;

private:
    AnalyticsManager* _manager;
    int _levelNumber;
};

class AnalyticsManager {
public:
    // `levelNumber` is 1-based.
    LevelProgress GetLevel(int levelNumber) { return LevelProgress(*this, levelNumber); }
    void CustomEvent(std::string_view eventName);

    // Replaces the sink (the old one is closed); nullptr drops the calls from now on.
    void SetSink(std::unique_ptr<AnalyticsSink> sink) { _sink = std::move(sink); }
    AnalyticsSink* Sink() const { return _sink.get(); }

private:
    friend class LevelProgress;
    void Record(const AnalyticsEvent& event);

    std::unique_ptr<AnalyticsSink> _sink;
};

}  // namespace Game
