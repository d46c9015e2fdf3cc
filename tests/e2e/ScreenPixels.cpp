/*
 * Turns PNG files and shipped JSON colours into 0..255 integer values that tests can compare. The
 * stb_image implementation is compiled into this translation unit, so no other one in the same
 * program may define it too.
 */
#include "tests/e2e/ScreenPixels.h"

#include <cmath>

#include "engine/core/Json.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace Testing {

Engine::Screenshot ReadPng(const std::filesystem::path& file) {
    int width = 0, height = 0, channels = 0;
    // The final 4 forces RGBA whatever the file holds; `channels` receives the file's own count.
    unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    Engine::Screenshot image;
    if (data == nullptr)
        return image;
    image.width = width;
    image.height = height;
    image.pixels.assign(
        data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(data);
    return image;
}

glm::ivec3 PixelAt(const Engine::Screenshot& image, glm::vec2 screen) {
    const int x = static_cast<int>(std::floor(screen.x));
    // Rows run top to bottom but screen y runs upwards: with height 100, y 0.5 reads row 99. The
    // point must lie inside the image.
    const int y = image.height - 1 - static_cast<int>(std::floor(screen.y));
    return glm::ivec3(glm::ivec4(image.At(x, y)));
}

glm::ivec3 ShippedColor(const std::string& file, const std::string& pointer) {
    const auto path = std::filesystem::path(STICKFLING_SOURCE_DIR) / "content" / file;
    const nlohmann::json document = Engine::ParseJsonFile(path);
    const nlohmann::json& color = document.at(nlohmann::json::json_pointer(pointer));
    // Rounds to nearest, so 0.5 becomes 128.
    return glm::ivec3(std::lround(color[0].get<double>() * 255.0),
                      std::lround(color[1].get<double>() * 255.0),
                      std::lround(color[2].get<double>() * 255.0));
}

bool Near(glm::ivec3 actual, glm::ivec3 expected, int tolerance) {
    const glm::ivec3 d = glm::abs(actual - expected);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

glm::ivec3 Lerp(glm::ivec3 top, glm::ivec3 bottom, float t) {
    // Rounding comes first because the integer conversion truncates: 0 to 255 at 0.25 is 63.75,
    // giving 64.
    return glm::ivec3(glm::round(glm::mix(glm::vec3(top), glm::vec3(bottom), t)));
}

}  // namespace Testing
