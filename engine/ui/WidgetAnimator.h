#pragma once
// WidgetAnimator: the small looping pulse of a widget (the buy and play buttons breathe to invite
// a tap). It drives the Scale of the RectTransform on its object, so the widget and its children
// grow and shrink about the pivot:
//     scale(t) = 1 + Amplitude * (1 - cos(2 pi t / Period)) / 2
// which rests at 1 at t = 0 and peaks at 1 + Amplitude half a period in.
//
// Time runs in Update with the unscaled frame time (a paused game still pulses its buttons), only
// while the component is enabled and playing. As with the figure Animator: disabling the component
// freezes the pose where it is; Rebind() goes back to the default pose (scale 1, t = 0) and, if
// playing, the pulse starts again from there. Play() and Stop() start from, and return to, the
// default pose. A new animator plays.
//
// Needs a RectTransform on its object: without one it disables itself at Awake and throws
// InvalidOperationError.

#include "engine/core/Component.h"

namespace Engine {

class RectTransform;

class WidgetAnimator final : public Component {
public:
    float Amplitude() const { return _amplitude; }
    void SetAmplitude(float amplitude) { _amplitude = amplitude; }
    float Period() const { return _period; }
    // Seconds, above 0 (InvalidOperationError otherwise).
    void SetPeriod(float seconds);

    void Play();
    void Stop();
    void Rebind();
    bool IsPlaying() const { return _playing; }
    // Seconds into the current cycle.
    float ClipTime() const { return _time; }
    // The scale of the pulse at ClipTime().
    float CurrentScale() const;

    void Awake() override;
    void Update() override;

private:
    void Apply();

    float _amplitude = 0.08f;
    float _period = 1.0f;
    float _time = 0.0f;
    bool _playing = true;
};

}  // namespace Engine
