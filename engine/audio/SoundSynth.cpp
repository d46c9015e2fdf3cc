#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace Engine::Synth {

namespace {

constexpr float Rate = static_cast<float>(AudioSampleRate);
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

std::size_t FramesOf(float seconds) {
    return static_cast<std::size_t>(std::lround(std::max(0.0f, seconds) * Rate));
}

// White noise in -1..1 from xorshift32: tiny, and the same sequence everywhere for a seed.
class WhiteNoise {
public:
    explicit WhiteNoise(std::uint32_t seed) : _state(seed != 0 ? seed : 0x9E3779B9u) {}
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state) * (2.0f / 4294967295.0f) - 1.0f;
    }
    // Uniform in [low, high).
    float Range(float low, float high) { return low + (high - low) * (0.5f + 0.5f * Next()); }

private:
    std::uint32_t _state;
};

// A state-variable filter in the trapezoidal form: stable while its cut-off moves every sample.
class Filter {
public:
    struct Out {
        float low, band, high;
    };
    Out Process(float input, float cutoffHz, float q) {
        // Most filters hold still: the coefficients (a tangent) are worked out on a change only.
        if (cutoffHz != _cutoff || q != _q) {
            _cutoff = cutoffHz;
            _q = q;
            const float fc = std::clamp(cutoffHz, 10.0f, Rate * 0.45f);
            const float g = std::tan(std::numbers::pi_v<float> * fc / Rate);
            _k = 1.0f / std::max(q, 0.05f);
            _a1 = 1.0f / (1.0f + g * (g + _k));
            _a2 = g * _a1;
            _a3 = g * _a2;
        }
        const float v3 = input - _ic2;
        const float v1 = _a1 * _ic1 + _a2 * v3;
        const float v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
        _ic1 = 2.0f * v1 - _ic1;
        _ic2 = 2.0f * v2 - _ic2;
        return {v2, v1, input - _k * v1 - v2};
    }

private:
    float _ic1 = 0.0f;
    float _ic2 = 0.0f;
    float _cutoff = -1.0f;
    float _q = -1.0f;
    float _k = 0.0f, _a1 = 0.0f, _a2 = 0.0f, _a3 = 0.0f;
};

// A linear rise over `attack` seconds, then an exponential fall with time constant `decay`
// (0 holds), one sample per Next(): a multiply a sample rather than an exponential.
class Envelope {
public:
    Envelope(float attack, float decay)
        : _attackFrames(std::max(0.0f, attack) * Rate),
          _factor(decay > 0.0f ? std::exp(-1.0f / (decay * Rate)) : 1.0f) {}
    float Next() {
        const auto t = static_cast<float>(_frame++);
        if (t < _attackFrames)
            return t / _attackFrames;
        const float level = _level;
        _level *= _factor;
        return level;
    }

private:
    float _attackFrames;
    float _factor;
    float _level = 1.0f;
    std::uint64_t _frame = 0;
};

// From `from` to `to` along a geometric path, for 0 <= x <= 1: sweeps sound even to the ear.
float Sweep(float from, float to, float x) {
    if (to <= 0.0f || from <= 0.0f || to == from)
        return from;
    return from * std::pow(to / from, x);
}

// A sine that rings down, made by turning a phasor a fixed angle each sample (in double
// precision, so a second of it stays on pitch and level).
class Partial {
public:
    Partial(float frequency, float decay)
        : _turnCos(std::cos(TwoPi * static_cast<double>(frequency) / Rate)),
          _turnSin(std::sin(TwoPi * static_cast<double>(frequency) / Rate)),
          _factor(decay > 0.0f ? std::exp(-1.0 / (static_cast<double>(decay) * Rate)) : 1.0) {}
    float Next() {
        const auto value = static_cast<float>(_im);
        const double re = (_re * _turnCos - _im * _turnSin) * _factor;
        _im = (_re * _turnSin + _im * _turnCos) * _factor;
        _re = re;
        return value;
    }

private:
    double _turnCos, _turnSin, _factor;
    double _re = 1.0, _im = 0.0;
};

// The band-limited step correction of a naive saw or square at phase `t` (0..1) for a phase
// step `dt`: removes most of the aliasing a plain ramp makes.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float Oscillator(Wave wave, float phase, float step) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(TwoPi * phase);
        case Wave::Triangle:
            return 1.0f - 4.0f * std::abs(phase - 0.5f);
        case Wave::Saw:
            return 2.0f * phase - 1.0f - PolyBlep(phase, step);
        case Wave::Square: {
            float value = phase < 0.5f ? 1.0f : -1.0f;
            value += PolyBlep(phase, step);
            value -= PolyBlep(std::fmod(phase + 0.5f, 1.0f), step);
            return value;
        }
    }
    return 0.0f;
}

