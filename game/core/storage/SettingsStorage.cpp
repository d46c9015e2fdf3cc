/*
 * Reads settings from the key-value store and writes them back, clamping to each setting's range
 * in both directions. Set and SetWindow share Write, whose result tells whether the store changed;
 * only Set turns that into an event.
 */
#include "game/core/storage/SettingsStorage.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/events/EventHolder.h"
#include "game/core/events/UIEvents.h"

namespace Game {

std::int32_t SettingsStorage::Get(const SettingDefinition& setting) const {
    // The clamped value is not written back, so an out-of-range entry warns again on each read
    // until it is overwritten.
    const std::int32_t stored = _store->GetInt(setting.key, setting.defaultValue);
    const std::int32_t value = std::clamp(stored, setting.minimum, setting.maximum);
    if (value != stored)
        Engine::Log::Warning("Settings: {} = {} is outside {}..{}; using {}", setting.key, stored,
                             setting.minimum, setting.maximum, value);
    return value;
}

bool SettingsStorage::Write(const SettingDefinition& setting, std::int32_t value) {
    // Clamped before the comparison: setting the volume to 150 when 100 is stored changes nothing
    // and returns false.
    value = std::clamp(value, setting.minimum, setting.maximum);
    // The key check makes a first write count even when it equals the default, such as volume 80
    // in an empty store.
    if (_store->HasKey(setting.key) && _store->GetInt(setting.key) == value)
        return false;
    _store->SetInt(setting.key, value);
    return true;
}

void SettingsStorage::Set(const SettingDefinition& setting, std::int32_t value) {
    if (Write(setting, value))
        EventHolder<Events::UIEvents::OnSettingsChanged>::CallEvent({});
}

std::optional<WindowPlacement> SettingsStorage::Window() const {
    const WindowPlacement placement{
        .x = Get(SettingsKeys::WINDOW_X),
        .y = Get(SettingsKeys::WINDOW_Y),
        .width = Get(SettingsKeys::WINDOW_WIDTH),
        .height = Get(SettingsKeys::WINDOW_HEIGHT),
        .isFullscreen = Get(SettingsKeys::WINDOW_FULLSCREEN) != 0,
    };
    // Either side alone is enough to reject the placement: 1280 by 63 gives none, 64 by 64 is
    // accepted.
    if (placement.width < WindowPlacement::SmallestSide ||
        placement.height < WindowPlacement::SmallestSide)
        return std::nullopt;
    return placement;
}

void SettingsStorage::SetWindow(const WindowPlacement& placement) {
    // Nothing follows the window's placement while the game runs, so nothing is announced.
    Write(SettingsKeys::WINDOW_X, placement.x);
    Write(SettingsKeys::WINDOW_Y, placement.y);
    Write(SettingsKeys::WINDOW_HEIGHT, placement.height);
    Write(SettingsKeys::WINDOW_FULLSCREEN, placement.isFullscreen ? 1 : 0);
    // The width last: a first placement cut short by a killed run then reads as none.
    Write(SettingsKeys::WINDOW_WIDTH, placement.width);
}

}  // namespace Game
