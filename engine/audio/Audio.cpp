/*
 * Plays named sounds through a mixer and passes each frame's mixed block to a back end. Static
 * calls and handles look up the current engine's module on every use, so neither keeps a pointer
 * that could outlive it. Playing and stopping by name share one lookup, which throws before the
 * mixer is touched.
 */
#include "engine/audio/Audio.h"

#include <string>

#include "engine/core/Errors.h"

namespace Engine {

namespace {
std::uint64_t NextSerial() {
    // Counting starts at 1, so the 0 in a default handle matches no module.
    static std::uint64_t serial = 0;
    return ++serial;
}
}  // namespace

Mixer* SoundHandle::Owner() const {
    Audio* audio = Audio::TryGet();
    // With serials 1 and then 2, a handle from the first module gets nullptr here, even if its
    // voice id also exists in the second mixer.
    return audio != nullptr && _voice && audio->_serial == _audio ? &audio->_mixer : nullptr;
}

bool SoundHandle::IsPlaying() const {
    const Mixer* mixer = Owner();
    return mixer != nullptr && mixer->IsPlaying(_voice);
}

void SoundHandle::SetVolume(float volume) const {
    if (Mixer* mixer = Owner())
        mixer->SetVolume(_voice, volume);
}

void SoundHandle::SetPitch(float pitch) const {
    if (Mixer* mixer = Owner())
        mixer->SetPitch(_voice, pitch);
}

void SoundHandle::Stop(float fadeSeconds) const {
    if (Mixer* mixer = Owner())
        mixer->Stop(_voice, fadeSeconds);
}

Audio::Audio(GameEngine& engine, std::unique_ptr<AudioBackend> backend, int maxVoices)
    : _engine(engine),
      _backend(std::move(backend)),
      _mixer({.maxVoices = maxVoices, .seed = engine.Options().seed}),
      _serial(NextSerial()) {
    // Render dereferences the back end unchecked, so null is replaced here.
    if (_backend == nullptr)
        _backend = std::make_unique<NullAudioBackend>();
}

Audio::~Audio() = default;

Audio* Audio::TryGet() {
    GameEngine* engine = GameEngine::TryCurrent();
    return engine != nullptr ? engine->GetModule<Audio>() : nullptr;
}

SoundHandle Audio::Play(std::string_view sound, const PlayParams& params) {
    Audio* audio = TryGet();
    // The name is checked only when a module exists; without one, a misspelt name goes unnoticed.
    return audio != nullptr ? audio->PlaySound(sound, params) : SoundHandle();
}

SoundId Audio::Require(std::string_view sound) const {
    const std::optional<SoundId> id = _mixer.Find(sound);
    if (!id)
        throw InvalidOperationError("Audio: no sound named '" + std::string(sound) +
                                    "': add it at start-up, before anything plays it");
    return *id;
}

SoundHandle Audio::PlaySound(std::string_view sound, const PlayParams& params) {
    return SoundHandle(_serial, _mixer.Play(Require(sound), params));
}

void Audio::StopAll(std::string_view sound, float fadeSeconds) {
    _mixer.StopAll(Require(sound), fadeSeconds);
}

void Audio::Render() {
    const std::size_t frames = _backend->FramesWanted(_engine.GetTime().UnscaledDeltaTime());
    // One float per frame: 800 frames wanted give 800 samples. An empty block still goes through
    // Mix but is not submitted.
    _block.resize(frames);
    _mixer.Mix(_block);
    if (frames > 0)
        _backend->Submit(_block);
}

}  // namespace Engine
