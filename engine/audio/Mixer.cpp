/*
 * Turns play requests into voices held in a fixed array and sums those voices into a mono block.
 * Play either merges a request into its sound's pending energy or goes on to Start, which picks a
 * clip and fills a slot obtained from TakeSlot. Mix first starts pending requests that have come
 * due, then adds up the active voices and applies the master gain and the limiter. The count of
 * mixed frames is the only clock: it advances at the end of Mix, so calls made between two Mix
 * calls share one time.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"

namespace Engine {

namespace {

constexpr float Rate = static_cast<float>(AudioSampleRate);
// Voices beyond maxVoices where stolen and stopped voices finish their fade.
constexpr int ReserveVoices = 8;
// A stolen voice fades out this fast: short enough to free it, long enough not to click.
constexpr float StealFadeSeconds = 0.015f;
// Master changes glide with this time constant; the limiter lets go with this one.
const float MasterSmoothing = 1.0f - std::exp(-1.0f / (0.010f * Rate));
const float LimiterRelease = 1.0f - std::exp(-1.0f / (0.150f * Rate));

}  // namespace

Mixer::Mixer(MixerOptions options) : _options(options), _random(options.seed) {
    // At least one voice is allowed, whatever the options ask for.
    _options.maxVoices = std::max(1, _options.maxVoices);
    // The array is sized once here and not resized by later calls, so a slot number in a VoiceId
    // and a Voice pointer held during a start stay valid.
    _voices.resize(static_cast<std::size_t>(_options.maxVoices) + ReserveVoices);
}

SoundId Mixer::Add(SoundDefinition definition) {
    if (definition.variations.empty())
        throw InvalidOperationError("Mixer::Add: the sound '" + definition.name +
                                    "' needs at least one clip");
    // MixVoice reads samples without checking for an empty clip, so null and empty clips must be
    // refused here.
    for (const auto& clip : definition.variations)
        if (clip == nullptr || clip->samples.empty())
            throw InvalidOperationError("Mixer::Add: the sound '" + definition.name +
                                        "' has an empty clip");
    if (Find(definition.name))
        throw InvalidOperationError("Mixer::Add: a sound named '" + definition.name +
                                    "' is registered already: give each sound its own name");
    definition.maxVoices = std::max(1, definition.maxVoices);
    _sounds.push_back({.definition = std::move(definition)});
    // The id is the sound's index, which works because sounds are only appended.
    return static_cast<SoundId>(_sounds.size() - 1);
}

std::optional<SoundId> Mixer::Find(std::string_view name) const {
    for (std::size_t i = 0; i < _sounds.size(); ++i)
        if (_sounds[i].definition.name == name)
            return static_cast<SoundId>(i);
    return std::nullopt;
}

const SoundDefinition& Mixer::Definition(SoundId sound) const {
    if (sound >= _sounds.size())
        throw InvalidOperationError("Mixer: no sound with id " + std::to_string(sound));
    return _sounds[sound].definition;
}

std::uint64_t Mixer::Starts(SoundId sound) const {
    // Called only for its check: it throws on an unknown id before the index is used. Play does
    // the same.
    Definition(sound);
    return _sounds[sound].starts;
}

VoiceId Mixer::Play(SoundId sound, const PlayParams& params) {
    Definition(sound);
    Sound& entry = _sounds[sound];
    const float volume = std::max(0.0f, params.volume);
    // Too soon after the last start: the request only leaves its energy and pitch behind, and the
    // caller gets an empty handle. A request at volume 0 adds no energy, so on its own it causes
    // no later start.
    if (entry.started && _stats.framesMixed - entry.lastStart < entry.interval) {
        entry.pendingEnergy += volume * volume;
        entry.pendingPitch = params.pitch;
        ++_stats.requestsMerged;
        return {};
    }
    // Requests merged before this one join it, up to full volume.
    float merged = volume;
    // Reached when the interval has run out but Mix has not yet started the pending requests.
    // Volume 0.6 with pending energy 0.64 gives sqrt(0.36 + 0.64) = 1. The outer max keeps a
    // request that is itself louder than 1 at its own volume.
    if (entry.pendingEnergy > 0.0f)
        merged = std::max(volume, std::min(1.0f, std::sqrt(volume * volume + entry.pendingEnergy)));
    entry.pendingEnergy = 0.0f;
    return Start(sound, merged, params.pitch, params.variation);
}

VoiceId Mixer::Start(SoundId sound, float volume, float pitch, int variation) {
    Sound& entry = _sounds[sound];
    const SoundDefinition& definition = entry.definition;
    // Over the sound's own limit: its oldest instance gives way.
    int instances = 0;
    Voice* oldest = nullptr;
    for (Voice& voice : _voices) {
        // Voices already fading have given up their place, so they count neither here nor in
        // TakeSlot.
        if (!voice.active || voice.stopping || voice.sound != sound)
            continue;
        ++instances;
        if (oldest == nullptr || voice.order < oldest->order)
            oldest = &voice;
    }
    // This must come before TakeSlot: the voice stopped here no longer counts as audible there, so
    // one start does not steal two voices.
    if (instances >= definition.maxVoices && oldest != nullptr) {
        BeginStop(*oldest, StealFadeSeconds);
        ++_stats.voicesStolen;
    }
    Voice* slot = TakeSlot(definition.priority);
    if (slot == nullptr) {
        ++_stats.requestsDropped;
        return {};
    }

    const int count = static_cast<int>(definition.variations.size());
    // An index within range is honoured even if it repeats the last clip; the rule against repeats
    // applies to random picks only.
    if (variation < 0 || variation >= count) {
        variation = _random.Range(0, count);
        // Never the same clip twice running: repetition is what makes a sound mechanical.
        if (count > 1 && variation == entry.lastVariation)
            variation = (variation + 1 + _random.Range(0, count - 1)) % count;
    }
    entry.lastVariation = variation;
    // Twelve semitones double the rate: a draw of +12 multiplies the pitch by 2, and -12 halves
    // it.
    if (definition.pitchJitter > 0.0f)
        pitch *= std::exp2(_random.Range(-definition.pitchJitter, definition.pitchJitter) / 12.0f);

    // Generation 0 means no voice, so the counter skips it when it wraps around.
    if (_nextGeneration == 0)
        _nextGeneration = 1;
    *slot = Voice{
        .generation = _nextGeneration++,
        .active = true,
        .sound = sound,
        .clip = definition.variations[static_cast<std::size_t>(variation)].get(),
        .volume = volume * definition.volume,
        .targetVolume = volume * definition.volume,
        .pitch = std::max(0.01f, pitch),
        .targetPitch = std::max(0.01f, pitch),
        .order = _nextOrder++,
        .priority = definition.priority,
        .loop = definition.loop,
    };
    entry.lastStart = _stats.framesMixed;
    entry.started = true;
    ++entry.starts;
    // Drawn anew for each start. A minInterval of 0.1 s is 4410 frames, so the next start may come
    // between about 2940 and 5880 frames later.
    if (definition.minInterval > 0.0f)
        entry.interval = static_cast<std::uint64_t>(definition.minInterval *
                                                    _random.Range(2.0f / 3.0f, 4.0f / 3.0f) * Rate);
    ++_stats.voicesStarted;
    return {static_cast<std::uint32_t>(slot - _voices.data()), slot->generation};
}

// Stops a victim if the mixer is full, then looks for a slot separately: the victim keeps its own
// slot while it fades, and the new voice normally goes into a free one.
Mixer::Voice* Mixer::TakeSlot(int priority) {
    int audible = 0;
    Voice* victim = nullptr;
    for (Voice& voice : _voices) {
        if (!voice.active || voice.stopping)
            continue;
        ++audible;
        if (victim == nullptr || voice.priority < victim->priority ||
            (voice.priority == victim->priority && voice.order < victim->order))
            victim = &voice;
    }
    if (audible >= _options.maxVoices && victim != nullptr) {
        // Only a strictly higher priority protects the victim; among equals the newcomer wins.
        if (victim->priority > priority)
            return nullptr;
        BeginStop(*victim, StealFadeSeconds);
        ++_stats.voicesStolen;
    }
    Voice* quietest = nullptr;
    for (Voice& voice : _voices) {
        if (!voice.active)
            return &voice;
        if (voice.stopping && (quietest == nullptr || voice.fade < quietest->fade))
            quietest = &voice;
    }
    // Every reserve slot still fading: the one nearest silence is cut.
    return quietest;
}

void Mixer::BeginStop(Voice& voice, float fadeSeconds) {
    // At least one frame, so a fade of 0 seconds ends the voice after its next mixed frame instead
    // of dividing by zero.
    const float frames = std::max(1.0f, fadeSeconds * Rate);
    // A second stop may hasten a fade but not slow it. At fade 0.5 with a step of 0.001, a request
    // for 1000 frames would need only 0.0005 and is ignored.
    if (voice.stopping && voice.fadeStep >= voice.fade / frames)
        return;
    voice.stopping = true;
    voice.fadeStep = voice.fade / frames;
}

Mixer::Voice* Mixer::Find(VoiceId id) {
    if (!id || id.slot >= _voices.size())
        return nullptr;
    Voice& voice = _voices[id.slot];
    // The generation tells a handle's own voice from a later one that has reused the slot.
    return voice.active && voice.generation == id.generation ? &voice : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const {
    return const_cast<Mixer*>(this)->Find(id);
}

bool Mixer::IsPlaying(VoiceId voice) const {
    return Find(voice) != nullptr;
}

void Mixer::SetVolume(VoiceId id, float volume) {
    if (Voice* voice = Find(id))
        voice->targetVolume = std::max(0.0f, volume) * _sounds[voice->sound].definition.volume;
}

void Mixer::SetPitch(VoiceId id, float pitch) {
    if (Voice* voice = Find(id))
        voice->targetPitch = std::max(0.01f, pitch);
}

void Mixer::Stop(VoiceId id, float fadeSeconds) {
    if (Voice* voice = Find(id))
        BeginStop(*voice, fadeSeconds);
}

void Mixer::StopAll(SoundId sound, float fadeSeconds) {
    for (Voice& voice : _voices)
        if (voice.active && voice.sound == sound)
            BeginStop(voice, fadeSeconds);
}

int Mixer::ActiveVoices() const {
    return static_cast<int>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.active; }));
}

void Mixer::SetMasterVolume(float volume) {
    _masterVolume = std::clamp(volume, 0.0f, 1.0f);
    // Before the first frame there is nothing to glide from.
    if (_stats.framesMixed == 0)
        _masterGain = _muted ? 0.0f : _masterVolume;
}

void Mixer::SetMuted(bool muted) {
    _muted = muted;
    if (_stats.framesMixed == 0)
        _masterGain = _muted ? 0.0f : _masterVolume;
}

void Mixer::StartPending() {
    for (std::size_t i = 0; i < _sounds.size(); ++i) {
        Sound& entry = _sounds[i];
        if (entry.pendingEnergy <= 0.0f)
            continue;
        if (_stats.framesMixed - entry.lastStart < entry.interval)
            continue;
        // A hundred merged requests at volume 0.5 sum to an energy of 25, whose root of 5 is
        // capped at 1.
        const float volume = std::min(1.0f, std::sqrt(entry.pendingEnergy));
        entry.pendingEnergy = 0.0f;
        Start(static_cast<SoundId>(i), volume, entry.pendingPitch, -1);
    }
}

void Mixer::MixVoice(Voice& voice, std::span<float> out) {
    const std::vector<float>& samples = voice.clip->samples;
    const double length = static_cast<double>(samples.size());
    const float frames = static_cast<float>(out.size());
    // The division relies on Mix returning early for an empty block.
    const float volumeStep = (voice.targetVolume - voice.volume) / frames;
    const float pitchStep = (voice.targetPitch - voice.pitch) / frames;
    for (float& sample : out) {
        // Ends one sample early because interpolation reads the sample after the current one; a
        // one-shot therefore never blends its end into samples[0], as a loop does.
        if (!voice.loop && voice.position >= length - 1.0) {
            voice.active = false;
            return;
        }
        const auto index = static_cast<std::size_t>(voice.position);
        const float frac = static_cast<float>(voice.position - static_cast<double>(index));
        const float a = samples[index];
        const float b = index + 1 < samples.size() ? samples[index + 1] : samples[0];
        // Linear interpolation: position 2.25 takes three quarters of sample 2 and one quarter of
        // sample 3.
        sample += (a + (b - a) * frac) * voice.volume * voice.fade;
        voice.volume += volumeStep;
        voice.pitch += pitchStep;
        voice.position += voice.pitch;
        // Subtracting the length keeps the fraction, so the loop stays on pitch: with 100 samples,
        // position 100.75 becomes 0.75.
        if (voice.loop && voice.position >= length)
            voice.position -= length;
        if (voice.stopping) {
            voice.fade -= voice.fadeStep;
            if (voice.fade <= 0.0f) {
                voice.active = false;
                return;
            }
        }
    }
    // Lands exactly on the targets, so rounding in the steps does not build up from block to
    // block.
    voice.volume = voice.targetVolume;
    voice.pitch = voice.targetPitch;
}

void Mixer::Mix(std::span<float> out) {
    // Runs before any mixing, so a pending sound begins at the first frame of a block, not at the
    // exact frame its interval ends.
    StartPending();
    std::fill(out.begin(), out.end(), 0.0f);
    if (out.empty())
        return;
    _stats.mostVoicesAtOnce = std::max(_stats.mostVoicesAtOnce, ActiveVoices());
    for (Voice& voice : _voices)
        if (voice.active)
            MixVoice(voice, out);
    const float target = _muted ? 0.0f : _masterVolume;
    for (float& sample : out) {
        // Covers about 63% of the remaining distance every 441 frames (10 ms), for volume and mute
        // alike.
        _masterGain += (target - _masterGain) * MasterSmoothing;
        const float x = sample * _masterGain;
        const float magnitude = std::abs(x);
        _stats.peakBeforeLimiter = std::max(_stats.peakBeforeLimiter, magnitude);
        // The gain drops within the same sample: a magnitude of 1.78 sets it to 0.5, which puts
        // the output at 0.89.
        if (magnitude * _limiterGain > LimiterThreshold)
            _limiterGain = LimiterThreshold / magnitude;
        if (_limiterGain < 0.999f)
            ++_stats.framesLimited;
        sample = x * _limiterGain;
        // Release comes after the sample is written. From 0.5 the gain climbs to about 0.82 in 150
        // ms if nothing pushes it down again.
        _limiterGain += (1.0f - _limiterGain) * LimiterRelease;
    }
    _stats.framesMixed += out.size();
}

}  // namespace Engine
