#pragma once
// Button: a rectangle that turns a tap into a click. The UI module (UiSystem) hit-tests every
// press; a press that lands on this button while it is interactable starts a click, the button
// looks pressed while the pointer is held on it, and the release fires OnClick() when it happens
// on the same button, still interactable. A release elsewhere cancels the click.
//
// A button that is not interactable (or disabled, or on an inactive object) is not hit at all:
// the press goes through to whatever lies under it, or on to the game's pointer handling.
//
// For the renderer: multiply the colours of the button's Image (and Gradient) by Tint(), which is
// NormalTint, PressedTint while pressed, or DisabledTint while not interactable.
//
// OnClick handlers are called from the UI module's input poll, at the start of the frame; one that
// throws is logged with the button's name, and the handlers after it miss that click. Needs a
// RectTransform on its object.

#include <glm/glm.hpp>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class RectTransform;
class UiSystem;

class Button final : public Component {
public:
    CallbackList<>& OnClick() { return _onClick; }

    bool Interactable() const { return _interactable; }
    // Switching off mid-press drops the pressed look; a release while it is off does not click.
    void SetInteractable(bool interactable);
    bool IsPressed() const { return _pressed; }

    const glm::vec4& NormalTint() const { return _normalTint; }
    void SetNormalTint(const glm::vec4& tint) { _normalTint = tint; }
    const glm::vec4& PressedTint() const { return _pressedTint; }
    void SetPressedTint(const glm::vec4& tint) { _pressedTint = tint; }
    const glm::vec4& DisabledTint() const { return _disabledTint; }
    void SetDisabledTint(const glm::vec4& tint) { _disabledTint = tint; }
    glm::vec4 Tint() const;

    // Can a press land on it now: enabled, on an active object, interactable.
    bool IsHitTarget() const { return IsActiveAndEnabled() && _interactable; }
    UiRect ScreenRect() const;
    bool Contains(glm::vec2 screenPoint) const { return ScreenRect().Contains(screenPoint); }

    void OnDisable() override { _pressed = false; }

private:
    friend class UiSystem;
    RectTransform& Rect() const;
    void Click();

    CallbackList<> _onClick;
    bool _interactable = true;
    bool _pressed = false;
    glm::vec4 _normalTint{1.0f};
    glm::vec4 _pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 _disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
};

}  // namespace Engine
