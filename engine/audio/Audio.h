#pragma once
// Audio: the engine's sound. This page is the module's manual; game code includes this header.
//
// Set-up
//   engine.AddModule<Audio>(engine, backend);   one per engine; its random choices (variations,
//     pitch jitter) follow the engine's seed, apart from the game's own random numbers
//   audio.Add({.name = "Thud", .variations = {...}, .maxVoices = 4});   sounds, made in code
//     (SoundSynth.h) at start-up, each with its limits (Mixer.h)
// Playing, from anywhere in the game
//   Audio::Play("Thud", {.volume = 0.8f});            a one-shot
//   SoundHandle h = Audio::Play("Stretch");           a loop, or a sound to steer:
//   h.SetPitch(1.3f); h.SetVolume(0.5f); h.Stop(0.1f);
// Without an Audio module (most tests) Play does nothing and returns an empty handle; a sound
// name that was never added is a programmer error (InvalidOperationError).
//
// Each frame, in the render phase, the module asks its back end how many frames of sound it
// wants (AudioBackend.h), mixes that many and submits them. A sound played during a frame
// therefore starts with the next block mixed, and sound follows unscaled time: a slowed or
// stopped game does not slow its sound.
//
// Ownership: the module owns the mixer (and through it every clip) and the back end; the back
// end is closed (a WAV file finished) when the engine goes.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Mixer.h"
#include "engine/core/GameEngine.h"

namespace Engine {

// A weak handle on one playing voice of the current engine's Audio. Once the voice has ended
// (or the Audio is gone) every call does nothing and IsPlaying reads false.
class SoundHandle {
public:
    SoundHandle() = default;

    bool IsPlaying() const;
    void SetVolume(float volume) const;
    void SetPitch(float pitch) const;
    void Stop(float fadeSeconds = 0.02f) const;

private:
    friend class Audio;
    SoundHandle(std::uint64_t audio, VoiceId voice) : _audio(audio), _voice(voice) {}
    // The Mixer this voice belongs to, when it is the current engine's.
    Mixer* Owner() const;

    std::uint64_t _audio = 0;
    VoiceId _voice;
};

class Audio final : public EngineModule {
public:
    Audio(GameEngine& engine, std::unique_ptr<AudioBackend> backend, int maxVoices = 24);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // ---- the static face: the current engine's module ----------------------------------
    // nullptr when the current engine has none.
    static Audio* TryGet();
    static SoundHandle Play(std::string_view sound, const PlayParams& params = {});

    // ---- the module itself ---------------------------------------------------------------
    SoundId Add(SoundDefinition definition) { return _mixer.Add(std::move(definition)); }
    bool Has(std::string_view sound) const { return _mixer.Find(sound).has_value(); }
    SoundHandle PlaySound(std::string_view sound, const PlayParams& params = {});
    // Voices of the sound started so far.
    std::uint64_t Starts(std::string_view sound) const { return _mixer.Starts(Require(sound)); }
    // Fades out every voice of the sound.
    void StopAll(std::string_view sound, float fadeSeconds = 0.02f);

    // 0..1, and the mute switch; both glide over about 10 ms.
    void SetMasterVolume(float volume) { _mixer.SetMasterVolume(volume); }
    float MasterVolume() const { return _mixer.MasterVolume(); }
    void SetMuted(bool muted) { _mixer.SetMuted(muted); }
    bool IsMuted() const { return _mixer.IsMuted(); }

    Mixer& GetMixer() { return _mixer; }
    const Mixer& GetMixer() const { return _mixer; }
    AudioBackend& Backend() { return *_backend; }

    // EngineModule: mixes the frame's sound and submits it.
    void Render() override;

private:
    friend class SoundHandle;

    SoundId Require(std::string_view sound) const;

    GameEngine& _engine;
    std::unique_ptr<AudioBackend> _backend;
    Mixer _mixer;
    // Tells this module's voices from those of an Audio made before it.
    std::uint64_t _serial;
    std::vector<float> _block;
};

}  // namespace Engine
