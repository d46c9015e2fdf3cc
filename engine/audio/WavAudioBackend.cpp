/*
 * Streams mono 16-bit samples to a WAV file and can read such files back. The constructor writes a
 * header with a zero data size, each Submit appends converted samples and counts them, and the
 * destructor seeks back to write the real sizes. The first failed write latches _failed, after
 * which neither Submit nor the destructor touches the file. ReadWav accepts the zero size that an
 * unfinished file carries.
 */
#include "engine/audio/WavAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"

namespace Engine {

namespace {

constexpr std::uint16_t Channels = 1;
constexpr std::uint16_t BitsPerSample = 16;
// 12 bytes of RIFF/WAVE, 24 of format chunk and 8 of data chunk header; WriteHeader fills every
// one.
constexpr std::uint32_t HeaderBytes = 44;

// Low byte first whatever the host's byte order: 0x1234 is stored as 34 12.
void Put16(char* at, std::uint16_t value) {
    at[0] = static_cast<char>(value & 0xFF);
    at[1] = static_cast<char>(value >> 8);
}

void Put32(char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint16_t Get16(const unsigned char* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

std::uint32_t Get32(const unsigned char* at) {
    // Widened before shifting, since a byte of 0x80 or more shifted by 24 would not fit a signed
    // int.
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

}  // namespace

WavAudioBackend::WavAudioBackend(std::filesystem::path file) : _file(std::move(file)) {
    // The error_code overload keeps a folder failure from throwing by itself; it only adds detail
    // if the open below fails.
    std::error_code error;
    if (_file.has_parent_path())
        std::filesystem::create_directories(_file.parent_path(), error);
    _out.open(_file, std::ios::binary | std::ios::trunc);
    if (!_out)
        throw AudioError(_file.string() + ": cannot create the sound file" +
                         (error ? " (" + error.message() + ")" : std::string()));
    WriteHeader(0);
}

WavAudioBackend::~WavAudioBackend() {
    if (_failed || !_out.is_open())
        return;
    // Counted in 64 bits, then capped so that the 36 added in WriteHeader cannot wrap the 32-bit
    // field. 24000 frames give 48000 bytes.
    const std::uint64_t bytes = _framesWritten * Channels * (BitsPerSample / 8);
    _out.seekp(0);
    WriteHeader(static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, 0xFFFFFFFFu - 36)));
    // Closing flushes what is still buffered, so the check after it also catches a late write
    // error. It is logged because a destructor must not throw.
    _out.close();
    if (!_out)
        Log::Error("Audio: {}: could not finish the file's header", _file.string());
}

void WavAudioBackend::WriteHeader(std::uint32_t dataBytes) {
    char header[HeaderBytes];
    std::memcpy(header, "RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes: 44 - 8 = 36, plus the samples.
    Put32(header + 4, 36 + dataBytes);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    Put32(header + 16, 16);
    Put16(header + 20, 1);  // PCM
    Put16(header + 22, Channels);
    Put32(header + 24, AudioSampleRate);
    Put32(header + 28, AudioSampleRate * Channels * (BitsPerSample / 8));
    Put16(header + 32, Channels * (BitsPerSample / 8));
    Put16(header + 34, BitsPerSample);
    std::memcpy(header + 36, "data", 4);
    Put32(header + 40, dataBytes);
    _out.write(header, HeaderBytes);
}

void WavAudioBackend::Submit(std::span<const float> frames) {
    if (_failed || frames.empty())
        return;
    // A member, so its capacity is reused from one Submit to the next.
    _buffer.resize(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        _buffer[i] = ToPcm16(frames[i]);
    // Little-endian on every machine the game is built for, as WAV is.
    _out.write(reinterpret_cast<const char*>(_buffer.data()),
               static_cast<std::streamsize>(_buffer.size() * sizeof(std::int16_t)));
    if (!_out) {
        _failed = true;
        Log::Error("Audio: {}: writing failed; the rest of the run is not recorded",
                   _file.string());
        return;
    }
    // With one channel, a sample is a frame.
    _framesWritten += frames.size();
}

WavData ReadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw AudioError(file.string() + ": cannot open the sound file");
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    const auto fail = [&](const std::string& what) {
        return AudioError(file.string() + ": not a 16-bit PCM WAV file: " + what);
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw fail("no RIFF/WAVE header");
    WavData data;
    // Stays 0 until a format chunk is read, which is how a data chunk that comes first gets
    // rejected.
    int bits = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = Get32(bytes.data() + at + 4);
        const std::size_t body = at + 8;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > bytes.size())
                throw fail("a short format chunk");
            if (Get16(bytes.data() + body) != 1)
                throw fail("compressed or floating-point samples");
            data.channels = Get16(bytes.data() + body + 2);
            data.sampleRate = static_cast<int>(Get32(bytes.data() + body + 4));
            bits = Get16(bytes.data() + body + 14);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            if (bits != 16 || data.channels < 1)
                throw fail("the data comes before a 16-bit format chunk");
            // A run cut short leaves the size unwritten: the samples run to the end of the file.
            std::size_t length = bytes.size() - body;
            // A size larger than what remains is ignored too, so a truncated file yields the
            // samples it has. Halving the length drops an odd last byte.
            if (size != 0 && size <= length)
                length = size;
            data.samples.resize(length / 2);
            // The int16_t cast restores the sign: bytes FF FF become -1, not 65535.
            for (std::size_t i = 0; i < data.samples.size(); ++i)
                data.samples[i] = static_cast<float>(static_cast<std::int16_t>(
                                      Get16(bytes.data() + body + 2 * i))) /
                                  32767.0f;
            return data;
        }
        // Chunks are padded to even length: one of size 5 with its body at 20 puts the next at 26.
        // Unknown chunks are skipped this way.
        at = body + size + (size & 1);
    }
    throw fail("no data chunk");
}

}  // namespace Engine
