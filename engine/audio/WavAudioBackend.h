#pragma once
// WavAudioBackend: writes what would be played to a WAV file (16-bit PCM, one channel, at
// AudioSampleRate), paced by the engine's unscaled frame time like the null back end. A
// headless run with a fixed frame time writes the same file every time, so a test or a
// developer can listen to a run, or measure it (sox, or ReadWav below).
//
// The file is complete after every Submit except for the two sizes in its header, which are
// written when the back end is destroyed; a run killed before then leaves a file whose header
// claims no samples (sox and most players still read it, with a warning).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace Engine {

class WavAudioBackend final : public AudioBackend {
public:
    // Creates the file (and its folder); AudioError when it cannot.
    explicit WavAudioBackend(std::filesystem::path file);
    ~WavAudioBackend() override;
    WavAudioBackend(const WavAudioBackend&) = delete;
    WavAudioBackend& operator=(const WavAudioBackend&) = delete;

    std::size_t FramesWanted(double seconds) override {
        return _pace.Advance(seconds, AudioSampleRate);
    }
    void Submit(std::span<const float> frames) override;
    std::string Describe() const override { return "wav " + _file.string(); }

    std::uint64_t FramesWritten() const { return _framesWritten; }

private:
    void WriteHeader(std::uint32_t dataBytes);

    std::filesystem::path _file;
    std::ofstream _out;
    PacedFrames _pace;
    std::uint64_t _framesWritten = 0;
    std::vector<std::int16_t> _buffer;
    bool _failed = false;
};

// A WAV file read back: PCM 16-bit, any channel count and rate. Samples in -1..1, channels
// interleaved. AudioError, naming the file, for anything else.
struct WavData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
};
WavData ReadWav(const std::filesystem::path& file);

}  // namespace Engine
