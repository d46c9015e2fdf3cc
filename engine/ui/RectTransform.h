#pragma once
// RectTransform: where a widget sits on its canvas. Every widget object (Text, Image, Button)
// carries one; its parent rectangle is that of the nearest ancestor object with a RectTransform,
// or the canvas itself for a top-level widget (the search stops at the first Canvas).
//
// Layout, in reference pixels of the canvas (see Canvas.h):
//   AnchorMin, AnchorMax  corners of the anchor box, as fractions (0 to 1) of the parent rectangle
//                         from its bottom left. Equal anchors pin the widget to a point; apart,
//                         the widget stretches with the parent.
//   SizeDelta             the widget's size minus the anchor box's size (with equal anchors: the
//                         size itself).
//   Pivot                 the widget's own reference point, as a fraction of its size.
//   AnchoredPosition      where the pivot sits, from the pivot's point in the anchor box.
//   Scale                 a uniform scale about the pivot; it scales the children too (the widget
//                         animator's pulse works through it).
// So: size = (AnchorMax - AnchorMin) * parentSize + SizeDelta, pivot point = parentMin +
// lerp(AnchorMin, AnchorMax, Pivot) * parentSize + AnchoredPosition, and the rectangle is placed
// so that its pivot lies there. A child's SizeDelta and AnchoredPosition are scaled by the scales
// of its ancestors.
//
// ScreenRect() is the result in screen pixels (origin bottom left, y up). It is computed on every
// call from the current screen, so it is always up to date and the same for the same inputs.
// Without a Canvas above it a widget is laid out on the bare screen at scale 1.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class Canvas;

class RectTransform final : public Component {
public:
    glm::vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 anchor) { _anchorMin = anchor; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 anchor) { _anchorMax = anchor; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 pivot) { _pivot = pivot; }
    glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(glm::vec2 position) { _anchoredPosition = position; }
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 size) { _sizeDelta = size; }
    float Scale() const { return _scale; }
    void SetScale(float scale) { _scale = scale; }

    // The canvas this widget is laid out on, or nullptr.
    Canvas* GetCanvas() const;
    // The rectangle in canvas reference pixels.
    UiRect ReferenceRect() const;
    // The rectangle in screen pixels.
    UiRect ScreenRect() const;
    // Screen pixels per reference pixel of this widget's content: the canvas scale times the
    // scales of this widget and its ancestors (text sizes and outline widths use it).
    float ScreenScale() const;

private:
    struct Placed {
        UiRect rect;         // reference pixels
        float scale = 1.0f;  // accumulated widget scales
        Canvas* canvas = nullptr;
    };
    Placed Place() const;

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f};
    float _scale = 1.0f;
};

}  // namespace Engine
