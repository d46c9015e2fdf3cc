/*
 * Swaps the plate's shared material when the model raises OnHighlight, and swaps it back on
 * release or when the view is disabled.
 */
#include "game/merge/board/HighlightPlateView.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"

namespace Game {

void HighlightPlateView::SetLook(Engine::MeshRenderer& look,
                                 Engine::Ref<Engine::Material> highlight) {
    _look = look;
    // Whatever the look carries now is what an unlit plate returns to, so call this while the
    // plate is unlit.
    _normal = look.SharedMaterial();
    _highlight = std::move(highlight);
}

void HighlightPlateView::OnInitedEnable() {
    if (!_look || !_highlight) {
        SetEnabled(false);
        throw Engine::InvalidOperationError(fmt::format(
            "HighlightPlateView on '{}': {} is missing: set the plate's look and its highlight "
            "material in the scene",
            GetGameObject().Name(), !_look ? "_look" : "_highlight"));
    }
    subscriptions += Model()->OnHighlight.Add({this, &HighlightPlateView::OnHighlight});
}

void HighlightPlateView::OnInitedDisable() {
    // Restores the plate's own material even if a stickman is still over it.
    OnHighlight(false);
}

void HighlightPlateView::OnHighlight(bool on) {
    _isLit = on;
    if (_look)
        _look->SetSharedMaterial(on ? _highlight : _normal);
}

}  // namespace Game
