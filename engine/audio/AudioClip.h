#pragma once
// AudioClip: a sound as the mixer plays it: mono samples in -1..1 at AudioSampleRate.
//
// Clips are made in code at start-up (SoundSynth.h) and shared, read-only, by the voices that
// play them: a SoundDefinition holds them by shared_ptr, so a voice never outlives its clip.

#include <cstddef>
#include <vector>

namespace Engine {

// Every clip, the mixer and every back end run at this rate (frames per second, one channel).
inline constexpr int AudioSampleRate = 44100;

struct AudioClip {
    std::vector<float> samples;

    std::size_t Frames() const { return samples.size(); }
    float Seconds() const { return static_cast<float>(samples.size()) / AudioSampleRate; }
};

}  // namespace Engine
