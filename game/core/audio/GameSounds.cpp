/*
 * Synthesises the game's clips and registers them under their names, and holds the curves that
 * turn a game value into a volume or a pitch. Each Make function builds one clip from tones,
 * bells, noise or debris, mixing the layers at offsets in seconds. AddTo wraps the results in
 * shared pointers and gives each sound its volume, voice limit and priority. It has to run before
 * a sound is played by name. The curves keep no state and clamp their input or their result, so
 * each stays within a fixed range.
 */
#include "game/core/audio/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundSynth.h"

namespace Game {

namespace {

using Engine::AudioClip;
namespace Synth = Engine::Synth;

// Moves the samples into one shared, read-only clip, so handing the pointer on does not copy them.
std::shared_ptr<const AudioClip> Share(AudioClip clip) {
    return std::make_shared<const AudioClip>(std::move(clip));
}

// Notes of the stingers, in Hz.
constexpr float C5 = 523.25f, E5 = 659.25f, G5 = 783.99f, C6 = 1046.5f, E6 = 1318.5f;
// A run down in semitones, G, F sharp and F, then the C where the lose stinger's last glide ends.
constexpr float G4 = 392.0f, Fs4 = 369.99f, F4 = 349.23f, C4 = 261.63f;

// Only the seed differs between the variations, so they share length and sweep. Both edges of the
// band move: the lower from 250 to 800 Hz, the upper from 900 to 3800 Hz.
AudioClip MakeWhoosh(std::uint32_t seed) {
    // The band climbs as the stickman leaves the band, and the air fades behind it.
    return Synth::Noise({.seed = seed,
                         .seconds = 0.45f,
                         .attack = 0.10f,
                         .decay = 0.11f,
                         .lowHz = 250.0f,
                         .highHz = 900.0f,
                         .endLowHz = 800.0f,
                         .endHighHz = 3800.0f});
}

// Each step of `variation` raises the whole thud: 0 falls from 100 to 42 Hz with its click at 1500
// Hz, 3 falls from 142 to 54 Hz with its click at 2400 Hz.
AudioClip MakeHitThud(std::uint32_t seed, int variation) {
    const float v = static_cast<float>(variation);
    AudioClip thud = Synth::Thud({.seed = seed,
                                  .frequency = 100.0f + 14.0f * v,
                                  .endFrequency = 42.0f + 4.0f * v,
                                  .seconds = 0.42f,
                                  .decay = 0.10f,
                                  .click = 0.6f,
                                  .clickHz = 1500.0f + 300.0f * v});
    // A little crunch of the figures on top of the body.
    Synth::MixInto(
        thud, Synth::Debris({.seed = seed + 50, .seconds = 0.25f, .grains = 6, .volume = 1.0f}),
        0.005f, 0.25f);
    // Normalising comes after the mix, since the added debris changes the level. The clip then
    // leaves at a known level, and the volume given in AddTo decides how loud it is.
    Synth::Normalize(thud, 1.0f);
    return thud;
}

// Sixteen grains in half a second over a low rumble, against the six in a quarter of a second that
// the hit thud mixes in.
AudioClip MakeCrumble(std::uint32_t seed) {
    return Synth::Debris({.seed = seed,
                          .seconds = 0.5f,
                          .grains = 16,
                          .lowHz = 600.0f,
                          .highHz = 3200.0f,
                          .rumbleHz = 140.0f,
                          .rumble = 0.7f});
}

// One clip serves the whole merge chain; ChimePitch gives the factor that raises it for each step.
AudioClip MakeChime() {
    // A bright strike and its octave a breath later: a little sparkle rather than a doorbell.
    AudioClip chime =
        Synth::Bell({.frequency = E5, .seconds = 1.1f, .decay = 0.32f, .brightness = 0.55f});
    // The octave starts at 0.06 s and is over at 0.86 s, inside the 1.1 s of the first bell, so
    // the lower note closes the clip.
    Synth::MixInto(
        chime,
        Synth::Bell({.frequency = 2.0f * E5, .seconds = 0.8f, .decay = 0.18f, .brightness = 0.3f}),
        0.06f, 0.45f);
    Synth::Normalize(chime, 1.0f);
    return chime;
}

// The pop rises an octave, from 700 to 1400 Hz, in 0.07 s. The ring starts at 0.03 s, before the
// pop is over, so the two join into one sound.
AudioClip MakeBuyClick() {
    // A pop as the stickman lands, and a small coin ring.
    AudioClip click = Synth::Tone({.frequency = 700.0f,
                                   .endFrequency = 1400.0f,
                                   .seconds = 0.07f,
                                   .attack = 0.001f,
                                   .decay = 0.02f});
    Synth::MixInto(
        click,
        Synth::Bell({.frequency = 1760.0f, .seconds = 0.3f, .decay = 0.07f, .brightness = 0.4f}),
        0.03f, 0.6f);
    Synth::Normalize(click, 1.0f);
    return click;
}

AudioClip MakeButtonTap() {
    AudioClip tap = Synth::Tone({.frequency = 1300.0f,
                                 .endFrequency = 800.0f,
                                 .seconds = 0.05f,
                                 .attack = 0.0008f,
                                 .decay = 0.012f});
    // The noise starts together with the tone and lasts only 12 ms, which gives the tap its hard
    // edge.
    Synth::MixInto(tap,
                   Synth::Noise({.seed = 5,
                                 .seconds = 0.012f,
                                 .attack = 0.0005f,
                                 .decay = 0.003f,
                                 .lowHz = 2000.0f,
                                 .highHz = 8000.0f}),
                   0.0f, 0.3f);
    Synth::Normalize(tap, 1.0f);
    return tap;
}

AudioClip MakeWinStinger() {
    // Up the major chord, then the top held with its third.
    AudioClip win;
    const float notes[] = {C5, E5, G5, C6};
    // The notes start 0.11 s apart but last 0.9 s each, so they pile up into a chord. The last one
    // starts at 3 * 0.11 = 0.33 s, the offset of the two held layers below; a change to the
    // spacing or the number of notes has to move those too.
    for (int i = 0; i < 4; ++i)
        Synth::MixInto(
            win,
            Synth::Bell(
                {.frequency = notes[i], .seconds = 0.9f, .decay = 0.28f, .brightness = 0.5f}),
            0.11f * static_cast<float>(i), 0.7f);
    Synth::MixInto(
        win, Synth::Bell({.frequency = E6, .seconds = 1.3f, .decay = 0.45f, .brightness = 0.4f}),
        0.33f, 0.45f);
    Synth::MixInto(win,
                   Synth::Tone({.wave = Synth::Wave::Triangle,
                                .frequency = C5,
                                .seconds = 1.3f,
                                .attack = 0.05f,
                                .decay = 0.5f,
                                .vibratoHz = 5.0f,
                                .vibratoSemitones = 0.1f}),
                   0.33f, 0.25f);
    Synth::Normalize(win, 1.0f);
    return win;
}

AudioClip MakeLoseStinger() {
    // Three steps down and a long sag: the classic "aww".
    AudioClip lose;
    // Start and end frequency of each step; they are equal, so a step holds its pitch and only the
    // last note glides.
    const float steps[][2] = {{G4, G4}, {Fs4, Fs4}, {F4, F4}};
    // A step lasts 0.3 s and the next starts after 0.28 s, so they overlap by 0.02 s and leave no
    // gap.
    for (int i = 0; i < 3; ++i)
        Synth::MixInto(lose,
                       Synth::Tone({.wave = Synth::Wave::Triangle,
                                    .frequency = steps[i][0],
                                    .endFrequency = steps[i][1],
                                    .seconds = 0.3f,
                                    .attack = 0.01f,
                                    .decay = 0.25f}),
                       0.28f * static_cast<float>(i), 0.8f);
    // Starts at 3 * 0.28 = 0.84 s, where a fourth step would. F4 * 0.95 is about 332 Hz, close to
    // a semitone below the last step, so the slide carries the descent on down to C4.
    Synth::MixInto(lose,
                   Synth::Tone({.wave = Synth::Wave::Triangle,
                                .frequency = F4 * 0.95f,
                                .endFrequency = C4,
                                .seconds = 0.9f,
                                .attack = 0.02f,
                                .decay = 0.6f,
                                .vibratoHz = 5.5f,
                                .vibratoSemitones = 0.3f}),
                   0.84f, 0.8f);
    Synth::Normalize(lose, 1.0f);
    return lose;
}

// Attack and decay are 0 in both layers, since a fade at either end would be heard each time the
// loop comes round.
AudioClip MakeAmbience() {
    // Wind with slow swells (three in the loop, so the loop's end meets its start), and a low
    // hum under it.
    AudioClip wind = Synth::Noise({.seed = 99,
                                   .seconds = 6.5f,
                                   .attack = 0.0f,
                                   .decay = 0.0f,
                                   .lowHz = 60.0f,
                                   .highHz = 420.0f,
                                   .swellHz = 0.5f,
                                   .swellDepth = 0.6f});
    // The 0.5 s given to the seam leaves 6 s of the 6.5, and at 0.5 Hz that is three whole swells.
    Synth::MakeLoop(wind, 0.5f);
    // 6 s at 110 Hz is 660 whole cycles, so the hum meets its own start without a click. It is
    // mixed in after MakeLoop because it already fits the loop and needs no seam.
    AudioClip hum = Synth::Tone(
        {.frequency = 110.0f, .seconds = 6.0f, .attack = 0.0f, .decay = 0.0f, .volume = 0.08f});
    Synth::MixInto(wind, hum, 0.0f);
    Synth::Normalize(wind, 1.0f);
    return wind;
}

}  // namespace

// Every clip is synthesised during this call, so the cost falls here and not at a sound's first
// play. The two looping sounds, RubberStretch and Ambience, are limited to one voice each.
void GameSounds::AddTo(Engine::Audio& audio) {
    audio.Add({.name = std::string(RubberStretch),
               .variations = {Share(Synth::Creak({.frequency = 90.0f,
                                                  .seconds = 0.5f,
                                                  .resonanceHz = 700.0f,
                                                  .flutterHz = 26.0f,
                                                  .flutter = 0.55f}))},
               .volume = 0.3f,
               .maxVoices = 1,
               .priority = 2,
               .loop = true});
    audio.Add({.name = std::string(ThrowWhoosh),
               .variations = {Share(MakeWhoosh(1)), Share(MakeWhoosh(2)), Share(MakeWhoosh(3))},
               .volume = 0.4f,
               .maxVoices = 2,
               .priority = 3,
               .pitchJitter = 1.0f});
    audio.Add({.name = std::string(HitThud),
               .variations = {Share(MakeHitThud(11, 0)), Share(MakeHitThud(12, 1)),
                              Share(MakeHitThud(13, 2)), Share(MakeHitThud(14, 3))},
               .volume = 0.6f,
               .maxVoices = 3,
               .minInterval = 0.04f,
               .priority = 4,
               .pitchJitter = 0.7f});
    // Set up for crowds: it has the most variations, the most voices and the widest pitch jitter
    // of the sounds here, so many figures falling together do not sound like one clip repeated.
    // Starts 0.07 s apart come to about 14 a second.
    audio.Add(
        {.name = std::string(Crumble),
         .variations = {Share(MakeCrumble(21)), Share(MakeCrumble(22)), Share(MakeCrumble(23)),
                        Share(MakeCrumble(24)), Share(MakeCrumble(25))},
         .volume = 0.28f,
         .maxVoices = 6,
         .minInterval = 0.07f,
         .priority = 1,
         .pitchJitter = 2.0f});
    audio.Add({.name = std::string(MergeChime),
               .variations = {Share(MakeChime())},
               .volume = 0.45f,
               .maxVoices = 3,
               .priority = 4});
    audio.Add({.name = std::string(BuyClick),
               .variations = {Share(MakeBuyClick())},
               .volume = 0.45f,
               .maxVoices = 2,
               .priority = 3});
    audio.Add({.name = std::string(ButtonTap),
               .variations = {Share(MakeButtonTap())},
               .volume = 0.3f,
               .maxVoices = 2,
               .minInterval = 0.03f,
               .priority = 3});
    audio.Add({.name = std::string(WinStinger),
               .variations = {Share(MakeWinStinger())},
               .volume = 0.5f,
               .maxVoices = 1,
               .priority = 5});
    audio.Add({.name = std::string(LoseStinger),
               .variations = {Share(MakeLoseStinger())},
               .volume = 0.45f,
               .maxVoices = 1,
               .priority = 5});
    // The clip is normalised like the other mixed ones, so the volume of 0.07 alone keeps it under
    // the effects, the quietest of which has 0.28.
    audio.Add({.name = std::string(Ambience),
               .variations = {Share(MakeAmbience())},
               .volume = 0.07f,
               .maxVoices = 1,
               .priority = 6,
               .loop = true});
}

void GameSounds::PlayButtonTap() {
    Engine::Audio::Play(ButtonTap);
}

// x runs from 0 at an impulse of 30 to 1 at 250, so 30 gives 0.5, about 87 gives 0.75 and 250
// gives 1. Raising the impulse to at least 1 keeps the logarithm defined for 0, which the final
// clamp then brings up to 0.5.
float GameSounds::HitVolume(float impulse) {
    // Logarithmic, as loudness is heard: 30 kg m/s (a soft Baby) to 250 (a Fat at full speed).
    const float x = std::log(std::max(impulse, 1.0f) / 30.0f) / std::log(250.0f / 30.0f);
    return std::clamp(0.5f + 0.5f * x, 0.5f, 1.0f);
}

// Uses the scale of HitVolume, so the limits 30 and 250 have to change in both together. An
// impulse of 30 gives 1.2, about 87 gives 1 and 250 gives 0.8.
float GameSounds::HitPitch(float impulse) {
    const float x = std::log(std::max(impulse, 1.0f) / 30.0f) / std::log(250.0f / 30.0f);
    return std::clamp(1.2f - 0.4f * x, 0.8f, 1.2f);
}

// The exponent counts octaves, two semitones of twelve for each tier: tier 1 gives about 1.12 and
// tier 6 gives 2. Tiers above 12 stay at 4, two octaves up, and negative ones at 1.
float GameSounds::ChimePitch(int tier) {
    return std::exp2(2.0f * static_cast<float>(std::clamp(tier, 0, 12)) / 12.0f);
}

// Rest gives 0.75, half stretch 1.05 and full stretch 1.35; a stretch outside 0 to 1 is held at
// the nearer end.
float GameSounds::StretchPitch(float stretch) {
    return 0.75f + 0.6f * std::clamp(stretch, 0.0f, 1.0f);
}

// Starts at 0.35 and not at 0, so the loop can be heard from the first pull; full stretch gives 1.
float GameSounds::StretchVolume(float stretch) {
    return 0.35f + 0.65f * std::clamp(stretch, 0.0f, 1.0f);
}

}  // namespace Game
