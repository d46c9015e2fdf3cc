#pragma once
// GameAudio: the game's side of the engine's sound for the whole run. It keeps the master volume
// and the mute switch as the player's settings say (SettingsStorage), following every change
// announced on the bus, and plays the ambience loop while it is enabled.
//
// Install() is the one call the app makes: it adds the game's sounds to the engine's Audio and
// makes the persistent object carrying this component. Without an Audio module it does nothing,
// so runs and tests without sound are untouched.

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "game/core/events/UIEvents.h"

namespace Game {

class GameAudio final : public Engine::Component {
public:
    static void Install(Engine::GameEngine& engine);

    // Reads the settings from the engine's store and gives them to the Audio module.
    static void ApplySettings(Engine::GameEngine& engine);
    // The master gain for a volume setting in percent: the square, so the slider's middle sounds
    // like half as loud rather than barely quieter.
    static float MasterGain(int percent);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSettingsChanged(const Events::UIEvents::OnSettingsChanged& record);

    Engine::SoundHandle _ambience;
    Engine::Connections _subscriptions;
};

}  // namespace Game
