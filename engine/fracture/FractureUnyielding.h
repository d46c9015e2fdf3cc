#pragma once
// FractureUnyielding: the anchored zone of a block, a box in the local space of its object (which
// carries the block's FractureConnectivity): Center() is the box's centre, Size() its full extents.
// Pieces whose bounds overlap the box are supports: they never activate through connectivity or
// stress, only by impact or a direct Activate.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

class FractureUnyielding final : public Component {
public:
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center) { _center = center; }
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size) { _size = size; }

private:
    glm::vec3 _center{0.0f};
    glm::vec3 _size{1.0f};
};

}  // namespace Engine
