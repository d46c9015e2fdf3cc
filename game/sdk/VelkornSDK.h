#pragma once
// VelkornSDK: the static entry of the publisher's SDK. The game reports through
// VelkornSDK::Analytics(); the app chooses where the reports go once at start-up, and tests
// choose memory instead:
//     VelkornSDK::UseFileSink(saveDir);             // analytics.jsonl in the save folder
//     AnalyticsRecorder& calls = VelkornSDK::UseRecorder();
//     VelkornSDK::Reset();                          // back to no sink: calls are dropped
// Like any vendor SDK it is process-wide state, independent of the engine's lifetime.

#include <filesystem>

#include "game/sdk/AnalyticsEvent.h"
#include "game/sdk/AnalyticsManager.h"

namespace Game {

class VelkornSDK {
public:
    VelkornSDK() = delete;

    static AnalyticsManager& Analytics();

    // Records every call in `saveDir`/analytics.jsonl, after what earlier runs recorded there.
    static void UseFileSink(const std::filesystem::path& saveDir);
    // Records every call in memory; the recorder is valid until the next Use... or Reset.
    static AnalyticsRecorder& UseRecorder();
    // Closes the sink; calls are dropped until another is chosen.
    static void Reset();
};

}  // namespace Game
