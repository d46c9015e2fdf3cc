#pragma once
// BoardBounds: the box of the merge board that the merge view keeps on the screen whatever its
// shape: the plates and the height of the tallest stickman standing on them, in the board's own
// space, with the share of the screen kept clear around it. The board's template fills it from
// its layout file; the level's template hands it to the merge camera (VirtualCamera's keep in
// view), so a tall narrow window widens the view instead of cutting the outer plates.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Game {

class BoardBounds final : public Engine::Component {
public:
    const glm::vec3& Center() const { return _center; }
    const glm::vec3& Size() const { return _size; }
    // A share of the screen, 0 to under 0.5, at each edge.
    float Padding() const { return _padding; }

    void Set(const glm::vec3& center, const glm::vec3& size, float padding) {
        _center = center;
        _size = size;
        _padding = padding;
    }

private:
    glm::vec3 _center{0.0f};
    glm::vec3 _size{0.0f};
    float _padding = 0.0f;
};

}  // namespace Game
