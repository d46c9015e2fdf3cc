#pragma once
// OverlayController: the pause and the settings overlays over the four screens, and the
// desktop's keys for them.
//
//   Escape                 pauses; while paused it resumes; in the settings it goes back
//   the window losing the focus  pauses (a player who went elsewhere comes back to a still game)
//   the menu's gear button (UIEvents::OnSettingsOpenEvent)   opens the settings
//   RESUME, SETTINGS, QUIT on the pause overlay; DONE on the settings
//
// While either overlay is up, scaled game time stands still (Time::SetPaused): physics, tweens,
// waiting routines and animations wait, and a full-screen blocker under the overlay takes every
// press, so nothing under it can be dragged, aimed or tapped. The settings opened from the pause
// overlay go back to it; opened from the menu, back to the game. QUIT ends the run as closing the
// window does (application quit and its clearing rules).
//
// It sits on an object that is always active (the overlays' holder under the screens' canvas) and
// reads the keys in Update, whatever screen is up.

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/events/UIEvents.h"
#include "game/screens/SettingsOverlay.h"

namespace Game {

class OverlayController final : public Engine::Component {
public:
    enum class Shown { None, Pause, Settings };

    struct Widgets {
        // Takes every press while an overlay is up (drawn under the overlays).
        Engine::GameObject* blocker = nullptr;
        Engine::GameObject* pause = nullptr;
        Engine::Button* resume = nullptr;
        Engine::Button* settings = nullptr;
        Engine::Button* quit = nullptr;
        SettingsOverlay* settingsOverlay = nullptr;
    };
    void SetWidgets(const Widgets& widgets);

    Shown Current() const { return _shown; }
    bool IsPaused() const { return _shown != Shown::None; }

    void Pause();
    void Resume();
    void OpenSettings();
    // Back from the settings: to the pause overlay when they were opened from it, else the game.
    void CloseSettings();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Show(Shown shown);
    void OnQuit();
    void OnSettingsOpenEvent(const Events::UIEvents::OnSettingsOpenEvent& record);

    Engine::Ref<Engine::GameObject> _blocker;
    Engine::Ref<Engine::GameObject> _pause;
    Engine::Ref<Engine::Button> _resume;
    Engine::Ref<Engine::Button> _settings;
    Engine::Ref<Engine::Button> _quit;
    Engine::Ref<SettingsOverlay> _settingsOverlay;
    Shown _shown = Shown::None;
    bool _settingsFromPause = false;
    Engine::Connections _subscriptions;
};

}  // namespace Game
