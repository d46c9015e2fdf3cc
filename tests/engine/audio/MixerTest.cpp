// The mixer: voices play their clips and end; the limits (instances, interval, priority) hold;
// master volume and mute glide; the limiter keeps the output in range; a seed repeats a mix.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundSynth.h"
#include "tests/support/SoundMeasure.h"

namespace {

using namespace Engine;
using Testing::Peak;
using Testing::Rms;

// A flat clip makes the gain readable: any output sample is the value times the volumes applied,
// and several voices simply add up.
std::shared_ptr<const AudioClip> Clip(float value, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(static_cast<std::size_t>(seconds * AudioSampleRate), value);
    return clip;
}

std::shared_ptr<const AudioClip> Ramp(std::size_t frames) {
    auto clip = std::make_shared<AudioClip>();
    for (std::size_t i = 0; i < frames; ++i)
        clip->samples.push_back(static_cast<float>(i) / static_cast<float>(frames));
    return clip;
}

// Renders the whole length as one block. Requests held back by an interval start only at the
// beginning of a block, so the lengths passed here decide when they can be heard.
std::vector<float> Mix(Mixer& mixer, double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * AudioSampleRate));
    mixer.Mix(out);
    return out;
}

TEST(Mixer, AVoicePlaysItsClipAtItsVolumeAndPitchThenEnds) {
    Mixer mixer;
    const SoundId ramp = mixer.Add({.name = "Ramp", .variations = {Ramp(1000)}, .volume = 0.5f});
    const VoiceId voice = mixer.Play(ramp);
    ASSERT_TRUE(voice);
    std::vector<float> out(400);
    mixer.Mix(out);
    EXPECT_FLOAT_EQ(out[300], 0.5f * 0.3f);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    // Three blocks of 400 make 1200 samples for a clip of 1000, so the voice ends inside the third
    // and the rest of that block is silent.
    mixer.Mix(out);
    mixer.Mix(out);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_FLOAT_EQ(out.back(), 0.0f);
    mixer.SetVolume(voice, 1.0f);  // a stale handle does nothing

    // An octave up plays the clip twice as fast, reading between its samples.
    const VoiceId fast = mixer.Play(ramp, {.volume = 2.0f, .pitch = 2.0f});
    // The volume 2.0 multiplies the definition's 0.5 to 1, and at pitch 2 output sample 150 reads
    // clip sample 300, hence 0.3. The clip now lasts 500 samples and ends within the second block.
    mixer.Mix(out);
    EXPECT_NEAR(out[150], 0.3f, 1e-5f);
    mixer.Mix(out);
    EXPECT_FALSE(mixer.IsPlaying(fast));
}

