#pragma once
// SettingsKeys: the player's settings, kept in the same store as the progress but apart from it:
// clearing the progress (a first launch quit early, the developer buttons) never touches them.
//
// Each setting is a 32-bit integer with a default (what a save without the key reads as) and a
// range; flags are 0 or 1. A value found outside its range is clamped with a warning
// (SettingsStorage).
//
// The key texts are what saves hold: never change one. Add a setting here and to All().

#include <cstdint>
#include <string_view>
#include <vector>

namespace Game {

struct SettingDefinition {
    std::string_view key;
    std::int32_t defaultValue = 0;
    std::int32_t minimum = 0;
    std::int32_t maximum = 1;
};

class SettingsKeys {
public:
    SettingsKeys() = delete;

    // The master volume of every sound, in percent.
    static constexpr SettingDefinition SOUND_VOLUME{"SoundVolume", 80, 0, 100};
    // 1: silent, whatever the volume.
    static constexpr SettingDefinition SOUND_MUTED{"SoundMuted", 0, 0, 1};

    // 1: hits shake the camera.
    static constexpr SettingDefinition SCREEN_SHAKE{"ScreenShake", 1, 0, 1};
    // 1: the frame rate is shown in a corner of the screen.
    static constexpr SettingDefinition SHOW_FRAME_RATE{"ShowFrameRate", 0, 0, 1};

    // The desktop window's last placement, in desktop pixels (SettingsStorage::Window). A width
    // of 0 (never stored) means no placement is known; x and y may be negative on a desktop whose
    // screens reach left of or above the first one.
    static constexpr SettingDefinition WINDOW_X{"WindowX", 0, -65536, 65536};
    static constexpr SettingDefinition WINDOW_Y{"WindowY", 0, -65536, 65536};
    static constexpr SettingDefinition WINDOW_WIDTH{"WindowWidth", 0, 0, 16384};
    static constexpr SettingDefinition WINDOW_HEIGHT{"WindowHeight", 0, 0, 16384};
    static constexpr SettingDefinition WINDOW_FULLSCREEN{"WindowFullscreen", 0, 0, 1};

    static std::vector<SettingDefinition> All() {
        return {SOUND_VOLUME, SOUND_MUTED,  SCREEN_SHAKE,  SHOW_FRAME_RATE,  WINDOW_X,
                WINDOW_Y,     WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_FULLSCREEN};
    }
};

}  // namespace Game