// The last few milliseconds go to silence, so a clip ends without a click.
void FadeEnd(AudioClip& clip) {
    const std::size_t n = clip.samples.size();
    const std::size_t fade = std::min<std::size_t>(FramesOf(0.004f), n / 4);
    for (std::size_t i = 0; i < fade; ++i)
        clip.samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

// The last step of every one-shot recipe: brought to its volume, ending at silence.
AudioClip Finished(AudioClip clip, float volume) {
    Normalize(clip, volume);
    FadeEnd(clip);
    return clip;
}
}  // namespace

AudioClip Tone(const ToneParams& p) {
    AudioClip clip;
    clip.samples.resize(FramesOf(p.seconds));
    const float end = p.endFrequency > 0.0f ? p.endFrequency : p.frequency;
    float phase = 0.0f;
    Envelope envelope(p.attack, p.decay);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        float frequency = Sweep(p.frequency, end, t / std::max(p.seconds, 1e-4f));
        if (p.vibratoSemitones != 0.0f)
            frequency *= std::exp2(p.vibratoSemitones * std::sin(TwoPi * p.vibratoHz * t) / 12.0f);
        const float step = frequency / Rate;
        clip.samples[i] = p.volume * envelope.Next() * Oscillator(p.wave, phase, step);
        phase += step;
        phase -= std::floor(phase);
    }
    FadeEnd(clip);
    return clip;
}

AudioClip Noise(const NoiseParams& p) {
    AudioClip clip;
    clip.samples.resize(FramesOf(p.seconds));
    WhiteNoise noise(p.seed);
    Filter highPass, lowPass1, lowPass2;
    const float endLow = p.endLowHz > 0.0f ? p.endLowHz : p.lowHz;
    const float endHigh = p.endHighHz > 0.0f ? p.endHighHz : p.highHz;
    Envelope envelope(p.attack, p.decay);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        const float x = t / std::max(p.seconds, 1e-4f);
        const float low = Sweep(p.lowHz, endLow, x);
        const float high = Sweep(p.highHz, endHigh, x);
        float s = highPass.Process(noise.Next(), low, 0.707f).high;
        s = lowPass1.Process(s, high, 0.707f).low;
        s = lowPass2.Process(s, high, 0.707f).low;
        float level = envelope.Next();
        if (p.swellDepth > 0.0f)
            level *= 1.0f - p.swellDepth * (0.5f + 0.5f * std::cos(TwoPi * p.swellHz * t));
        clip.samples[i] = s * level;
    }
    return Finished(std::move(clip), p.volume);
}

AudioClip Thud(const ThudParams& p) {
    AudioClip clip;
    clip.samples.resize(FramesOf(p.seconds));
    WhiteNoise noise(p.seed);
    Filter clickFilter;
    float phase = 0.0f;
    const float glide = std::max(p.decay * 0.6f, 1e-3f);
    Envelope body(0.002f, p.decay), contact(0.0005f, 0.006f);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        const float frequency =
            p.endFrequency + (p.frequency - p.endFrequency) * std::exp(-t / glide);
        phase += frequency / Rate;
        phase -= std::floor(phase);
        const float tone = std::sin(TwoPi * phase) + 0.25f * std::sin(2.0f * TwoPi * phase);
        const float click = clickFilter.Process(noise.Next(), p.clickHz, 0.8f).low;
        const float s = tone * body.Next() + p.click * 3.0f * click * contact.Next();
        // A little saturation gives the body weight without more level.
        clip.samples[i] = std::tanh(1.6f * s);
    }
    return Finished(std::move(clip), p.volume);
}

AudioClip Bell(const BellParams& p) {
    // Partials of a small struck bar, slightly stretched so they beat a little.
    constexpr float Ratios[] = {1.0f, 2.0f, 3.01f, 4.17f, 5.43f};
    constexpr float Levels[] = {1.0f, 0.6f, 0.35f, 0.25f, 0.15f};
    AudioClip clip;
    clip.samples.resize(FramesOf(p.seconds));
    std::vector<Partial> partials;
    float levels[6];
    for (int k = 0; k < 5; ++k) {
        partials.emplace_back(p.frequency * Ratios[k],
                              p.decay / (1.0f + 0.8f * static_cast<float>(k)));
        levels[k] = k == 0 ? 1.0f : Levels[k] * p.brightness;
    }
    // A faint copy a hair sharp makes the fundamental shimmer.
    partials.emplace_back(p.frequency * 1.003f, p.decay);
    levels[5] = 0.3f;
    Envelope strike(0.002f, 0.0f);
    for (float& sample : clip.samples) {
        float s = 0.0f;
        for (std::size_t k = 0; k < partials.size(); ++k)
            s += levels[k] * partials[k].Next();
        sample = s * strike.Next();
    }
    return Finished(std::move(clip), p.volume);
}

