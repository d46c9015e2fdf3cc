// The synthesiser's recipes: the same description gives the same samples; every clip is in
// range, reaches its volume and ends at silence; loops meet themselves; the recipes sound like
// what they are named for (a thud is low, a rising sweep gets brighter).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/SoundSynth.h"
#include "tests/support/SoundMeasure.h"

namespace {

using namespace Engine;
using Testing::Between;
using Testing::Peak;
using Testing::ZeroCrossingRate;

// Judges synthesised clips by measuring their samples instead of comparing them with stored audio.
// A table pairs a function that builds a clip with the peak that clip must reach; it holds a
// function, not a finished clip, so the first test can build the same sound twice and compare. The
// other tests build their own clips and look at zero crossings, steps between neighbouring
// samples, or sums at a known index.
struct Recipe {
    std::string name;
    std::function<AudioClip()> make;
    float volume;
};

std::vector<Recipe> Recipes() {
    return {
        {"tone",
         [] {
             return Synth::Tone({.wave = Synth::Wave::Triangle,
                                 .frequency = 330,
                                 .endFrequency = 660,
                                 .volume = 0.7f});
         },
         0.7f},
        {"saw tone",
         [] {
             // Zero decay leaves the fading to the rest of the envelope; the clip must still end
             // near silence.
             return Synth::Tone(
                 {.wave = Synth::Wave::Saw, .frequency = 220, .decay = 0, .volume = 0.5f});
         },
         0.5f},
        {"noise",
         [] {
             return Synth::Noise({.seed = 7,
                                  .lowHz = 300,
                                  .highHz = 1200,
                                  .endLowHz = 900,
                                  .endHighHz = 3000,
                                  .volume = 0.8f});
         },
         0.8f},
        {"thud", [] { return Synth::Thud({.seed = 2, .volume = 0.9f}); }, 0.9f},
        {"bell", [] { return Synth::Bell({.frequency = 660, .volume = 0.6f}); }, 0.6f},
        {"debris", [] { return Synth::Debris({.seed = 5, .volume = 0.75f}); }, 0.75f},
    };
}

TEST(SoundSynth, EveryRecipeRepeatsStaysInRangeReachesItsVolumeAndEndsSilent) {
    for (const Recipe& recipe : Recipes()) {
        SCOPED_TRACE(recipe.name);
        const AudioClip clip = recipe.make();
        // Stops the test before back() below could be called on an empty clip, which would be
        // undefined.
        ASSERT_GT(clip.Frames(), 1000u);
        EXPECT_EQ(clip.samples, recipe.make().samples) << "the same description, the same samples";
        for (float s : clip.samples)
            ASSERT_TRUE(std::isfinite(s));
        // The tolerance works both ways: a volume of 0.7 accepts peaks from about 0.68 to 0.72, so
        // too loud fails as well as too quiet.
        EXPECT_NEAR(Peak(clip.samples), recipe.volume, 0.02f);
        EXPECT_LT(std::abs(clip.samples.back()), 1e-3f) << "a clip that ends loud clicks";
    }
}

TEST(SoundSynth, SeedsMakeVariationsOfOneRecipe) {
    const AudioClip a = Synth::Debris({.seed = 1});
    const AudioClip b = Synth::Debris({.seed = 2});
    // Equal lengths come first, since clips of different length would differ whatever the seeds
    // did to the samples.
    ASSERT_EQ(a.Frames(), b.Frames());
    EXPECT_NE(a.samples, b.samples);
}

TEST(SoundSynth, RecipesSoundLikeTheirNames) {
    // A thud is a low body; debris is bright grains; a rising sweep gets brighter as it goes.
    const AudioClip thud = Synth::Thud({.seed = 1});
    const AudioClip debris = Synth::Debris({.seed = 1});
    // A plain wave crosses zero twice per cycle, so 400 crossings a second correspond to roughly
    // 200 Hz. The window leaves out the first 10 ms.
    EXPECT_LT(ZeroCrossingRate(Between(thud.samples, 0.01, 0.2)), 400.0f);
    EXPECT_GT(ZeroCrossingRate(Between(debris.samples, 0.0, 0.2)),
              4.0f * ZeroCrossingRate(Between(thud.samples, 0.01, 0.2)));
    const AudioClip rising = Synth::Noise({.seconds = 1.0f,
                                           .attack = 0.01f,
                                           .decay = 0.0f,
                                           .lowHz = 200,
                                           .highHz = 500,
                                           .endLowHz = 2000,
                                           .endHighHz = 6000});
    EXPECT_GT(ZeroCrossingRate(Between(rising.samples, 0.8, 1.0)),
              2.0f * ZeroCrossingRate(Between(rising.samples, 0.0, 0.2)));
    const AudioClip glide =
        Synth::Tone({.frequency = 200, .endFrequency = 800, .seconds = 1.0f, .decay = 0});
    // The glide multiplies the frequency by 4 over one second. The middle of the window is at 0.05
    // s, where it is 200 * 4^0.05, about 214 Hz, giving about 429 crossings a second.
    EXPECT_NEAR(ZeroCrossingRate(Between(glide.samples, 0.0, 0.1)), 2 * 200 * std::pow(4.0, 0.05),
                40);
}

TEST(SoundSynth, LoopsMeetThemselves) {
    // Played round and round, the step from the last sample to the first is no bigger than the
    // steps inside the clip.
    const auto largestStep = [](const AudioClip& clip) {
        float largest = 0.0f;
        // Only neighbours inside the clip are compared; the step from last to first is measured
        // separately as the seam.
        for (std::size_t i = 1; i < clip.samples.size(); ++i)
            largest = std::max(largest, std::abs(clip.samples[i] - clip.samples[i - 1]));
        return largest;
    };
    AudioClip wind =
        Synth::Noise({.seconds = 2.5f, .attack = 0.2f, .decay = 0.0f, .lowHz = 80, .highHz = 500});
    Synth::MakeLoop(wind, 0.5f);
    // Looping uses up the 0.5 s passed to it: 2.5 s becomes 2.0 s.
    EXPECT_NEAR(wind.Seconds(), 2.0f, 1e-3f);
    // Creak must loop as it comes, at full length, without MakeLoop.
    const AudioClip creak = Synth::Creak({.seconds = 0.5f});
    EXPECT_NEAR(creak.Seconds(), 0.5f, 1e-3f);
    for (const AudioClip* clip : std::vector<const AudioClip*>{&wind, &creak}) {
        const float seam = std::abs(clip->samples.front() - clip->samples.back());
        EXPECT_LE(seam, largestStep(*clip));
        // A silent clip would pass the seam check with 0 <= 0, so some sound is required too.
        EXPECT_GT(Peak(clip->samples), 0.1f);
    }
}

TEST(SoundSynth, MixIntoPlacesAClipAtItsTimeAndGrowsTheTarget) {
    AudioClip melody;
    const AudioClip note = Synth::Bell({.frequency = 880, .seconds = 0.5f, .volume = 0.5f});
    Synth::MixInto(melody, note, 0.0f);
    Synth::MixInto(melody, note, 0.25f, 0.5f);
    // The second note starts at 0.25 s and lasts 0.5 s, so the target must grow to 0.75 s.
    EXPECT_NEAR(melody.Seconds(), 0.75f, 1e-3f);
    // An index 100 samples into the second note, while the first still sounds, so both contribute
    // to the sum.
    const auto second = static_cast<std::size_t>(0.25f * AudioSampleRate) + 100;
    EXPECT_FLOAT_EQ(melody.samples[second], note.samples[second] + 0.5f * note.samples[100]);
}

}  // namespace
