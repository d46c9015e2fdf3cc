#pragma once
// AudioBackend: where the mixed sound goes. The Audio module asks its back end, once a frame,
// how many frames of sound it wants now, mixes that many and submits them. Back ends:
//   NullAudioBackend     takes the frames that the frame's time is worth and drops them
//                        (headless runs, tests that only count voices);
//   WavAudioBackend      the same pace, written to a WAV file (tests listen to a run);
//   OpenALAudioBackend   a device through OpenAL, kept a few buffers ahead of the speaker
//                        (the window and the browser; its own leaf library).
// The first two are paced by the engine's unscaled frame time, so a headless run with a fixed
// frame time writes the same samples every time; the device is paced by its own clock.
//
// Samples are one channel at AudioSampleRate, in -1..1 (the mixer's limiter keeps them there).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"

namespace Engine {

// A device that cannot be opened, or a file that cannot be written.
class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // `seconds` of unscaled time have passed since the last call.
    virtual std::size_t FramesWanted(double seconds) = 0;
    // Exactly the number of frames FramesWanted asked for.
    virtual void Submit(std::span<const float> frames) = 0;
    // What is playing: "null", "wav <file>", "OpenAL <device>".
    virtual std::string Describe() const = 0;
};

// A sample as 16-bit PCM stores it (WAV files, OpenAL buffers), rounded to the nearest step.
inline std::int16_t ToPcm16(float sample) {
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

// Frames owed for the time passed, with the fraction of a frame carried to the next call, so
// that 60 frames of 1/60 s are exactly one second of sound.
class PacedFrames {
public:
    std::size_t Advance(double seconds, double sampleRate) {
        _owed += seconds * sampleRate;
        const auto whole = static_cast<std::size_t>(_owed);
        _owed -= static_cast<double>(whole);
        return whole;
    }

private:
    double _owed = 0.0;
};

class NullAudioBackend final : public AudioBackend {
public:
    std::size_t FramesWanted(double seconds) override {
        return _pace.Advance(seconds, AudioSampleRate);
    }
    void Submit(std::span<const float>) override {}
    std::string Describe() const override { return "null"; }

private:
    PacedFrames _pace;
};

}  // namespace Engine
