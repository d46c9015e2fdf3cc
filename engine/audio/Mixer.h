#pragma once
// Mixer: plays sounds on a fixed set of voices and mixes them into one channel at
// AudioSampleRate. It knows nothing of devices or time: whoever owns it (the Audio module) asks
// for a number of frames and hands them to a back end. Deterministic: the same sounds, the same
// calls between the same Mix calls and the same seed give the same samples.
//
// Sounds. Add(definition) registers a sound: its clips (variations, one picked per start, never
// the same twice running when there are several), its volume, and its limits:
//   maxVoices     instances at once; one more steals the oldest instance (a 15 ms fade out);
//   minInterval   seconds of mixed audio between two starts (each interval a third longer or
//                 shorter at random, so a burst does not tick like a clock); requests inside
//                 the interval are merged into one start at its end, whose volume is the energy
//                 sum of theirs (capped at 1): a burst of a hundred requests becomes a few full
//                 starts, not a hundred;
//   priority      when every voice is busy, a start takes the voice of the lowest priority
//                 (the oldest among equals); a start below every busy voice is dropped.
// A looping sound plays until stopped.
//
// Voices. Play returns a VoiceId, a weak handle: once the voice has ended (or was stolen) every
// call with it does nothing, and IsPlaying reads false. Volume and pitch changes glide over the
// next mixed block, so a value set every frame (a stretch's pitch) does not crackle.
//
// The master. A master volume (0..1) and a mute switch, both smoothed over about 10 ms; then a
// peak limiter (instant attack, slow release) that holds the output under LimiterThreshold.
// The limiter is a safety net, not the mix: Stats() tells how often it had to act.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"

namespace Engine {

using SoundId = std::uint32_t;

struct SoundDefinition {
    std::string name;
    // One or more clips; each start plays one of them.
    std::vector<std::shared_ptr<const AudioClip>> variations;
    float volume = 1.0f;
    int maxVoices = 4;
    float minInterval = 0.0f;
    int priority = 0;
    bool loop = false;
    // Each start's pitch is moved by up to this many semitones either way, at random.
    float pitchJitter = 0.0f;
};

struct PlayParams {
    // Multiplies the sound's own volume.
    float volume = 1.0f;
    // Playback rate: 2 is an octave up (and half as long).
    float pitch = 1.0f;
    // Which variation; -1 picks one at random.
    int variation = -1;
};

struct VoiceId {
    std::uint32_t slot = 0;
    // 0: no voice (a merged or dropped request).
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
};

struct MixerOptions {
    int maxVoices = 24;
    std::uint32_t seed = 0;
};

struct MixerStats {
    std::uint64_t framesMixed = 0;
    std::uint64_t voicesStarted = 0;
    // Requests folded into a later start by minInterval.
    std::uint64_t requestsMerged = 0;
    // Starts that took a busy voice, and starts given up because every voice outranked them.
    std::uint64_t voicesStolen = 0;
    std::uint64_t requestsDropped = 0;
    int mostVoicesAtOnce = 0;
    // The largest magnitude before the limiter, and the frames it turned down.
    float peakBeforeLimiter = 0.0f;
    std::uint64_t framesLimited = 0;
};

class Mixer {
public:
    static constexpr float LimiterThreshold = 0.89f;  // about -1 dB of full scale

    explicit Mixer(MixerOptions options = {});
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Registers a sound; its name must be new and it needs at least one clip.
    SoundId Add(SoundDefinition definition);
    std::optional<SoundId> Find(std::string_view name) const;
    const SoundDefinition& Definition(SoundId sound) const;
    // Voices of the sound started so far (merged requests count once, with their start).
    std::uint64_t Starts(SoundId sound) const;

    VoiceId Play(SoundId sound, const PlayParams& params = {});
    bool IsPlaying(VoiceId voice) const;
    // The voice's volume and pitch (as PlayParams gives them at the start).
    void SetVolume(VoiceId voice, float volume);
    void SetPitch(VoiceId voice, float pitch);
    // Fades the voice out over `fadeSeconds` (0: at once), then frees it.
    void Stop(VoiceId voice, float fadeSeconds = 0.02f);
    // Every voice of `sound`.
    void StopAll(SoundId sound, float fadeSeconds = 0.02f);
    // Voices sounding now (fading ones included).
    int ActiveVoices() const;

    float MasterVolume() const { return _masterVolume; }
    void SetMasterVolume(float volume);
    bool IsMuted() const { return _muted; }
    void SetMuted(bool muted);

    // Mixes the next `out.size()` frames into `out` (overwriting it).
    void Mix(std::span<float> out);
    // Seconds mixed so far: the mixer's own clock, which minInterval counts in.
    double Clock() const { return static_cast<double>(_stats.framesMixed) / AudioSampleRate; }
    const MixerStats& Stats() const { return _stats; }

private:
    struct Sound {
        SoundDefinition definition;
        std::uint64_t lastStart = 0;
        // Frames from lastStart until the next start may come.
        std::uint64_t interval = 0;
        bool started = false;
        std::uint64_t starts = 0;
        int lastVariation = -1;
        // Requests merged since the last start: their summed energy, and the latest pitch.
        float pendingEnergy = 0.0f;
        float pendingPitch = 1.0f;
    };
    struct Voice {
        std::uint32_t generation = 0;
        bool active = false;
        SoundId sound = 0;
        const AudioClip* clip = nullptr;
        double position = 0.0;
        float volume = 1.0f;
        float targetVolume = 1.0f;
        float pitch = 1.0f;
        float targetPitch = 1.0f;
        // 1 while playing; falls to 0 by fadeStep per frame once stopping.
        float fade = 1.0f;
        float fadeStep = 0.0f;
        bool stopping = false;
        std::uint64_t startedAt = 0;
        std::uint64_t order = 0;
        int priority = 0;
        bool loop = false;
    };

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    VoiceId Start(SoundId sound, float volume, float pitch, int variation);
    // A free slot, or the slot of a voice made to give way; nullptr when the start must drop.
    Voice* TakeSlot(int priority);
    void StartPending();
    void MixVoice(Voice& voice, std::span<float> out);
    void BeginStop(Voice& voice, float fadeSeconds);

    MixerOptions _options;
    std::vector<Sound> _sounds;
    // Voices that sound; beyond maxVoices, a reserve where stolen voices fade out.
    std::vector<Voice> _voices;
    Random _random;
    std::uint32_t _nextGeneration = 1;
    std::uint64_t _nextOrder = 0;
    float _masterVolume = 1.0f;
    bool _muted = false;
    float _masterGain = 1.0f;
    float _limiterGain = 1.0f;
    MixerStats _stats;
};

}  // namespace Engine
