// Text, Image, Button and Gradient: the widgets that only describe what to draw.

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/TypeId.h"
#include "engine/ui/Button.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

// The lookup runs on each call and caches nothing, so a widget without a RectTransform throws only
// once its rectangle is needed. `kind` serves only the error text.
RectTransform& RequireRect(const Component& widget, const char* kind) {
    RectTransform* rect = widget.GetComponent<RectTransform>();
    if (rect == nullptr)
        throw InvalidOperationError(fmt::format(
            "{} on '{}' has no RectTransform: add one to the object to place the widget", kind,
            widget.GetGameObject().Name()));
    return *rect;
}

}  // namespace

// ---- Text ----------------------------------------------------------------------------------

RectTransform& Text::Rect() const {
    return RequireRect(*this, "Text");
}

// The current UiSystem is asked on each call, so a change of _bold counts from the next measure or
// layout. With no current UiSystem this throws, and PreferredSize and Glyphs throw with it.
FontAtlas& Text::Atlas() const {
    UiSystem* ui = UiSystem::TryCurrent();
    if (ui == nullptr)
        throw InvalidOperationError(fmt::format(
            "Text on '{}' needs fonts: add engine.AddModule<Engine::UiSystem>(input) to the engine",
            GetGameObject().Name()));
    return ui->Font(_bold);
}

// Measures at the plain _fontSize, while Glyphs multiplies by the screen scale: size 20 at scale
// 1.5 is measured at 20 but laid out at 30.
glm::vec2 Text::PreferredSize() const {
    return Atlas().Measure(_text, _fontSize);
}

std::vector<GlyphQuad> Text::Glyphs() const {
    const RectTransform& rect = Rect();
    return Atlas().Layout(_text, _fontSize * rect.ScreenScale(), rect.ScreenRect(), _alignment);
}

// The distance scales as the glyphs do: 2 at scale 1.5 makes d = 3, so the shadow copy sits at (3,
// -3). The outline takes eight copies around the text, the diagonal ones about 1.41 d away.
std::vector<glm::vec2> Text::EffectOffsets() const {
    const float d = _effectDistance * Rect().ScreenScale();
    switch (_effect) {
        case TextEffect::None:
            return {};
        case TextEffect::Shadow:
            return {{d, -d}};
        case TextEffect::Outline:
            return {{-d, -d}, {0, -d}, {d, -d}, {-d, 0}, {d, 0}, {-d, d}, {0, d}, {d, d}};
    }
    return {};
}

// ---- Image ---------------------------------------------------------------------------------

RectTransform& Image::Rect() const {
    return RequireRect(*this, "Image");
}

// NaN is tested first because std::clamp would pass it through, and it would then spoil the width
// in FilledRect.
void Image::SetFillAmount(float amount) {
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

UiRect Image::ScreenRect() const {
    return Rect().ScreenRect();
}

UiRect Image::FilledRect() const {
    UiRect rect = ScreenRect();
    // Only the width shrinks: 200 wide at a fill of 0.25 gives 50, with the rectangle's position
    // unchanged.
    rect.size.x *= _fillAmount;
    return rect;
}

// ---- Button --------------------------------------------------------------------------------

RectTransform& Button::Rect() const {
    return RequireRect(*this, "Button");
}

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    // A button disabled while pressed forgets the press, so enabling it again does not bring back
    // the pressed tint.
    if (!interactable)
        _pressed = false;
}

glm::vec4 Button::Tint() const {
    if (!_interactable)
        return _disabledTint;
    return _pressed ? _pressedTint : _normalTint;
}

UiRect Button::ScreenRect() const {
    return Rect().ScreenRect();
}

void Button::Click() {
    // A throwing handler must not end the frame's input poll (nor skip the other modules).
    try {
        _onClick.Invoke();
    } catch (const std::exception& error) {
        Log::Error("{} ({}): exception in OnClick: {}", GetGameObject().Name(),
                   TypeId::OfObject(*this).FullName(), error.what());
    }
}

// ---- Gradient ------------------------------------------------------------------------------

glm::vec4 Gradient::ColorAt(float t) const {
    return glm::mix(_firstColor, _secondColor, std::clamp(t, 0.0f, 1.0f));
}

// `base` multiplies channel by channel, so white leaves both colours as they are. Vertical pairs
// corners 0 and 1, the other case 0 and 3; both lists rely on the same corner order.
Gradient::Corners Gradient::CornerColors(const glm::vec4& base) const {
    const glm::vec4 first = _firstColor * base;
    const glm::vec4 second = _secondColor * base;
    if (_direction == GradientDirection::Vertical)
        return {second, second, first, first};
    return {first, second, second, first};
}

}  // namespace Engine
