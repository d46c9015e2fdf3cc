/*
 * Averages the frame rate over short windows of unscaled time and writes it to the Text beside it.
 * Enabling and each settings event both read the stored setting and pass it to Show, which also
 * starts a fresh window.
 */
#include "game/screens/FrameRateLabel.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameEngine.h"
#include "engine/ui/Text.h"
#include "game/core/events/EventHolder.h"
#include "game/core/storage/SettingsStorage.h"

namespace Game {

using Events::UIEvents;

void FrameRateLabel::OnEnable() {
    _settingsChanged = Subscribe(this, &FrameRateLabel::OnSettingsChanged);
    Show(SettingsStorage(GetEngine().GetStore()).IsFrameRateShown());
}

void FrameRateLabel::OnDisable() {
    _settingsChanged.Disconnect();
}

void FrameRateLabel::OnSettingsChanged(const UIEvents::OnSettingsChanged&) {
    Show(SettingsStorage(GetEngine().GetStore()).IsFrameRateShown());
}

void FrameRateLabel::Show(bool shown) {
    _shown = shown;
    _frames = 0;
    _elapsed = 0.0f;
    if (auto* text = GetComponent<Engine::Text>()) {
        text->SetEnabled(shown);
        // Clears the old rate, which would otherwise stay visible until the first new window ends.
        if (shown)
            text->SetText("");
    }
}

void FrameRateLabel::Update() {
    if (!_shown)
        return;
    ++_frames;
    _elapsed += GetEngine().GetTime().UnscaledDeltaTime();
    if (_elapsed < Window)
        return;
    // Divides by the time really elapsed, not by Window: 31 frames in 0.52 seconds give 59.6,
    // shown as "60 fps".
    if (auto* text = GetComponent<Engine::Text>())
        text->SetText(fmt::format("{} fps", std::lround(static_cast<float>(_frames) / _elapsed)));
    _frames = 0;
    _elapsed = 0.0f;
}

}  // namespace Game
