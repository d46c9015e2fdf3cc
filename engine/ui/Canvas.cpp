/*
 * Converts between a canvas's reference pixels and screen pixels. SafeRect trims the screen by the
 * margins, ScaleFactor compares the result with the reference size, and Size and ToScreen build on
 * both. Nothing is cached, so each call follows the current screen, margins and mode.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"

namespace Engine {

void Canvas::SetReferenceSize(glm::vec2 size) {
    // The negated form also refuses NaN, for which every comparison is false.
    if (!(size.x > 0.0f && size.y > 0.0f))
        throw InvalidOperationError(
            "Canvas::SetReferenceSize: both sides must be above 0 (720x1280 is the portrait "
            "design size)");
    _referenceSize = size;
}

glm::ivec2 Canvas::ScreenSize() const {
    return GetEngine().ScreenSize();
}

UiRect Canvas::SafeRect() const {
    const glm::vec2 screen(ScreenSize());
    UiRect rect;
    rect.min = {_margins.left, _margins.bottom};
    rect.size =
        glm::max(screen - glm::vec2(_margins.left + _margins.right, _margins.bottom + _margins.top),
                 glm::vec2(0.0f));
    return rect;
}

float Canvas::ScaleFactor() const {
    // A safe area of 1440x1280 over 720x1280 gives ratios 2 and 1; Fit takes 1, making the canvas
    // 1440 wide.
    const glm::vec2 ratio = SafeRect().size / _referenceSize;
    float scale = 1.0f;
    switch (_scaleMode) {
        case CanvasScaleMode::Fit:
            scale = std::min(ratio.x, ratio.y);
            break;
        case CanvasScaleMode::MatchWidth:
            scale = ratio.x;
            break;
        case CanvasScaleMode::MatchHeight:
            scale = ratio.y;
            break;
    }
    // Margins that swallow the whole screen would give 0 and divide by it in Size().
    return scale > 0.0f ? scale : 1e-6f;
}

glm::vec2 Canvas::Size() const {
    return SafeRect().size / ScaleFactor();
}

UiRect Canvas::ToScreen(const UiRect& reference) const {
    const float scale = ScaleFactor();
    return {SafeRect().min + reference.min * scale, reference.size * scale};
}

}  // namespace Engine
