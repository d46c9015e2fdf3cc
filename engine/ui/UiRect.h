#pragma once
// UiRect: an axis-aligned rectangle of the screen toolkit, in pixels with the origin at the bottom
// left and y up (screen pixels or canvas reference pixels, as the caller says).

#include <glm/glm.hpp>

namespace Engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    // Half-open, so two widgets that share an edge never both contain a point on it.
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x < min.x + size.x &&
               point.y < min.y + size.y;
    }
};

}  // namespace Engine
