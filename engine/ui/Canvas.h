#pragma once
// Canvas: the root of a screen of widgets. Widgets below it (objects with a RectTransform, see
// RectTransform.h) are laid out in reference pixels of a portrait design size and scaled to the
// actual screen, so a screen authored once for 720x1280 looks the same on any phone.
//
// Scaling. The safe area is the screen less the safe margins (screen pixels: notches, rounded
// corners, system bars). The scale factor turns reference pixels into screen pixels:
//   Fit (the default)  min(safe width / reference width, safe height / reference height): the
//                      whole reference rectangle is always visible; on a screen of another shape
//                      the canvas grows along the longer side (a landscape window gets a wide
//                      canvas 1280 reference pixels high), so edge-anchored widgets stay at the
//                      edges and nothing is cut off.
//   MatchWidth         safe width / reference width (the height follows the screen's shape).
//   MatchHeight        safe height / reference height.
// Size() is the canvas in reference pixels (safe size / scale); it is the parent rectangle of the
// top-level widgets. The screen size comes from the engine (what its input read) each time it is
// asked (720x1280 without one), so a window resize lays everything out again on the next read.
//
// Draw and hit order. Canvases draw by SortOrder, lowest first (equal orders: in the order the
// engine finds them, scene by scene, depth first); within a canvas widgets draw depth first,
// parent before child, siblings in order. Later is on top, and pointer hit tests (UiSystem) walk
// the same order backwards.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace Engine {

enum class CanvasScaleMode { Fit, MatchWidth, MatchHeight };

// Screen pixels kept clear at each edge.
struct SafeMargins {
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
};

class Canvas final : public Component {
public:
    static constexpr glm::vec2 DefaultReferenceSize{720.0f, 1280.0f};

    glm::vec2 ReferenceSize() const { return _referenceSize; }
    // Both sides must be above 0 (InvalidOperationError otherwise).
    void SetReferenceSize(glm::vec2 size);
    CanvasScaleMode ScaleMode() const { return _scaleMode; }
    void SetScaleMode(CanvasScaleMode mode) { _scaleMode = mode; }
    const SafeMargins& Margins() const { return _margins; }
    void SetMargins(const SafeMargins& margins) { _margins = margins; }
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }

    // The screen in pixels, as the engine reports it.
    glm::ivec2 ScreenSize() const;
    // The screen less the safe margins, in screen pixels (never negative in size).
    UiRect SafeRect() const;
    // Screen pixels per reference pixel; above 0.
    float ScaleFactor() const;
    // The canvas in reference pixels.
    glm::vec2 Size() const;
    // A rectangle in canvas reference pixels to screen pixels.
    UiRect ToScreen(const UiRect& reference) const;

private:
    glm::vec2 _referenceSize = DefaultReferenceSize;
    CanvasScaleMode _scaleMode = CanvasScaleMode::Fit;
    SafeMargins _margins;
    int _sortOrder = 0;
};

}  // namespace Engine
