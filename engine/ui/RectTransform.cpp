/*
 * Finds a widget's rectangle by recursing up through its ancestors to a Canvas or the bare screen,
 * then applying anchors, size and scale on the way back down. Each public query repeats that walk
 * and caches nothing, so a change to an ancestor shows in the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameEngine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace Engine {

RectTransform::Placed RectTransform::Place() const {
    Placed parent;
    bool found = false;
    for (Transform* up = GetTransform().Parent(); up != nullptr && !found; up = up->Parent()) {
        GameObject& object = up->GetGameObject();
        // Canvas is tested first, so an object carrying both components acts as the root and its
        // own RectTransform is ignored.
        if (Canvas* canvas = object.GetComponent<Canvas>()) {
            parent.canvas = canvas;
            parent.rect = {glm::vec2(0.0f), canvas->Size()};
            found = true;
        } else if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
            parent = rect->Place();
            found = true;
        }
    }
    if (!found) {
        parent.rect = {glm::vec2(0.0f), glm::vec2(GetEngine().ScreenSize())};
    }

    // With a parent 200 wide at 0, anchors 0 and 1, pivot 0.5, SizeDelta -20 and scale 0.5, the
    // size is (200 - 20) * 0.5 = 90, the pivot lands at 100 and min is 55.
    const glm::vec2 anchorSize = (_anchorMax - _anchorMin) * parent.rect.size;
    const glm::vec2 size = (anchorSize + _sizeDelta * parent.scale) * _scale;
    const glm::vec2 pivotPoint = parent.rect.min +
                                 glm::mix(_anchorMin, _anchorMax, _pivot) * parent.rect.size +
                                 _anchoredPosition * parent.scale;
    Placed placed;
    placed.canvas = parent.canvas;
    placed.scale = parent.scale * _scale;
    placed.rect = {pivotPoint - _pivot * size, size};
    return placed;
}

Canvas* RectTransform::GetCanvas() const {
    return Place().canvas;
}

UiRect RectTransform::ReferenceRect() const {
    return Place().rect;
}

UiRect RectTransform::ScreenRect() const {
    const Placed placed = Place();
    return placed.canvas != nullptr ? placed.canvas->ToScreen(placed.rect) : placed.rect;
}

float RectTransform::ScreenScale() const {
    const Placed placed = Place();
    return placed.scale * (placed.canvas != nullptr ? placed.canvas->ScaleFactor() : 1.0f);
}

}  // namespace Engine