TEST(Mixer, LimitsShapeABurstOfRequests) {
    struct Case {
        const char* name;
        SoundDefinition definition;
        int requests;
        int started;
        std::uint64_t merged;
    };
    // A stolen voice still counts as started: five requests against three voices give five starts.
    // In the second case the first request starts and the other 39 are merged.
    const Case cases[] = {
        {"instances: the oldest gives way",
         {.name = "A", .variations = {Clip(0.1f, 1)}, .maxVoices = 3},
         5,
         5,
         0},
        {"an interval merges what comes inside it",
         {.name = "B", .variations = {Clip(0.1f, 1)}, .maxVoices = 3, .minInterval = 0.05f},
         40,
         1,
         39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer;
        const SoundId sound = mixer.Add(c.definition);
        // Nothing is mixed between the requests, so no time passes and they all fall at the same
        // moment.
        for (int i = 0; i < c.requests; ++i)
            mixer.Play(sound, {.volume = 0.5f});
        EXPECT_EQ(mixer.Stats().voicesStarted, static_cast<std::uint64_t>(c.started));
        EXPECT_EQ(mixer.Stats().requestsMerged, c.merged);
        // The clips last a second, so a voice gone after these 0.02 s was stolen and did not just
        // run out.
        Mix(mixer, 0.02);
        // Never more instances sounding than allowed, once the stolen ones have faded.
        EXPECT_LE(mixer.ActiveVoices(), 3);
    }
}

TEST(Mixer, MergedRequestsStartOnceTheIntervalIsOverWithTheirSummedEnergy) {
    Mixer mixer;
    const SoundId crumble = mixer.Add(
        {.name = "Crumble", .variations = {Clip(0.2f, 1)}, .maxVoices = 8, .minInterval = 0.05f});
    mixer.Play(crumble, {.volume = 0.3f});
    for (int i = 0; i < 4; ++i)
        mixer.Play(crumble, {.volume = 0.3f});
    // The interval is 0.05 s, give or take a third: blocks start at 0, 0.02 and 0.07 s.
    Mix(mixer, 0.02);
    // With a third either way the interval lies between about 0.033 and 0.067 s. The block
    // starting at 0.02 s is therefore too early and the one at 0.07 s late enough, whatever length
    // was drawn.
    Mix(mixer, 0.05);
    EXPECT_EQ(mixer.Stats().voicesStarted, 1u);
    std::vector<float> out(100);
    mixer.Mix(out);  // the interval is over: the four merged requests start as one
    EXPECT_EQ(mixer.Stats().voicesStarted, 2u);
    // 0.3 * 0.2 from the first, plus sqrt(4 * 0.3^2) = 0.6 times 0.2 from the merged start.
    EXPECT_NEAR(out[50], 0.06f + 0.12f, 1e-4f);
}

TEST(Mixer, WhenEveryVoiceIsBusyPriorityDecides) {
    // The whole mixer has two voices while each sound allows eight, so the shared limit is the one
    // reached.
    Mixer mixer({.maxVoices = 2});
    const SoundId low = mixer.Add({.name = "Low", .variations = {Clip(0.1f, 1)}, .maxVoices = 8});
    const SoundId high =
        mixer.Add({.name = "High", .variations = {Clip(0.1f, 1)}, .maxVoices = 8, .priority = 5});
    const VoiceId first = mixer.Play(high);
    const VoiceId second = mixer.Play(high);
    EXPECT_FALSE(mixer.Play(low)) << "below every busy voice: dropped";
    EXPECT_EQ(mixer.Stats().requestsDropped, 1u);
    mixer.Play(high);  // equal: the oldest gives way
    // A voice that gives way fades out first, so some sound has to be mixed before it reads as
    // ended.
    Mix(mixer, 0.02);
    EXPECT_FALSE(mixer.IsPlaying(first));
    EXPECT_TRUE(mixer.IsPlaying(second));
    EXPECT_EQ(mixer.ActiveVoices(), 2);
}

TEST(Mixer, VariationsNeverRepeatTwiceRunningAndASeedRepeatsTheMix) {
    // Plays 30 hits and returns the whole mix; picks, when given, receives the variation heard at
    // each hit.
    const auto run = [](std::uint32_t seed, std::vector<int>* picks) {
        Mixer mixer({.seed = seed});
        const SoundId sound =
            mixer.Add({.name = "Hit",
                       .variations = {Clip(0.1f, 0.01f), Clip(0.2f, 0.01f), Clip(0.3f, 0.01f)},
                       .pitchJitter = 1.0f});
        std::vector<float> all;
        for (int i = 0; i < 30; ++i) {
            mixer.Play(sound);
            // Each clip lasts about half of this block, so it is over before the next hit and only
            // one variation is heard at a time. The levels 0.1, 0.2 and 0.3 round to 1, 2 and 3;
            // the pitch jitter changes a flat clip's length, not its level.
            std::vector<float> out = Mix(mixer, 0.02);
            if (picks != nullptr)
                picks->push_back(static_cast<int>(std::lround(out[10] * 10.0f)));
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    };
    std::vector<int> picks;
    const std::vector<float> first = run(4, &picks);
    for (std::size_t i = 1; i < picks.size(); ++i)
        EXPECT_NE(picks[i], picks[i - 1]) << "start " << i;
    // Compared sample for sample with no tolerance: the same seed must give an identical mix.
    EXPECT_EQ(run(4, nullptr), first);
    EXPECT_NE(run(5, nullptr), first);
}

TEST(Mixer, MasterVolumeAndMuteGlideWithoutAClick) {
    Mixer mixer;
    const SoundId hum =
        mixer.Add({.name = "Hum",
                   .variations = {std::make_shared<AudioClip>(Synth::Creak({.volume = 0.5f}))},
                   .loop = true});
    mixer.SetMasterVolume(0.5f);  // before the first frame: at once
    mixer.Play(hum);
    // The hum's peak of 0.5 at half the master volume gives 0.25.
    EXPECT_NEAR(Peak(Mix(mixer, 1.0)), 0.25f, 0.01f);
    mixer.SetMuted(true);
    // Cutting the sound dead at its peak would jump by 0.25, so a largest step under 0.1 shows a
    // gradual fade. The last 0.02 s must already be silent.
    const std::vector<float> fading = Mix(mixer, 0.1);
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < fading.size(); ++i)
        largestStep = std::max(largestStep, std::abs(fading[i] - fading[i - 1]));
    EXPECT_LT(largestStep, 0.1f);
    EXPECT_LT(Peak(Testing::Between(fading, 0.08, 0.1)), 1e-3f);
    mixer.SetMuted(false);
    // Discards the glide back up, so the next peak is taken at full level.
    Mix(mixer, 0.1);
    EXPECT_NEAR(Peak(Mix(mixer, 0.5)), 0.25f, 0.01f) << "a loop plays on under the mute";
}

TEST(Mixer, TheLimiterKeepsALoudPileUnderItsThresholdAndCountsWhatItDid) {
    Mixer mixer;
    const SoundId loud =
        mixer.Add({.name = "Loud",
                   .variations = {std::make_shared<AudioClip>(Synth::Thud({.volume = 1.0f}))},
                   .maxVoices = 8});
    // All six start in the same block, within the eight voices allowed, so none gives way and
    // their peaks pile up.
    for (int i = 0; i < 6; ++i)
        mixer.Play(loud);
    const std::vector<float> out = Mix(mixer, 0.5);
    EXPECT_LE(Peak(out), Mixer::LimiterThreshold + 1e-4f);
    EXPECT_GT(mixer.Stats().peakBeforeLimiter, 3.0f);
    EXPECT_GT(mixer.Stats().framesLimited, 0u);
    // An output of near silence would also stay under the threshold, so the mix must still be
    // clearly audible.
    EXPECT_GT(Rms(out), 0.1f);
}

}  // namespace
