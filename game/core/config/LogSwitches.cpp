// The log switches of game/core/config/LogSwitches.h, read from the configuration root's
// LogsSettings.

#include "game/core/config/LogSwitches.h"

#include "game/core/config/Configuration.h"

namespace Game::LogSwitches {

bool Level() {
    // Ask again on each call and don't keep the pointer: Logs() turns null once the asset that
    // owns the settings is gone. The null test must stay on the left, since it guards the call
    // after it.
    const LogsSettings* settings = Configuration::Logs();
    return settings != nullptr && settings->IsLevelLogsEnabled();
}

bool Player() {
    const LogsSettings* settings = Configuration::Logs();
    return settings != nullptr && settings->IsPlayerLogsEnabled();
}

bool UI() {
    const LogsSettings* settings = Configuration::Logs();
    return settings != nullptr && settings->IsUILogsEnabled();
}

bool Camera() {
    const LogsSettings* settings = Configuration::Logs();
    return settings != nullptr && settings->IsCameraLogsEnabled();
}

}  // namespace Game::LogSwitches
