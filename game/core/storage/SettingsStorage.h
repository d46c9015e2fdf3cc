#pragma once
// SettingsStorage: reads and writes the player's settings (SettingsKeys) in the engine's store.
// It holds no copy: every read goes to the store, so two SettingsStorage over one store always
// agree, and one can be made wherever a setting is needed (the app before the first frame, a
// settings screen, a view applying one).
//
// A change (a write of a value other than the stored one) raises UIEvents::OnSettingsChanged,
// so whatever follows a setting (the sound's master volume, the frame-rate label) updates at
// once, whoever changed it.
//
// A stored value outside its setting's range (a hand-edited save) is not trusted: it reads as
// the nearest value in range, and a warning names the key, the value and the range.

#include <cstdint>
#include <optional>

#include "game/core/storage/SettingsKeys.h"

namespace Engine {
class KeyValueStore;
}

namespace Game {

// The client area of the desktop window, in desktop pixels.
struct WindowPlacement {
    // A stored side smaller than this is no placement (a save without one reads 0).
    static constexpr std::int32_t SmallestSide = 64;

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool isFullscreen = false;

    bool operator==(const WindowPlacement&) const = default;
};

class SettingsStorage {
public:
    // `store` must outlive this object.
    explicit SettingsStorage(Engine::KeyValueStore& store) : _store(&store) {}

    // The stored value, clamped to the setting's range; its default when never stored.
    std::int32_t Get(const SettingDefinition& setting) const;
    // Stores `value` clamped to the setting's range.
    void Set(const SettingDefinition& setting, std::int32_t value);

    // 0..100 percent.
    std::int32_t SoundVolume() const { return Get(SettingsKeys::SOUND_VOLUME); }
    void SetSoundVolume(std::int32_t percent) { Set(SettingsKeys::SOUND_VOLUME, percent); }
    bool IsSoundMuted() const { return Get(SettingsKeys::SOUND_MUTED) != 0; }
    void SetIsSoundMuted(bool muted) { Set(SettingsKeys::SOUND_MUTED, muted ? 1 : 0); }
    bool IsScreenShakeOn() const { return Get(SettingsKeys::SCREEN_SHAKE) != 0; }
    void SetIsScreenShakeOn(bool on) { Set(SettingsKeys::SCREEN_SHAKE, on ? 1 : 0); }
    bool IsFrameRateShown() const { return Get(SettingsKeys::SHOW_FRAME_RATE) != 0; }
    void SetIsFrameRateShown(bool shown) { Set(SettingsKeys::SHOW_FRAME_RATE, shown ? 1 : 0); }

    // The window's last placement; nothing on a first run, or when a stored side is smaller
    // than WindowPlacement::SmallestSide. Whether it still fits the desktop is the window's
    // business.
    std::optional<WindowPlacement> Window() const;
    void SetWindow(const WindowPlacement& placement);

private:
    // Stores `value` clamped to the setting's range; false when it was stored already.
    bool Write(const SettingDefinition& setting, std::int32_t value);

    Engine::KeyValueStore* _store;
};

}  // namespace Game
