/*
 * Checks an RGBA image, encodes it to PNG in memory, then makes the folder and writes the bytes,
 * so a rejected image or failed encoding leaves the disk untouched. WritePng takes rows as they
 * stand: a bottom-up image must go through FlipRows first, or the PNG comes out upside down.
 */
#include "engine/render/Screenshot.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <system_error>

// The one definition of stb's PNG writer in the program.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace Engine {

namespace {

// stb frees `data` after this callback returns, so the bytes are copied into the vector passed as
// `context`.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

void FlipRows(Screenshot& image) {
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    // Swaps in place from both ends inwards: with 5 rows, 0 and 4, then 1 and 3, while row 2
    // stays. Zero height swaps nothing.
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(row * top),
                         image.pixels.begin() + static_cast<std::ptrdiff_t>(row * (top + 1)),
                         image.pixels.begin() + static_cast<std::ptrdiff_t>(row * bottom));
}

void WritePng(const std::filesystem::path& file, const Screenshot& image) {
    // stb gets a bare pointer without a length, so the size must match first: 2x3 pixels need 24
    // bytes.
    if (image.width < 1 || image.height < 1 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        throw ScreenshotError(fmt::format("{}: no image to write ({}x{} pixels, {} bytes)",
                                          file.string(), image.width, image.height,
                                          image.pixels.size()));
    std::vector<std::uint8_t> png;
    if (stbi_write_png_to_func(Append, &png, image.width, image.height, 4, image.pixels.data(),
                               image.width * 4) == 0)
        throw ScreenshotError(fmt::format("{}: the PNG could not be encoded", file.string()));

    std::error_code error;
    // A bare file name has no parent to create; `error` then stays clear.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        throw ScreenshotError(
            fmt::format("{}: cannot make its folder: {}", file.string(), error.message()));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes buffered bytes, so the test below also catches late write failures, as well
    // as a failed open.
    out.close();
    if (!out)
        throw ScreenshotError(fmt::format("{}: cannot write the screenshot", file.string()));
}

}  // namespace Engine
