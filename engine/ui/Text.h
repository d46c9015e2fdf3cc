#pragma once
// Text: a label. Its string is UTF-8; it is drawn in DejaVu Sans (regular or bold) from the UI
// module's font atlases (UiSystem), laid out in its object's RectTransform: lines aligned left,
// centred or right, the block centred vertically.
//
// For the renderer: Glyphs() are the quads in screen pixels on Atlas(); draw them in Color(). With
// an effect, first draw the same quads in EffectColor() shifted by each of EffectOffsets()
// (screen pixels): eight around for an outline, one down-right for a shadow. Both keep a label
// readable over the 3D scene.
//
// FontSize is the em height in reference pixels of the canvas, so a label scales with the screen
// and with its widget's scale (the button pulse).
//
// Needs a RectTransform on its object and a UiSystem module in the engine; without either, layout
// calls throw InvalidOperationError saying which is missing.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/FontAtlas.h"

namespace Engine {

class RectTransform;

enum class TextEffect { None, Outline, Shadow };

class Text final : public Component {
public:
    // Named GetText / SetText: a member cannot share its class's name.
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }
    TextEffect Effect() const { return _effect; }
    void SetEffect(TextEffect effect) { _effect = effect; }
    const glm::vec4& EffectColor() const { return _effectColor; }
    void SetEffectColor(const glm::vec4& color) { _effectColor = color; }
    // Outline width or shadow offset, reference pixels.
    float EffectDistance() const { return _effectDistance; }
    void SetEffectDistance(float distance) { _effectDistance = distance; }

    FontAtlas& Atlas() const;
    // The text's width (widest line) and height (all lines) in reference pixels, unscaled by the
    // widget's scale: what a layout sizes a box by.
    glm::vec2 PreferredSize() const;
    std::vector<GlyphQuad> Glyphs() const;
    std::vector<glm::vec2> EffectOffsets() const;

private:
    RectTransform& Rect() const;

    std::string _text;
    float _fontSize = 36.0f;
    glm::vec4 _color{1.0f};
    TextAlignment _alignment = TextAlignment::Center;
    bool _bold = false;
    TextEffect _effect = TextEffect::None;
    glm::vec4 _effectColor{0.0f, 0.0f, 0.0f, 0.75f};
    float _effectDistance = 2.0f;
};

}  // namespace Engine
