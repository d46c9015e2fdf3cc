// The Audio module in the frame loop: sound follows the engine's unscaled frame time into the
// back end; the WAV back end writes what a run played, the same file every time; handles and
// the static face behave without a module.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavAudioBackend.h"
#include "tests/support/SoundMeasure.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace Engine;
using Testing::Between;
using Testing::Peak;
using Testing::TempDir;
using Testing::TestWorld;

std::shared_ptr<const AudioClip> Beep() {
    return std::make_shared<AudioClip>(
        Synth::Tone({.frequency = 440, .seconds = 0.2f, .decay = 0, .volume = 0.5f}));
}

// One second of a run at 60 frames a second: a beep at frame 30, with the game slowed to a stop
// for the second half, written to `file`.
void RecordARun(const std::filesystem::path& file, std::uint32_t seed = 0) {
    TestWorld world({.seed = seed});
    Audio& audio = world.GetEngine().AddModule<Audio>(world.GetEngine(),
                                                      std::make_unique<WavAudioBackend>(file));
    audio.Add({.name = "Beep", .variations = {Beep()}, .pitchJitter = 2.0f});
    world.StepFrames(30);
    world.GetEngine().GetTime().SetTimeScale(0.0f);
    Audio::Play("Beep");
    world.StepFrames(30);
}

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Audio, TheWavBackEndWritesTheRunAtTheFramesPaceTheSameFileEveryTime) {
    TempDir dir;
    const auto file = dir.Path() / "sub" / "run.wav";
    RecordARun(file);
    const WavData wav = ReadWav(file);
    EXPECT_EQ(wav.sampleRate, AudioSampleRate);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_NEAR(static_cast<double>(wav.samples.size()), AudioSampleRate, 2.0)
        << "60 frames of 1/60 s";
    EXPECT_EQ(Peak(Between(wav.samples, 0.0, 0.5)), 0.0f);
    // The beep starts with the block after the frame that played it, on unscaled time.
    EXPECT_NEAR(Peak(Between(wav.samples, 0.52, 0.68)), 0.5f, 0.01f);
    EXPECT_EQ(Peak(Between(wav.samples, 0.75, 1.0)), 0.0f);

    const auto again = dir.Path() / "again.wav";
    RecordARun(again);
    EXPECT_TRUE(Bytes(again) == Bytes(file));
    const auto otherSeed = dir.Path() / "seed.wav";
    RecordARun(otherSeed, 9);
    EXPECT_FALSE(Bytes(otherSeed) == Bytes(file)) << "the seed moves the beep's pitch";
}

TEST(Audio, AFileItCannotReadOrWriteIsNamedInTheError) {
    TempDir dir;
    const auto text = dir.Write("notes.wav", "these are not samples");
    try {
        ReadWav(text);
        FAIL() << "read a text file as sound";
    } catch (const AudioError& error) {
        EXPECT_NE(std::string(error.what()).find("notes.wav"), std::string::npos) << error.what();
    }
    const auto blocked = dir.Write("file", "x") / "run.wav";
    EXPECT_THROW(WavAudioBackend{blocked}, AudioError);
}

TEST(Audio, ARunCutShortLeavesSamplesThatStillRead) {
    TempDir dir;
    const auto file = dir.Path() / "cut.wav";
    {
        WavAudioBackend wav(file);
        const std::vector<float> samples(1000, 0.25f);
        wav.Submit(samples);
        // Copied before the back end finishes the header, as a killed run would leave it.
        std::filesystem::copy_file(file, dir.Path() / "killed.wav");
    }
    const WavData killed = ReadWav(dir.Path() / "killed.wav");
    ASSERT_EQ(killed.samples.size(), 1000u);
    EXPECT_NEAR(killed.samples[500], 0.25f, 1e-4f);
    EXPECT_EQ(ReadWav(file).samples.size(), 1000u);
}

TEST(Audio, HandlesAndTheStaticFace) {
    EXPECT_FALSE(Audio::Play("Anything").IsPlaying()) << "no engine: nothing plays";
    TestWorld world;
    EXPECT_FALSE(Audio::Play("Anything").IsPlaying()) << "no Audio module: nothing plays";
    Audio& audio =
        world.GetEngine().AddModule<Audio>(world.GetEngine(), std::make_unique<NullAudioBackend>());
    audio.Add({.name = "Beep", .variations = {Beep()}});
    EXPECT_THROW(Audio::Play("Bep"), InvalidOperationError);
    const SoundHandle beep = Audio::Play("Beep");
    world.StepFrames(2);
    EXPECT_TRUE(beep.IsPlaying());
    beep.Stop(0.01f);
    world.StepFrames(2);
    EXPECT_FALSE(beep.IsPlaying());
    beep.SetPitch(2.0f);  // stale: nothing happens
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 0);
}

}  // namespace
