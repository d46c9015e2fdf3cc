/*
 * Streams the mix to the default OpenAL device through one source and a fixed pool of buffers.
 * Each buffer is either queued on the source or in the free list: FramesWanted moves finished ones
 * to the free list and reports their room, and Submit fills them and queues them again.
 * FramesWanted has to run before Submit, or no played buffer becomes free. Device owns the OpenAL
 * objects and releases them.
 */
#include "engine/audio/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

struct OpenALAudioBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint source = 0;
    // Every buffer name generated, queued or not; the destructor deletes from this list.
    std::vector<ALuint> buffers;
    // Buffers not queued on the source, ready to be filled.
    std::vector<ALuint> free;
    OpenALOptions options;
    std::string name;
    std::vector<std::int16_t> scratch;
    bool errorLogged = false;

    // Also cleans up after an Open that threw halfway, hence the checks. The order matters: al
    // calls need a current context, buffers cannot be deleted while attached to a source, and the
    // context must go before its device.
    ~Device() {
        if (context != nullptr) {
            alcMakeContextCurrent(context);
            if (source != 0) {
                alSourceStop(source);
                alSourcei(source, AL_BUFFER, 0);
                alDeleteSources(1, &source);
            }
            if (!buffers.empty())
                alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device != nullptr)
            alcCloseDevice(device);
    }

    // Logs the first OpenAL error of the run; the game plays on, silent or not.
    void Check(const char* what) {
        // Reading the error also clears it, so this happens even when the log line has already
        // been spent.
        const ALenum error = alGetError();
        if (error == AL_NO_ERROR || errorLogged)
            return;
        errorLogged = true;
        Log::Error("Audio: OpenAL error 0x{:x} in {}; sound may stop", static_cast<unsigned>(error),
                   what);
    }
};

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open(OpenALOptions options) {
    auto device = std::make_unique<Device>();
    // Small values are raised to 64 frames and two buffers, so one buffer can play while the other
    // is refilled.
    device->options.bufferFrames = std::max(64, options.bufferFrames);
    device->options.bufferCount = std::max(2, options.bufferCount);
    device->device = alcOpenDevice(nullptr);
    if (device->device == nullptr)
        throw AudioError("no sound device could be opened");
    device->context = alcCreateContext(device->device, nullptr);
    if (device->context == nullptr || alcMakeContextCurrent(device->context) != ALC_TRUE)
        throw AudioError("the sound device refused a context");
    const ALCchar* name = alcGetString(device->device, ALC_DEVICE_SPECIFIER);
    device->name = name != nullptr ? name : "default device";
    // Drops any earlier error, so that the check below speaks only for the source and buffers.
    alGetError();
    alGenSources(1, &device->source);
    device->buffers.resize(static_cast<std::size_t>(device->options.bufferCount));
    alGenBuffers(static_cast<ALsizei>(device->buffers.size()), device->buffers.data());
    if (alGetError() != AL_NO_ERROR)
        throw AudioError("the sound device has no room for a source and its buffers");
    // All buffers start out free, so the first FramesWanted asks for the full lead: 6 x 512 = 3072
    // frames, about 70 ms, with the default options.
    device->free = device->buffers;
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(device)));
}

OpenALAudioBackend::OpenALAudioBackend(std::unique_ptr<Device> device)
    : _device(std::move(device)) {}

OpenALAudioBackend::~OpenALAudioBackend() = default;

std::size_t OpenALAudioBackend::FramesWanted(double) {
    Device& d = *_device;
    ALint processed = 0;
    alGetSourcei(d.source, AL_BUFFERS_PROCESSED, &processed);
    // If the query fails, the count stays 0 and nothing is unqueued.
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(d.source, 1, &buffer);
        d.free.push_back(buffer);
    }
    d.Check("unqueueing buffers");
    // A multiple of the buffer size, which Submit depends on; two free buffers of 512 ask for 1024
    // frames.
    return d.free.size() * static_cast<std::size_t>(d.options.bufferFrames);
}

void OpenALAudioBackend::Submit(std::span<const float> frames) {
    Device& d = *_device;
    const auto size = static_cast<std::size_t>(d.options.bufferFrames);
    d.scratch.resize(size);
    // Only whole buffers are queued; a shorter remainder would be left out.
    for (std::size_t first = 0; first + size <= frames.size() && !d.free.empty(); first += size) {
        for (std::size_t i = 0; i < size; ++i)
            d.scratch[i] = ToPcm16(frames[first + i]);
        const ALuint buffer = d.free.back();
        d.free.pop_back();
        // OpenAL copies the samples, so scratch can be reused for the next buffer.
        alBufferData(buffer, AL_FORMAT_MONO16, d.scratch.data(),
                     static_cast<ALsizei>(size * sizeof(std::int16_t)), AudioSampleRate);
        alSourceQueueBuffers(d.source, 1, &buffer);
    }
    // The first frame, or the queue ran dry (a long frame): start it again.
    ALint state = AL_STOPPED;
    alGetSourcei(d.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING)
        alSourcePlay(d.source);
    d.Check("queueing buffers");
}

std::string OpenALAudioBackend::Describe() const {
    return "OpenAL " + _device->name;
}

}  // namespace Engine
