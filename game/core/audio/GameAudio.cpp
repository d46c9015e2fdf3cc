/*
 * Brings up the game's sound in a fixed order: the clips are registered, then volume and mute are
 * taken from the stored settings, and last comes the object whose component starts the ambience by
 * name. Later, a settings event makes the component read the store again.
 */
#include "game/core/audio/GameAudio.h"

#include <algorithm>

#include "engine/core/GameEngine.h"
#include "game/core/audio/GameSounds.h"
#include "game/core/events/EventHolder.h"
#include "game/core/storage/SettingsStorage.h"

namespace Game {

void GameAudio::Install(Engine::GameEngine& engine) {
    Engine::Audio* audio = engine.GetModule<Engine::Audio>();
    if (audio == nullptr)
        return;
    GameSounds::AddTo(*audio);
    ApplySettings(engine);
    Engine::GameObject& object = engine.CreateGameObject("GameAudio");
    engine.DontDestroyOnLoad(object);
    object.AddComponent<GameAudio>();
}

// The percent is clamped to 0 to 100 before it is squared, so 50 gives 0.25 and 150 gives 1.
float GameAudio::MasterGain(int percent) {
    const float x = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
    return x * x;
}

void GameAudio::ApplySettings(Engine::GameEngine& engine) {
    Engine::Audio* audio = engine.GetModule<Engine::Audio>();
    if (audio == nullptr)
        return;
    const SettingsStorage settings(engine.GetStore());
    audio->SetMasterVolume(MasterGain(settings.SoundVolume()));
    audio->SetMuted(settings.IsSoundMuted());
}

void GameAudio::OnEnable() {
    _subscriptions += Subscribe(this, &GameAudio::OnSettingsChanged);
    // Keeps a loop that still plays from being started a second time.
    if (!_ambience.IsPlaying())
        _ambience = Engine::Audio::Play(GameSounds::Ambience);
}

void GameAudio::OnDisable() {
    _subscriptions.DisconnectAll();
    _ambience.Stop(0.5f);
}

void GameAudio::OnSettingsChanged(const Events::UIEvents::OnSettingsChanged&) {
    ApplySettings(GetEngine());
}

}  // namespace Game