AudioClip Debris(const DebrisParams& p) {
    AudioClip clip;
    clip.samples.resize(FramesOf(p.seconds));
    WhiteNoise noise(p.seed);
    const float spread = p.seconds * 0.75f;
    for (int g = 0; g < p.grains; ++g) {
        // Grains crowd towards the start, as pieces hit first and then trickle.
        const float u = 0.5f + 0.5f * noise.Next();
        const float start = spread * u * u;
        const float length = noise.Range(0.010f, 0.045f);
        const float centre = Sweep(p.lowHz, p.highHz, 0.5f + 0.5f * noise.Next());
        const float level = noise.Range(0.4f, 1.0f) * std::exp(-start / (p.seconds * 0.4f));
        Filter band, top;
        Envelope envelope(0.002f, length / 3.0f);
        const std::size_t first = FramesOf(start);
        const std::size_t count = FramesOf(length);
        for (std::size_t i = 0; i < count && first + i < clip.samples.size(); ++i) {
            // The band's gentle skirts let hiss through; the second filter takes the top off.
            float s = band.Process(noise.Next(), centre, 2.5f).band;
            s = top.Process(s, 1.5f * p.highHz, 0.707f).low;
            clip.samples[first + i] += level * s * envelope.Next();
        }
    }
    Filter rumble1, rumble2;
    float peakGrains = 0.0f;
    for (float s : clip.samples)
        peakGrains = std::max(peakGrains, std::abs(s));
    AudioClip body;
    body.samples.resize(clip.samples.size());
    Envelope envelope(0.01f, p.seconds * 0.35f);
    for (float& sample : body.samples) {
        float s = rumble1.Process(noise.Next(), p.rumbleHz, 0.707f).low;
        s = rumble2.Process(s, p.rumbleHz, 0.707f).low;
        sample = s * envelope.Next();
    }
    Normalize(body, p.rumble * std::max(peakGrains, 1e-6f));
    for (std::size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] += body.samples[i];
    return Finished(std::move(clip), p.volume);
}

AudioClip Creak(const CreakParams& p) {
    const std::size_t frames = FramesOf(p.seconds);
    const float seconds = static_cast<float>(frames) / Rate;
    // Whole cycles per loop for every periodic part, so the loop's end meets its start.
    const float frequency = std::max(1.0f, std::round(p.frequency * seconds)) / seconds;
    const float flutterHz = std::max(1.0f, std::round(p.flutterHz * seconds)) / seconds;
    const float sweepHz = 1.0f / seconds;
    Filter resonance;
    AudioClip clip;
    clip.samples.resize(frames);
    float phase = 0.0f;
    const float step = frequency / Rate;
    // The filter settles over two passes; the third is kept, and repeats itself.
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t i = 0; i < frames; ++i) {
            const float t = static_cast<float>(i) / Rate;
            const float saw = Oscillator(Wave::Saw, phase, step);
            phase += step;
            phase -= std::floor(phase);
            const float cutoff = p.resonanceHz * (1.0f + 0.15f * std::sin(TwoPi * sweepHz * t));
            const float s = resonance.Process(saw, cutoff, 4.0f).band;
            const float wobble = 0.5f + 0.5f * std::sin(TwoPi * flutterHz * t);
            if (pass == 2)
                clip.samples[i] = s * (1.0f - p.flutter * wobble * wobble);
        }
        phase = 0.0f;
    }
    Normalize(clip, p.volume);
    return clip;
}

void MixInto(AudioClip& into, const AudioClip& clip, float atSeconds, float gain) {
    const std::size_t first = FramesOf(atSeconds);
    if (into.samples.size() < first + clip.samples.size())
        into.samples.resize(first + clip.samples.size(), 0.0f);
    for (std::size_t i = 0; i < clip.samples.size(); ++i)
        into.samples[first + i] += gain * clip.samples[i];
}

void MakeLoop(AudioClip& clip, float fadeSeconds) {
    const std::size_t fade = FramesOf(fadeSeconds);
    const std::size_t n = clip.samples.size();
    if (fade == 0 || n < 2 * fade)
        return;
    const std::size_t length = n - fade;
    for (std::size_t i = 0; i < fade; ++i) {
        // Equal power: the two parts are unrelated noise as often as not.
        const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade);
        const float in = std::sin(0.5f * std::numbers::pi_v<float> * x);
        const float out = std::cos(0.5f * std::numbers::pi_v<float> * x);
        clip.samples[i] = clip.samples[i] * in + clip.samples[length + i] * out;
    }
    clip.samples.resize(length);
}

void Normalize(AudioClip& clip, float peak) {
    float largest = 0.0f;
    for (float s : clip.samples)
        largest = std::max(largest, std::abs(s));
    if (largest <= 0.0f)
        return;
    const float scale = peak / largest;
    for (float& s : clip.samples)
        s *= scale;
}

}  // namespace Engine::Synth
