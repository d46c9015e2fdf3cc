#pragma once
// CountingLabel: a number label that can count from one value to another, as the end screens
// pay their reward into the balance: the label holds the first value for a beat, runs up to the
// second (fast at first, easing in), then pops once as the last coin lands.
//
// It sits on the label's object, next to its Text. Time is scaled game time and runs only while
// the component is live: hiding the screen mid-count leaves the label where it got to, and
// CountTo or Show starts over. Numbers are plain decimal integers.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Game {

class CountingLabel final : public Engine::Component {
public:
    static constexpr float PopDuration = 0.3f;
    static constexpr float PopScale = 0.22f;

    // Shows `value` at once and stops any count.
    void Show(int value);
    // Shows `from`, then after `delay` seconds counts to `to` over `duration` seconds.
    void CountTo(int from, int to, float delay, float duration);

    int Value() const { return _value; }
    bool IsCounting() const { return _time >= 0.0f; }

    void OnDisable() override;
    void Update() override;

private:
    void Write(int value);
    void SetScale(float scale);

    int _value = 0;
    int _from = 0;
    int _to = 0;
    float _delay = 0.0f;
    float _duration = 0.0f;
    // Seconds since CountTo, < 0 when not counting; the pop runs after the count.
    float _time = -1.0f;
};

}  // namespace Game
