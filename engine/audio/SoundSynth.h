#pragma once
// SoundSynth: sound effects made in code, so the game ships no sound files. Each recipe turns a
// small description (a struct with defaults, filled with designated initialisers) into an
// AudioClip at AudioSampleRate; the same description and seed give the same samples on every
// machine, so a run that plays them repeats sample for sample.
//
//     AudioClip whoosh = Synth::Noise({.seed = 3, .seconds = 0.4f, .attack = 0.15f,
//                                      .lowHz = 300, .highHz = 1200, .endLowHz = 900,
//                                      .endHighHz = 3000});
//
// Recipes
//   Tone     one oscillator with a pitch glide, vibrato and an attack / decay envelope
//   Noise    band-limited noise whose band sweeps over the clip (whooshes, wind, hiss)
//   Thud     a body that drops in pitch under a short noise click (impacts)
//   Bell     a few inharmonic partials that ring out (chimes)
//   Debris   many short grains of noise over a low rumble (crumbling, gravel)
//   Creak    a buzzing, resonant rubber tone made to loop (a stretched band)
// Tools
//   MixInto     adds one clip into another at a time offset (melodies, layered effects)
//   MakeLoop    folds a clip's tail over its head so that it loops without a click
//   Normalize   scales a clip to a peak
//
// Units: frequencies in Hz, times in seconds, volumes as linear gain (1 = full scale). Every
// clip ends at silence (the last few milliseconds fade out), so a voice that stops at its end
// makes no click; loops are the exception and end where they begin.

#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace Engine::Synth {

enum class Wave { Sine, Triangle, Saw, Square };

struct ToneParams {
    Wave wave = Wave::Sine;
    float frequency = 440.0f;
    // The pitch the glide ends at, reached at the end of the clip; 0 keeps `frequency`.
    float endFrequency = 0.0f;
    float seconds = 0.3f;
    float attack = 0.005f;
    // Time constant of the exponential decay after the attack; 0 holds the level to the end.
    float decay = 0.1f;
    // Vibrato: rate and depth in semitones.
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;
    float volume = 1.0f;
};
AudioClip Tone(const ToneParams& params);

struct NoiseParams {
    std::uint32_t seed = 1;
    float seconds = 0.4f;
    // The level rises over `attack`, then decays with time constant `decay` (0: holds).
    float attack = 0.01f;
    float decay = 0.15f;
    // The pass band at the start and at the end of the clip, swept in between.
    float lowHz = 200.0f;
    float highHz = 2000.0f;
    float endLowHz = 0.0f;   // 0: as at the start
    float endHighHz = 0.0f;  // 0: as at the start
    // Slow swells of the level: rate in Hz and depth 0..1 (wind).
    float swellHz = 0.0f;
    float swellDepth = 0.0f;
    float volume = 1.0f;
};
AudioClip Noise(const NoiseParams& params);

struct ThudParams {
    std::uint32_t seed = 1;
    float frequency = 110.0f;
    float endFrequency = 45.0f;
    float seconds = 0.35f;
    float decay = 0.09f;
    // The click of the contact: level relative to the body, and its brightness.
    float click = 0.5f;
    float clickHz = 1800.0f;
    float volume = 1.0f;
};
AudioClip Thud(const ThudParams& params);

struct BellParams {
    float frequency = 880.0f;
    float seconds = 1.0f;
    // Decay time constant of the fundamental; higher partials ring shorter.
    float decay = 0.35f;
    // How much of the upper partials is heard, 0..1.
    float brightness = 0.5f;
    float volume = 1.0f;
};
AudioClip Bell(const BellParams& params);

struct DebrisParams {
    std::uint32_t seed = 1;
    float seconds = 0.45f;
    int grains = 14;
    // Grains fall within this band, each a few tens of milliseconds long.
    float lowHz = 700.0f;
    float highHz = 3500.0f;
    // The low body under the grains: its cut-off and level relative to the grains.
    float rumbleHz = 150.0f;
    float rumble = 0.6f;
    float volume = 1.0f;
};
AudioClip Debris(const DebrisParams& params);

struct CreakParams {
    // Rounded so that a whole number of periods fills the loop.
    float frequency = 95.0f;
    float seconds = 0.5f;
    float resonanceHz = 750.0f;
    // The stick-slip flutter of rubber: rate in Hz (rounded to whole cycles per loop), depth 0..1.
    float flutterHz = 28.0f;
    float flutter = 0.5f;
    float volume = 1.0f;
};
// A clip of exactly `seconds` that loops seamlessly.
AudioClip Creak(const CreakParams& params);

// Adds `clip` times `gain` into `into` from `atSeconds` on, growing `into` as needed.
void MixInto(AudioClip& into, const AudioClip& clip, float atSeconds, float gain = 1.0f);
// Shortens `clip` by `fadeSeconds`, cross-fading its last `fadeSeconds` over its start, so that
// playing it round and round is continuous. A clip shorter than twice the fade is left alone.
void MakeLoop(AudioClip& clip, float fadeSeconds);
// Scales `clip` so its largest sample magnitude is `peak`; a silent clip stays silent.
void Normalize(AudioClip& clip, float peak);

}  // namespace Engine::Synth
