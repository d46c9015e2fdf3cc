#include "game/sdk/VelkornSDK.h"

#include <memory>

#include "game/sdk/AnalyticsFileSink.h"

namespace Game {

AnalyticsManager& VelkornSDK::Analytics() {
    static AnalyticsManager manager;
    return manager;
}

void VelkornSDK::UseFileSink(const std::filesystem::path& saveDir) {
    // The old sink goes first, so a file sink replaced by one on the same folder is closed
    // before the new one opens it.
    Analytics().SetSink(nullptr);
    Analytics().SetSink(std::make_unique<AnalyticsFileSink>(saveDir));
}

AnalyticsRecorder& VelkornSDK::UseRecorder() {
    auto recorder = std::make_unique<AnalyticsRecorder>();
    AnalyticsRecorder& kept = *recorder;
    Analytics().SetSink(std::move(recorder));
    return kept;
}

void VelkornSDK::Reset() {
    Analytics().SetSink(nullptr);
}

}  // namespace Game
