#pragma once
// Image: a coloured rectangle (the renderer may put a sprite in it by name), optionally filled
// only part of the way from its left edge: a fill amount of 0.5 draws the left half. The progress
// bar is one.
//
// For the renderer: draw FilledRect() (screen pixels) in Color(), sampling the sprite from u = 0
// to FilledUvMaxU() so the picture is cut, not squeezed. A Gradient on the same object colours the
// corners instead (see Gradient.h). Needs a RectTransform on its object.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class RectTransform;

class Image final : public Component {
public:
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    // Empty: a plain colour.
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string name) { _sprite = std::move(name); }

    float FillAmount() const { return _fillAmount; }
    // Kept within 0 to 1; a NaN counts as 0.
    void SetFillAmount(float amount);

    // The whole rectangle and its filled part, in screen pixels.
    UiRect ScreenRect() const;
    UiRect FilledRect() const;
    float FilledUvMaxU() const { return _fillAmount; }

private:
    RectTransform& Rect() const;

    glm::vec4 _color{1.0f};
    std::string _sprite;
    float _fillAmount = 1.0f;
};

}  // namespace Engine
