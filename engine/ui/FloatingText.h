#pragma once
// FloatingText: a label that pops up at a point of the screen, rises and fades away: a merge's
// new kind over the board, a hint beside the finger.
//
// Put it on a top-level widget of a Canvas (an object with a RectTransform and a Text, directly
// under the canvas's object). Show() puts the text's centre at a screen point (pixels, origin at
// the bottom left), moved in as far as it takes for the whole line to stay on the screen, in a
// colour; over Duration() seconds of unscaled time (it floats on through a
// pause or a hit-stop) it pops in (a touch larger at first), rises Rise() reference pixels, keeps
// its colour for the first half and fades out over the second. Then its text is emptied, so
// nothing is drawn until the next Show. A Show while one is floating starts over.
//
//     auto& label = canvasChild.AddComponent<Engine::FloatingText>();
//     label.Show("Muscular", screenPoint, {1.0f, 0.3f, 0.3f, 1.0f});

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

class FloatingText final : public Component {
public:
    // Seconds, above 0.
    float Duration() const { return _duration; }
    void SetDuration(float seconds);
    // Reference pixels risen over the duration.
    float Rise() const { return _rise; }
    void SetRise(float referencePixels) { _rise = referencePixels; }

    void Show(std::string text, glm::vec2 screenPoint, const glm::vec4& color);
    bool IsShowing() const { return _left > 0.0f; }
    // The text shown, or empty.
    const std::string& ShownText() const;

    void Update() override;

private:
    // Places, scales and colours the label for the time it has floated.
    void Apply();

    float _duration = 1.2f;
    float _rise = 90.0f;
    float _left = 0.0f;
    glm::vec2 _start{0.0f};  // reference pixels
    glm::vec4 _color{1.0f};
    glm::vec4 _effectColor{0.0f, 0.0f, 0.0f, 0.75f};
};

}  // namespace Engine
