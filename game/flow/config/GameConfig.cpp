/*
 * Loads the configuration root from JSON. Sections gathers what each subsystem contributes, and
 * Load uses that one list twice: to decide which fields are allowed and to load the assets they
 * name.
 */
#include "game/flow/config/GameConfig.h"

#include "game/camera/CameraConfiguration.h"
#include "game/core/config/ConfigFields.h"
#include "game/flow/config/FlowConfiguration.h"
#include "game/merge/MergeConfiguration.h"
#include "game/screens/ScreensConfiguration.h"
#include "game/structure/StructureConfiguration.h"
#include "game/throwing/ThrowingConfiguration.h"

namespace Game {

const ConfigSections& GameConfig::Sections() {
    static const ConfigSections sections = [] {
        ConfigSections all;
        AddFlowConfiguration(all);
        AddCameraConfiguration(all);
        AddMergeConfiguration(all);
        AddScreensConfiguration(all);
        AddThrowingConfiguration(all);
        AddStructureConfiguration(all);
        return all;
    }();
    return sections;
}

void GameConfig::Load(const Engine::JsonReader& json, Engine::ResourceStore& store) {
    std::vector<std::string_view> fields = Sections().Fields();
    // "logsSettings" belongs to the root and to no section, so it has to be added or the check
    // would reject it.
    fields.insert(fields.begin(), "logsSettings");
    ConfigFields::RejectUnknownFields(json, fields);
    _logsSettings = LogsSettings::Read(json["logsSettings"]);
    Sections().Load(json, store);
    // Comes last, so an exception from a section means this root's log switches are not handed
    // over.
    Configuration::UseLogs(*this, _logsSettings);
}

}  // namespace Game
