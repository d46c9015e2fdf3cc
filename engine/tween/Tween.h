#pragma once
// Tweens: values that move from where they are to an end value over a duration, along an ease
// curve; and sequences that run tweens one after another or together.
//
// This is the front page of engine/tween; including it gives the whole library.
//
// Set-up. Add the module once, at start-up:
//     engine.AddModule<Engine::Tweens>();
//
// Making a tween. Each factory starts the tween at once and returns a handle:
//     Tween t = DOLocalMove(rubberPoint, tensionPos, 0.3f).SetEase(Ease::OutBack)
//                   .OnComplete([this] { _model->SetAsReadyToShoot(); });
//     DOMove(transform, end, seconds); DOLocalMove(...); DOScale(transform, end, seconds);
//     Tweens::To(getter, setter, end, seconds)              a float or a 3D vector
//     Tweens::ToInPhysicsStep(getter, setter, end, seconds) advanced in the physics step
// The start value is read when the tween begins (after its delay), so a tween made now of a
// value that something else changes first starts from the changed value. The shortcuts are
// bound to their transform; Tweens::To tweens are bound to nothing until SetTarget.
//
// Time. Durations and delays are seconds of scaled game time. A frame tween advances once per
// frame by the frame's scaled time, after the waiting routines; a physics-step tween advances
// once per physics step by the fixed step, before the simulation (so a rigid-body move set
// there is what the step simulates). A tween made before an update is advanced by it; one made
// by a callback during an update first advances in the next. A duration of 0 completes on the
// first update.
//
// What a tween does each update: nothing during its delay; then sets the value and calls
// OnUpdate; in the update where its last loop ends it sets the end value exactly, calls
// OnUpdate and then OnComplete once, and is over. The default ease is Ease::OutQuad.
//
// Stopping. Kill() stops it where it is: no more callbacks, the value stays. Kill(true) jumps
// to the end first (end value, OnUpdate, OnComplete). Tweens::Kill(target) kills every tween
// bound to that object. A tween bound to a target (SetTarget, or the transform of a shortcut)
// dies silently, with no callback, as soon as an update finds the target destroyed.
//
// Handles. A Tween or Sequence handle is a weak reference, cheap to copy and to keep in a
// field. Once the tween is over (completed or killed) the handle reads inactive and every call
// on it does nothing, so `if (_tween.IsPlaying()) _tween.Kill();` is always safe. An empty
// handle (default-constructed) behaves the same way.
//
// Sequences. Tweens::CreateSequence() makes an empty, running sequence; build it before the
// next tween update:
//     Sequence s = Tweens::CreateSequence();
//     s.Append(DOScale(view, peak, 0.2f)).Append(DOScale(view, normal, 0.1f))
//      .AppendInterval(0.5f).AppendCallback([] { ... }).Join(...);
// Append places a tween after everything so far; Join runs it with the item placed last;
// Insert places it at a time; AppendInterval leaves a gap; AppendCallback calls at that point.
// A tween put in a sequence is driven by the sequence only: its delay, ease, loops and
// callbacks hold, its own update mode and pausing do not. A sequence with no target of its own
// takes the target of the first tween put in it that has one, so it dies with that object.
// A sequence has no ease and loops only by restarting.
//
// Callbacks run on the main thread during the tween update. They may start, kill or complete
// any tween, this one included. A callback that throws is logged as an error and kills the
// tween it belongs to. Hazard: a callback that captures an object runs as long as the tween
// does; bind the tween to that object too (SetTarget) or kill it in the object's OnDisable.

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace Engine {

namespace detail {
class TweenCore;
}

enum class UpdateMode { Frame, PhysicsStep };
// Restart jumps back to the start value at each loop; Yoyo runs every other loop backwards.
enum class LoopType { Restart, Yoyo };

class Tween {
public:
    // An empty handle: inactive, every call does nothing.
    Tween() = default;

    // Not yet over: waiting out its delay, running or paused.
    bool IsActive() const;
    // Active and not paused (nor inside a paused sequence).
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }
    // Seconds of one loop, delay excluded; 0 for an empty handle.
    float Duration() const;

    // Settings take effect from the next update; set them right after making the tween.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // `count` loops in all; -1 loops forever (inside a sequence: once). 0 counts as 1.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetUpdateMode(UpdateMode mode);
    // The tween dies silently once `target` is destroyed. Binding again adds a target (a
    // shortcut's transform stays guarded); the last one bound is the one Tweens::Kill matches.
    Tween& SetTarget(const Trackable& target);
    // Called after each update that set the value (so also on the last one).
    Tween& OnUpdate(std::function<void()> callback);
    // Called once, after the last update, unless the tween is killed without completing.
    Tween& OnComplete(std::function<void()> callback);

    void Kill(bool complete = false);
    void Pause();
    void Play();

    // Two handles are equal when they name the same tween.
    bool operator==(const Tween& other) const { return _core == other._core; }

protected:
    friend class Tweens;
    friend class Sequence;
    explicit Tween(detail::TweenCore* core);
    detail::TweenCore* Live() const;

    Ref<detail::TweenCore> _core;
};

class Sequence : public Tween {
public:
    Sequence() = default;

    // Building; each throws InvalidOperationError once the sequence has run, or for a tween that
    // is over, already ran, or is already in a sequence.
    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);

    // The same settings as a tween, returning the sequence for chaining.
    Sequence& SetEase(Ease) = delete;
    Sequence& SetDelay(float seconds);
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart);
    Sequence& SetUpdateMode(UpdateMode mode);
    Sequence& SetTarget(const Trackable& target);
    Sequence& OnUpdate(std::function<void()> callback);
    Sequence& OnComplete(std::function<void()> callback);

private:
    friend class Tweens;
    explicit Sequence(detail::TweenCore* core) : Tween(core) {}
};

}  // namespace Engine

// The module and the factories.
#include "engine/tween/Tweens.h"
