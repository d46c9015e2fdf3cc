/*
 * Builds the log switches from their JSON object, refusing unknown members first.
 */
#include "game/core/config/LogsSettings.h"

#include "game/core/config/ConfigFields.h"

namespace Game {

LogsSettings LogsSettings::Read(const Engine::JsonReader& json) {
    ConfigFields::RejectUnknownFields(json, {"isLevelLogsEnabled", "isPlayerLogsEnabled",
                                             "isUILogsEnabled", "isCameraLogsEnabled"});
    // Four bools in a row: a swapped pair would still compile, so keep the constructor's order.
    return LogsSettings(json["isLevelLogsEnabled"].Bool(), json["isPlayerLogsEnabled"].Bool(),
                        json["isUILogsEnabled"].Bool(), json["isCameraLogsEnabled"].Bool());
}

}  // namespace Game
