#include "game/core/storage/SettingsStorage.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/events/EventHolder.h"
#include "game/core/events/UIEvents.h"

namespace Game {

std::int32_t SettingsStorage::Get(const SettingDefinition& setting) const {
    const std::int32_t stored = _store->GetInt(setting.key, setting.defaultValue);
    const std::int32_t value = std::clamp(stored, setting.minimum, setting.maximum);
    if (value != stored)
        Engine::Log::Warning("Settings: {} = {} is outside {}..{}; using {}", setting.key, stored,
                             setting.minimum, setting.maximum, value);
    return value;
}

void SettingsStorage::Set(const SettingDefinition& setting, std::int32_t value) {
    value = std::clamp(value, setting.minimum, setting.maximum);
    if (_store->HasKey(setting.key) && _store->GetInt(setting.key) == value)
        return;
    _store->SetInt(setting.key, value);
    EventHolder<Events::UIEvents::OnSettingsChanged>::CallEvent({});
}

}  // namespace Game
