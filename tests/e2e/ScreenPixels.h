#pragma once
// Pixel reading for the screen tests: PNG files written by the game, the colours the shipped
// content asks for, and comparisons with a tolerance (the frames are multisampled).

#include <filesystem>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Screenshot.h"

namespace Testing {

// The PNG as RGBA rows top to bottom; an empty image when it cannot be read.
Engine::Screenshot ReadPng(const std::filesystem::path& file);

// The pixel at a screen point (origin bottom left, as the game's rectangles).
glm::ivec3 PixelAt(const Engine::Screenshot& image, glm::vec2 screen);

// A colour field of a shipped file below content/ ([r, g, b(, a)] in 0..1) as 0..255.
glm::ivec3 ShippedColor(const std::string& file, const std::string& pointer);

// Each channel within `tolerance` of `expected`.
bool Near(glm::ivec3 actual, glm::ivec3 expected, int tolerance = 12);

// The colour a vertical gradient shows a fraction `t` down from its top.
glm::ivec3 Lerp(glm::ivec3 top, glm::ivec3 bottom, float t);

}  // namespace Testing
