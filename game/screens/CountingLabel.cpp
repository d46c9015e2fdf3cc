/*
 * A single clock, _time, runs a whole count: CountTo sets it to zero, Update carries it through
 * the delay, the run and the pop, and a negative value means idle. Numbers reach the Text through
 * Write, which also keeps _value in step with the label.
 */
#include "game/screens/CountingLabel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameEngine.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"

namespace Game {

void CountingLabel::Show(int value) {
    _time = -1.0f;
    SetScale(1.0f);
    Write(value);
}

void CountingLabel::CountTo(int from, int to, float delay, float duration) {
    _from = from;
    _to = to;
    _delay = std::max(delay, 0.0f);
    _duration = std::max(duration, 0.0f);
    _time = 0.0f;
    SetScale(1.0f);
    Write(from);
}

void CountingLabel::Write(int value) {
    _value = value;
    if (auto* text = GetComponent<Engine::Text>())
        text->SetText(std::to_string(value));
}

void CountingLabel::SetScale(float scale) {
    if (auto* rect = GetComponent<Engine::RectTransform>())
        rect->SetScale(scale);
}

void CountingLabel::OnDisable() {
    SetScale(1.0f);
}

void CountingLabel::Update() {
    if (_time < 0.0f)
        return;
    _time += GetEngine().GetTime().DeltaTime();
    const float counted = _time - _delay;
    if (counted < 0.0f)
        return;
    // A zero duration never reaches the division, because counted is already at least 0 here.
    if (counted < _duration) {
        const float t = Engine::Evaluate(Engine::Ease::OutQuad, counted / _duration);
        // From 100 to 150, halfway through, OutQuad gives 0.75, so 37.5 rounds to 38 and the label
        // reads 138.
        Write(_from + static_cast<int>(std::lround(static_cast<double>(_to - _from) * t)));
        return;
    }
    // The run's last frame rarely lands exactly on the end, so the target is written here.
    if (_value != _to)
        Write(_to);
    const float popped = counted - _duration;
    if (popped >= PopDuration) {
        SetScale(1.0f);
        _time = -1.0f;
        return;
    }
    SetScale(1.0f + PopScale * std::sin(popped / PopDuration * 3.14159265f));
}

}  // namespace Game
