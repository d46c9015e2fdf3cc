#pragma once
// Measurements of recorded sound for tests: peak, loudness over short windows, and where the
// sound is. Samples are one channel in -1..1 at Engine::AudioSampleRate.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Testing {

inline float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

inline float Rms(std::span<const float> samples) {
    if (samples.empty())
        return 0.0f;
    double sum = 0.0;
    for (float s : samples)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// The samples from `from` to `to` seconds (clamped to what there is).
inline std::span<const float> Between(std::span<const float> samples, double from, double to) {
    const auto at = [&](double seconds) {
        return std::min(samples.size(),
                        static_cast<std::size_t>(std::max(0.0, seconds) * Engine::AudioSampleRate));
    };
    const std::size_t first = at(from);
    return samples.subspan(first, std::max(first, at(to)) - first);
}

// The loudest RMS over windows of `seconds` (short-term loudness).
inline float LoudestWindow(std::span<const float> samples, double seconds = 0.05) {
    const auto window = static_cast<std::size_t>(seconds * Engine::AudioSampleRate);
    float loudest = 0.0f;
    for (std::size_t at = 0; at + window <= samples.size(); at += window / 2)
        loudest = std::max(loudest, Rms(samples.subspan(at, window)));
    return loudest;
}

// Samples at or beyond full scale, as a 16-bit file stores them: clipping.
inline std::size_t ClippedSamples(std::span<const float> samples) {
    return static_cast<std::size_t>(std::count_if(samples.begin(), samples.end(), [](float s) {
        return std::abs(s) >= 32766.5f / 32767.0f;
    }));
}

// The part below `hz` (a two-pole low-pass): where a thud's body lives.
inline std::vector<float> LowBand(std::span<const float> samples, float hz = 200.0f) {
    const float a = 1.0f - std::exp(-2.0f * 3.14159265f * hz / Engine::AudioSampleRate);
    std::vector<float> out(samples.size());
    float first = 0.0f, second = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        first += a * (samples[i] - first);
        second += a * (first - second);
        out[i] = second;
    }
    return out;
}

// Sign changes per second: a rough brightness (a low thud crosses zero rarely, hiss often).
inline float ZeroCrossingRate(std::span<const float> samples) {
    if (samples.size() < 2)
        return 0.0f;
    std::size_t crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f))
            ++crossings;
    return static_cast<float>(crossings) * Engine::AudioSampleRate /
           static_cast<float>(samples.size());
}

}  // namespace Testing
