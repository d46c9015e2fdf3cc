// The game's sound as a tester meets it: a headless run writes what it played to a WAV file, the
// same file for the same run; a window without a sound device plays on in silence.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/audio/WavAudioBackend.h"
#include "tests/e2e/RunGame.h"
#include "tests/support/SoundMeasure.h"
#include "tests/support/TestWorld.h"

using Testing::RunGame;
using Testing::TempDir;

namespace {

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A first launch's throw: press at frame 10, pull down, release at frame 50.
Testing::GameRun ThrowAndRecord(const TempDir& dir, const std::string& name) {
    const auto script = dir.Write("throw.json", R"({"actions": [
        {"frame": 10, "action": "down", "x": 360, "y": 560},
        {"frame": 11, "action": "move", "x": 360, "y": 300, "steps": 10},
        {"frame": 50, "action": "up"}]})");
    return RunGame({"--headless", "--frames", "180", "--save-dir", (dir.Path() / name).string(),
                    "--input-script", script.string(), "--audio-out",
                    (dir.Path() / (name + ".wav")).string()});
}

TEST(Sound, AHeadlessRunWritesItsSoundTheSameEveryTime) {
    TempDir dir;
    for (const char* name : {"first", "second"}) {
        const auto run = ThrowAndRecord(dir, name);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
    }
    const Engine::WavData wav = Engine::ReadWav(dir.Path() / "first.wav");
    EXPECT_EQ(wav.samples.size(), 180u * 735u) << "three seconds at 60 frames a second";
    // The band's creak while it stretches, the whoosh at the release: louder than the ambience.
    const float ambience = Testing::Rms(Testing::Between(wav.samples, 0.0, 0.15));
    EXPECT_GT(Testing::Rms(Testing::Between(wav.samples, 0.2, 0.5)), 3.0f * ambience);
    EXPECT_GT(Testing::Rms(Testing::Between(wav.samples, 0.82, 1.1)), 3.0f * ambience);
    EXPECT_TRUE(Bytes(dir.Path() / "first.wav") == Bytes(dir.Path() / "second.wav"));
}

TEST(Sound, AnAudioFileThatCannotBeWrittenIsABadCommandLine) {
    TempDir dir;
    const auto blocker = dir.Write("file", "not a folder");
    const auto run = RunGame({"--headless", "--frames", "5", "--save-dir", dir.Path().string(),
                              "--audio-out", (blocker / "run.wav").string()});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.err.find("--audio-out"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("run.wav"), std::string::npos) << run.err;
}

TEST(Sound, AWindowWithoutASoundDeviceSaysSoOnceAndPlaysOn) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // OpenAL Soft takes its drivers from the environment: one that does not exist is a
    // machine without sound, its "null" driver a device that plays to nowhere.
    struct Case {
        const char* drivers;
        bool warns;
    };
    for (const Case& c : {Case{"no-such-driver", true}, Case{"null", false}}) {
        SCOPED_TRACE(c.drivers);
        setenv("ALSOFT_DRIVERS", c.drivers, 1);
        TempDir save;
        const auto run =
            RunGame({"--frames", "3", "--save-dir", save.Path().string(), "--screen", "90x160"});
        if (run.exitStatus == 1 && run.err.find("no window here") != std::string::npos)
            GTEST_SKIP() << run.err;
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        const auto warning = run.err.find("the game runs without sound");
        EXPECT_EQ(warning != std::string::npos, c.warns) << run.err;
        if (c.warns) {
            EXPECT_EQ(run.err.find("the game runs without sound", warning + 1), std::string::npos)
                << "one line";
        }
    }
}

}  // namespace
