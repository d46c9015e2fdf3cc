#pragma once
// Gradient: a two-colour linear gradient laid over the Image (or Text) on the same object, as the
// buy and play buttons wear it. Vertical runs from FirstColor at the top to SecondColor at the
// bottom; horizontal from FirstColor at the left to SecondColor at the right.
//
// For the renderer: while the gradient is enabled, colour the graphic's corners with
// CornerColors(graphic colour) (each corner colour times the graphic's own colour, so a white
// image shows the gradient as it is) and let the GPU blend between them.

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

enum class GradientDirection { Vertical, Horizontal };

class Gradient final : public Component {
public:
    // Corners in the order bottom left, bottom right, top right, top left.
    using Corners = std::array<glm::vec4, 4>;

    const glm::vec4& FirstColor() const { return _firstColor; }
    void SetFirstColor(const glm::vec4& color) { _firstColor = color; }
    const glm::vec4& SecondColor() const { return _secondColor; }
    void SetSecondColor(const glm::vec4& color) { _secondColor = color; }
    GradientDirection Direction() const { return _direction; }
    void SetDirection(GradientDirection direction) { _direction = direction; }

    // The colour a fraction `t` (0 to 1, clamped) of the way from the first colour's edge.
    glm::vec4 ColorAt(float t) const;
    Corners CornerColors(const glm::vec4& base = glm::vec4(1.0f)) const;

private:
    glm::vec4 _firstColor{1.0f};
    glm::vec4 _secondColor{1.0f};
    GradientDirection _direction = GradientDirection::Vertical;
};

}  // namespace Engine
