/*
 * Floats a line of text up from a screen point and fades it out. Show stores the start point, the
 * colours and the full time left; Update counts that time down, and Apply works out position,
 * scale and alpha from it alone. When the time runs out the text is emptied once and Update does
 * nothing until the next Show.
 */
#include "engine/ui/FloatingText.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

// Checks for both components, which is why Show can dereference its Text without a test of its
// own.
RectTransform& RectOf(const Component& component) {
    auto* rect = component.GetComponent<RectTransform>();
    auto* text = component.GetComponent<Text>();
    if (rect == nullptr || text == nullptr)
        throw InvalidOperationError(fmt::format(
            "FloatingText on '{}' needs a RectTransform and a Text on its object: add them first",
            component.GetGameObject().Name()));
    return *rect;
}

}  // namespace

void FloatingText::SetDuration(float seconds) {
    if (!(seconds > 0.0f))
        throw InvalidOperationError("FloatingText::SetDuration: give a duration above 0 s");
    _duration = seconds;
}

void FloatingText::Show(std::string text, glm::vec2 screenPoint, const glm::vec4& color) {
    RectTransform& rect = RectOf(*this);
    Text& label = *GetComponent<Text>();
    // Set before PreferredSize is asked below, so the measure is that of the new line.
    label.SetText(std::move(text));
    // A point of the canvas's own reference pixels, from its bottom left, moved in so that the
    // whole line stays on the canvas (when there is a font to measure it with).
    glm::vec2 point = screenPoint;
    if (const Canvas* canvas = rect.GetCanvas()) {
        // At scale 1.5 with the safe area's corner at (0, 60), the screen point (540, 960) becomes
        // (360, 600).
        point = (screenPoint - canvas->SafeRect().min) / canvas->ScaleFactor();
        if (GetEngine().GetModule<UiSystem>() != nullptr) {
            const glm::vec2 half = 0.5f * label.PreferredSize() + glm::vec2(8.0f);
            const glm::vec2 size = canvas->Size();
            // The upper limit leaves room for the rise, so the line is still on the canvas at its
            // highest. The max keeps the limits in order when the text is too wide: half 400 on a
            // canvas 720 wide would give an upper limit of 320, below the lower one.
            point = glm::clamp(point, half, glm::max(half, size - half - glm::vec2(0, _rise)));
        }
    }
    rect.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rect.SetPivot(glm::vec2(0.5f));
    _start = point;
    _color = color;
    _effectColor = label.EffectColor();
    _left = _duration;
    Apply();
}

const std::string& FloatingText::ShownText() const {
    static const std::string none;
    const Text* label = GetComponent<Text>();
    return IsShowing() && label != nullptr ? label->GetText() : none;
}

void FloatingText::Update() {
    if (_left <= 0.0f)
        return;
    _left -= GetEngine().GetTime().UnscaledDeltaTime();
    if (_left > 0.0f) {
        Apply();
        return;
    }
    _left = 0.0f;
    if (Text* label = GetComponent<Text>())
        label->SetText("");
}

void FloatingText::Apply() {
    auto* rect = GetComponent<RectTransform>();
    auto* label = GetComponent<Text>();
    if (rect == nullptr || label == nullptr)
        return;
    // Halfway through, t is 0.5 and the label has already made 0.75 of its rise, 67.5 of 90
    // pixels.
    const float t = 1.0f - _left / _duration;  // 0 .. 1
    // Out of the point fast, then drifting: a quadratic ease out.
    const float risen = _rise * (1.0f - (1.0f - t) * (1.0f - t));
    rect->SetAnchoredPosition(_start + glm::vec2(0.0f, risen));
    // Pops in a quarter larger and settles within the first tenth.
    rect->SetScale(1.0f + 0.25f * std::max(0.0f, 1.0f - t / 0.1f));
    // Full until t reaches 0.5, then linear: at 0.75 the alpha is half.
    const float alpha = t < 0.5f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.5f) / 0.5f);
    label->SetColor({_color.r, _color.g, _color.b, _color.a * alpha});
    label->SetEffectColor({_effectColor.r, _effectColor.g, _effectColor.b, _effectColor.a * alpha});
}

}  // namespace Engine
