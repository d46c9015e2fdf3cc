// The OpenAL back end on OpenAL Soft. Which of its drivers it may use is named in the
// environment before the first OpenAL call, so each test (a process of its own under CTest)
// chooses: "null" is a device that plays to nowhere at the speaker's pace; a driver that does
// not exist is a machine without sound.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/OpenALAudioBackend.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace Engine;

TEST(OpenALAudioBackend, QueuesTheMixOnADeviceAndKeepsItFed) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    Testing::TestWorld world;  // its memory sink hears OpenAL errors, if any
    std::unique_ptr<OpenALAudioBackend> device;
    try {
        device = OpenALAudioBackend::Open({.bufferFrames = 256, .bufferCount = 4});
    } catch (const AudioError& error) {
        GTEST_SKIP() << "this OpenAL has no null driver: " << error.what();
    }
    EXPECT_EQ(device->Describe().rfind("OpenAL ", 0), 0u) << device->Describe();
    // Empty at first: the whole queue is wanted, in whole buffers.
    const std::size_t wanted = device->FramesWanted(1.0 / 60.0);
    EXPECT_EQ(wanted, 4u * 256u);
    device->Submit(std::vector<float>(wanted, 0.1f));
    // Full now, until the device has played some; never more than the queue.
    for (int i = 0; i < 100; ++i) {
        const std::size_t more = device->FramesWanted(1.0 / 60.0);
        ASSERT_LE(more, 4u * 256u);
        ASSERT_EQ(more % 256, 0u);
        device->Submit(std::vector<float>(more, -0.1f));
    }
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

TEST(OpenALAudioBackend, AMachineWithoutSoundIsAnErrorThatSaysSo) {
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    try {
        OpenALAudioBackend::Open();
        FAIL() << "opened a device through a driver that does not exist";
    } catch (const AudioError& error) {
        EXPECT_NE(std::string(error.what()).find("no sound device"), std::string::npos);
    }
}

}  // namespace
