#pragma once
// OpenALAudioBackend: plays the mix on the default sound device through OpenAL (OpenAL Soft on
// the desktop; emscripten's OpenAL over Web Audio in the browser). It keeps a small queue of
// buffers on one streaming source and tops it up each frame, so the mix runs a few buffers
// ahead of the speaker: a sound started in a frame is heard a few tens of milliseconds later.
// A frame that takes longer than the queue lets the source run dry; the next frame refills it
// and starts it again.
//
// It uses only what both OpenAL implementations have: one context on the default device, a
// source, buffers of 16-bit mono samples queued and unqueued, the source's gain untouched.
//
// This is a leaf library of its own (stickfling_audio_openal): only the app links OpenAL.

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace Engine {

struct OpenALOptions {
    // Frames per buffer, and buffers in the queue: their product is the lead of the mix.
    int bufferFrames = 512;
    int bufferCount = 6;
};

class OpenALAudioBackend final : public AudioBackend {
public:
    // Opens the default device; AudioError, saying why, when there is none.
    static std::unique_ptr<OpenALAudioBackend> Open(OpenALOptions options = {});
    ~OpenALAudioBackend() override;
    OpenALAudioBackend(const OpenALAudioBackend&) = delete;
    OpenALAudioBackend& operator=(const OpenALAudioBackend&) = delete;

    // Whole buffers the device has finished with (the time passed is the device's business).
    std::size_t FramesWanted(double seconds) override;
    void Submit(std::span<const float> frames) override;
    std::string Describe() const override;

private:
    struct Device;
    explicit OpenALAudioBackend(std::unique_ptr<Device> device);

    std::unique_ptr<Device> _device;
};

}  // namespace Engine
