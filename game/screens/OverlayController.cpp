/*
 * Keeps one overlay state, _shown, and leads button clicks, the settings event, Escape and loss of
 * focus to Show, which sets the state, the time pause and the visible objects together. Code that
 * changed _shown by itself would leave them out of step.
 */
#include "game/screens/OverlayController.h"

#include "engine/core/GameEngine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/core/events/EventHolder.h"

namespace Game {

using Events::UIEvents;

// Has to come before OnEnable, which connects the widgets it finds at that moment and skips null
// ones.
void OverlayController::SetWidgets(const Widgets& widgets) {
    _blocker = widgets.blocker;
    _pause = widgets.pause;
    _resume = widgets.resume;
    _settings = widgets.settings;
    _quit = widgets.quit;
    _settingsOverlay = widgets.settingsOverlay;
}

void OverlayController::OnEnable() {
    if (_resume)
        _subscriptions += _resume->OnClick().Add({this, &OverlayController::Resume});
    if (_settings)
        _subscriptions += _settings->OnClick().Add({this, &OverlayController::OpenSettings});
    if (_quit)
        _subscriptions += _quit->OnClick().Add({this, &OverlayController::OnQuit});
    if (_settingsOverlay)
        _subscriptions += _settingsOverlay->OnDone().Add({this, &OverlayController::CloseSettings});
    _subscriptions += Subscribe(this, &OverlayController::OnSettingsOpenEvent);
}

void OverlayController::OnDisable() {
    _subscriptions.DisconnectAll();
}

void OverlayController::Show(Shown shown) {
    _shown = shown;
    // Either overlay pauses time, so moving between pause and settings does not let the game run
    // in between.
    GetEngine().GetTime().SetPaused(shown != Shown::None);
    if (_blocker)
        _blocker->SetActive(shown != Shown::None);
    if (_pause)
        _pause->SetActive(shown == Shown::Pause);
    if (_settingsOverlay)
        _settingsOverlay->GetGameObject().SetActive(shown == Shown::Settings);
}

void OverlayController::Pause() {
    Show(Shown::Pause);
}

void OverlayController::Resume() {
    Show(Shown::None);
}

void OverlayController::OpenSettings() {
    // Read before Show overwrites _shown; it decides where CloseSettings returns to.
    _settingsFromPause = _shown == Shown::Pause;
    Show(Shown::Settings);
}

void OverlayController::CloseSettings() {
    // Without this, a stray call while the pause menu is up could resume the game.
    if (_shown != Shown::Settings)
        return;
    Show(_settingsFromPause ? Shown::Pause : Shown::None);
}

void OverlayController::OnQuit() {
    GetEngine().RequestQuit();
}

// Ignored while an overlay is up, so a second request cannot overwrite _settingsFromPause.
void OverlayController::OnSettingsOpenEvent(const UIEvents::OnSettingsOpenEvent&) {
    if (_shown == Shown::None)
        OpenSettings();
}

void OverlayController::Update() {
    const Engine::Input* input = GetEngine().GetModule<Engine::Input>();
    if (input == nullptr)
        return;
    if (input->GetKeyDown(Engine::Key::Escape)) {
        switch (_shown) {
            case Shown::None:
                Pause();
                break;
            case Shown::Pause:
                Resume();
                break;
            case Shown::Settings:
                CloseSettings();
                break;
        }
        // Leaves focus loss unhandled in this update; otherwise an Escape that resumes could be
        // followed at once by Pause.
        return;
    }
    if (input->FocusLost() && _shown == Shown::None)
        Pause();
}

}  // namespace Game
