/*
 * Values reach the fill and the text through Show, which also compares them with the goal, picks
 * the colour and starts or cancels the pop. SetValue and FillTo choose what Show receives; Update
 * advances a fill first and the pop second, so a pop begun by the fill moves in the same frame.
 */
#include "game/screens/GoalBar.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameEngine.h"
#include "engine/tween/Ease.h"

namespace Game {

namespace {

// Whole percents, as the level flow counts them: 79.9 is not yet 80.
std::string Percent(float value) {
    return fmt::format("{}%", static_cast<int>(std::floor(std::max(value, 0.0f))));
}

}  // namespace

void GoalBar::SetWidgets(const Widgets& widgets) {
    _fill = widgets.fill;
    _marker = widgets.marker;
    _goalCaption = widgets.goalCaption;
    _valueText = widgets.value;
}

void GoalBar::SetGoal(float goal) {
    _goal = std::clamp(goal, 0.0f, 100.0f);
    if (_marker) {
        const glm::vec2 min = _marker->AnchorMin();
        const glm::vec2 max = _marker->AnchorMax();
        _marker->SetAnchors({_goal / 100.0f, min.y}, {_goal / 100.0f, max.y});
    }
    if (_goalCaption)
        _goalCaption->SetText(Percent(_goal));
    // Show sees the new goal both before and after, so this recolours the bar without a pop: at
    // value 50, lowering the goal from 80 to 40 only changes the colour.
    Show(_value);
}

void GoalBar::SetValue(float percent) {
    // Ends a running fill, or the next Update would overwrite this value.
    _fillTime = -1.0f;
    Show(percent);
}

void GoalBar::FillTo(float percent, float seconds) {
    Show(0.0f);
    _fillTarget = percent;
    _fillDuration = seconds;
    _fillTime = 0.0f;
    // Finishes at once, as Update divides by the duration.
    if (seconds <= 0.0f) {
        _fillTime = -1.0f;
        Show(percent);
    }
}

void GoalBar::Show(float percent) {
    // Must be read before _value changes, or a crossing could not be noticed.
    const bool wasPassed = IsPassed();
    _value = percent;
    if (IsPassed() && !wasPassed)
        _popTime = 0.0f;
    if (!IsPassed()) {
        _popTime = -1.0f;
        SetScale(1.0f);
    }
    if (_fill) {
        _fill->SetFillAmount(percent / 100.0f);
        _fill->SetColor(IsPassed() ? _passedColor : _fillColor);
    }
    if (_valueText)
        _valueText->SetText(Percent(percent));
}

void GoalBar::SetScale(float scale) {
    if (auto* rect = GetComponent<Engine::RectTransform>())
        rect->SetScale(scale);
}

void GoalBar::OnDisable() {
    // Only the pop is dropped; a fill under way keeps its time and continues once updates resume.
    _popTime = -1.0f;
    SetScale(1.0f);
}

void GoalBar::Update() {
    const float dt = GetEngine().GetTime().DeltaTime();
    if (_fillTime >= 0.0f) {
        _fillTime += dt;
        const float t = std::min(_fillTime / _fillDuration, 1.0f);
        if (t >= 1.0f)
            _fillTime = -1.0f;
        // With a target of 90, a goal of 80 and 0.9 seconds, the line is crossed after about 0.47
        // seconds, as OutCubic runs fast at first.
        Show(_fillTarget * Engine::Evaluate(Engine::Ease::OutCubic, t));
    }
    if (_popTime >= 0.0f) {
        _popTime += dt;
        const float t = std::min(_popTime / PopDuration, 1.0f);
        // Up fast, back with a little give: a bump that ends where it began.
        const float swell = std::sin(t * 3.14159265f) * (1.0f - 0.35f * t);
        // Halfway through, swell is 0.825 and the scale about 1.13.
        SetScale(1.0f + PopScale * swell);
        if (t >= 1.0f) {
            _popTime = -1.0f;
            SetScale(1.0f);
        }
    }
}

}  // namespace Game
