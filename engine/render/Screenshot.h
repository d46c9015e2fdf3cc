#pragma once
// Screenshot: a frame read back as RGBA pixels, 8 bits a channel, top row first, and writing it
// as a PNG.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

struct Screenshot {
    int width = 0;
    int height = 0;
    // width * height * 4 bytes, rows top to bottom.
    std::vector<std::uint8_t> pixels;

    // x from the left, y from the top.
    glm::u8vec4 At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                              4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

// A screenshot could not be written (the folder cannot be made, the disk is full...).
class ScreenshotError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes `image` as a PNG, making the file's folder first. Throws ScreenshotError naming the
// file on failure.
void WritePng(const std::filesystem::path& file, const Screenshot& image);

// The same rows in the opposite order: GL reads the bottom row first.
void FlipRows(Screenshot& image);

}  // namespace Engine
