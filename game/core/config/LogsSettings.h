#pragma once
// LogsSettings: the four log switches held inside the configuration root. Each switches one
// family of information lines; they are read at the moment a line would be written, so a
// change takes effect at the next line. Error lines are written regardless.

#include "engine/core/Json.h"

namespace Game {

class LogsSettings {
public:
    LogsSettings() = default;
    LogsSettings(bool isLevelLogsEnabled, bool isPlayerLogsEnabled, bool isUILogsEnabled,
                 bool isCameraLogsEnabled)
        : _isLevelLogsEnabled(isLevelLogsEnabled),
          _isPlayerLogsEnabled(isPlayerLogsEnabled),
          _isUILogsEnabled(isUILogsEnabled),
          _isCameraLogsEnabled(isCameraLogsEnabled) {}

    // Reads the record from its object in the root's file; all four flags are required.
    static LogsSettings Read(const Engine::JsonReader& json);

    // Level states and every line of the game manager.
    bool IsLevelLogsEnabled() const { return _isLevelLogsEnabled; }
    // Player states.
    bool IsPlayerLogsEnabled() const { return _isPlayerLogsEnabled; }
    // Screen states.
    bool IsUILogsEnabled() const { return _isUILogsEnabled; }
    // Camera states.
    bool IsCameraLogsEnabled() const { return _isCameraLogsEnabled; }

private:
    bool _isLevelLogsEnabled = false;
    bool _isPlayerLogsEnabled = false;
    bool _isUILogsEnabled = false;
    bool _isCameraLogsEnabled = false;
};

}  // namespace Game
