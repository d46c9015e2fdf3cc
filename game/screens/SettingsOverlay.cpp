/*
 * Turns taps on the settings panel into stored settings and draws the panel from the store. The
 * volume and switch handlers only write; the widgets are updated in Refresh, which runs on enable
 * and on each OnSettingsChanged event. SetWidgets has to come before the object is enabled,
 * because OnEnable connects only the buttons it finds then.
 */
#include "game/screens/SettingsOverlay.h"

#include <fmt/format.h>

#include "engine/core/GameEngine.h"
#include "game/core/events/EventHolder.h"
#include "game/core/storage/SettingsStorage.h"

namespace Game {

using Events::UIEvents;

void SettingsOverlay::SetWidgets(const Widgets& widgets) {
    _volumeDown = widgets.volumeDown;
    _volumeUp = widgets.volumeUp;
    _volumeValue = widgets.volumeValue;
    _mute = {widgets.mute.button, widgets.mute.label};
    _shake = {widgets.shake.button, widgets.shake.label};
    _frameRate = {widgets.frameRate.button, widgets.frameRate.label};
    _done = widgets.done;
}

Engine::KeyValueStore& SettingsOverlay::Store() const {
    return GetEngine().GetStore();
}

void SettingsOverlay::OnEnable() {
    const auto connect = [this](const Engine::Ref<Engine::Button>& button,
                                void (SettingsOverlay::*handler)()) {
        // A button left null in the widgets is skipped and the others still connect.
        if (button)
            _subscriptions += button->OnClick().Add({this, handler});
    };
    connect(_volumeDown, &SettingsOverlay::OnVolumeDown);
    connect(_volumeUp, &SettingsOverlay::OnVolumeUp);
    connect(_mute.button, &SettingsOverlay::OnMute);
    connect(_shake.button, &SettingsOverlay::OnShake);
    connect(_frameRate.button, &SettingsOverlay::OnFrameRate);
    connect(_done, &SettingsOverlay::OnDoneClick);
    _subscriptions += Subscribe(this, &SettingsOverlay::OnSettingsChanged);
    // Catches up with settings changed while the panel was hidden and not subscribed.
    Refresh();
}

// Without this a second OnEnable would connect each button twice, and one tap would flip a switch
// and flip it back.
void SettingsOverlay::OnDisable() {
    _subscriptions.DisconnectAll();
}

void SettingsOverlay::ShowToggle(const ToggleRefs& toggle, bool on) const {
    if (toggle.label)
        toggle.label->SetText(on ? "ON" : "OFF");
    if (toggle.button)
        if (auto* image = toggle.button->GetComponent<Engine::Image>())
            image->SetColor(on ? _onColor : _offColor);
}

void SettingsOverlay::Refresh() {
    const SettingsStorage settings(Store());
    const int volume = settings.SoundVolume();
    if (_volumeValue)
        _volumeValue->SetText(fmt::format("{}%", volume));
    // The ends of the range have nowhere to go.
    if (_volumeDown)
        _volumeDown->SetInteractable(volume > 0);
    if (_volumeUp)
        _volumeUp->SetInteractable(volume < SettingsKeys::SOUND_VOLUME.maximum);
    // ON here means that the sound is silenced, not that it plays.
    ShowToggle(_mute, settings.IsSoundMuted());
    ShowToggle(_shake, settings.IsScreenShakeOn());
    ShowToggle(_frameRate, settings.IsFrameRateShown());
}

void SettingsOverlay::OnSettingsChanged(const UIEvents::OnSettingsChanged&) {
    Refresh();
}

// A volume between steps (a hand-edited save) goes to the next step in the direction tapped.
void SettingsOverlay::OnVolumeDown() {
    SettingsStorage settings(Store());
    const int volume = settings.SoundVolume();
    // Integer division does the rounding: 50 gives 49 / 10 * 10 = 40, and 47 gives 46 / 10 * 10 =
    // 40. At 0 the -1 / 10 truncates to 0, so the volume stays 0.
    settings.SetSoundVolume((volume - 1) / VolumeStep * VolumeStep);
}

void SettingsOverlay::OnVolumeUp() {
    SettingsStorage settings(Store());
    // 50 gives (5 + 1) * 10 = 60, and 47 gives (4 + 1) * 10 = 50. From the maximum the result
    // would lie above it, which is why Refresh makes the button non-interactable there.
    settings.SetSoundVolume((settings.SoundVolume() / VolumeStep + 1) * VolumeStep);
}

void SettingsOverlay::OnMute() {
    SettingsStorage settings(Store());
    settings.SetIsSoundMuted(!settings.IsSoundMuted());
}

void SettingsOverlay::OnShake() {
    SettingsStorage settings(Store());
    settings.SetIsScreenShakeOn(!settings.IsScreenShakeOn());
}

void SettingsOverlay::OnFrameRate() {
    SettingsStorage settings(Store());
    settings.SetIsFrameRateShown(!settings.IsFrameRateShown());
}

void SettingsOverlay::OnDoneClick() {
    _onDone.Invoke();
}

}  // namespace Game
