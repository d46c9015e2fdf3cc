#pragma once
// GoalBar: the destruction bar with its win line: the fill, a marker at the percent that wins
// the level, that percent written under the marker, and the percent destroyed written on the
// bar. When the fill reaches the line the bar pops (its scale swells and settles back) and the
// fill takes the "passed" colour, so the moment the level is won reads at a glance.
//
// It sits on the bar's own object (a RectTransform); the screens' templates build it and hand it
// its widgets, and views drive it. Values are percents, 0 to 100 (more fills the bar).
//
//   SetGoal(goal)            moves the marker and its caption; the bar looks unreached again
//   SetValue(percent)        shows a value at once (the in-game bar, fed by each report)
//   FillTo(percent, seconds) fills from empty up to a value over that many seconds of scaled
//                            game time (the end screens' look back at the level)
//
// Passing the line while the bar is shown pops it once; going below it again (a new stay) makes
// the next pass pop again. Time runs only while the component is live, so a hidden bar waits.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game {

class GoalBar final : public Engine::Component {
public:
    struct Widgets {
        Engine::Image* fill = nullptr;
        // The line; its anchors are moved along the bar.
        Engine::RectTransform* marker = nullptr;
        // Optional: "80%" under the line, and the value on the bar.
        Engine::Text* goalCaption = nullptr;
        Engine::Text* value = nullptr;
    };
    // Seconds of the pop, and how much larger the bar is at its peak.
    static constexpr float PopDuration = 0.45f;
    static constexpr float PopScale = 0.16f;

    void SetWidgets(const Widgets& widgets);
    void SetColors(const glm::vec4& fill, const glm::vec4& passed) {
        _fillColor = fill;
        _passedColor = passed;
    }

    void SetGoal(float goal);
    void SetValue(float percent);
    void FillTo(float percent, float seconds);

    float Goal() const { return _goal; }
    // The value the bar shows now (mid-fill: how far it has got).
    float Value() const { return _value; }
    bool IsPassed() const { return _value >= _goal; }
    // True from a pass until its pop has settled.
    bool IsPopping() const { return _popTime >= 0.0f; }

    void OnDisable() override;
    void Update() override;

private:
    void Show(float percent);
    // The bar's own widget scale (the pop), when it has a RectTransform.
    void SetScale(float scale);

    Engine::Ref<Engine::Image> _fill;
    Engine::Ref<Engine::RectTransform> _marker;
    Engine::Ref<Engine::Text> _goalCaption;
    Engine::Ref<Engine::Text> _valueText;
    glm::vec4 _fillColor{1.0f};
    glm::vec4 _passedColor{1.0f};
    float _goal = 100.0f;
    float _value = 0.0f;
    // A fill under way: from 0 to _fillTarget over _fillDuration; _fillTime < 0 when none.
    float _fillTarget = 0.0f;
    float _fillDuration = 0.0f;
    float _fillTime = -1.0f;
    // Seconds into the pop; < 0 when none.
    float _popTime = -1.0f;
};

}  // namespace Game
