#pragma once
// The running tweens behind the Tween and Sequence handles. Owned by the Tweens module (and, for
// a tween put in a sequence, by that sequence); handles hold only a weak reference.
//
// Time model: a tween is rendered at a local time measured from its own start (delay included).
// A root tween advances its own clock; a sequence renders its items at the sequence's time minus
// the item's start. Rendering only ever moves forward in time.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace Engine {

enum class UpdateMode;
enum class LoopType;

namespace detail {

class TweenCore : public Trackable, public std::enable_shared_from_this<TweenCore> {
public:
    // Times within this much of a boundary count as past it, so that a whole number of fixed
    // frames (1/60 s each, summed in floating point) ends a tween exactly on its last frame.
    static constexpr double Tolerance = 1e-5;

    TweenCore();
    ~TweenCore() override;

    virtual bool IsSequence() const { return false; }
    // The length of one loop in seconds, delay excluded.
    virtual double Duration() const = 0;
    virtual void SetEase(Ease ease) { _ease = ease; }
    virtual void SetLoops(int loops, LoopType type);

    // Delay plus every loop; an endless tween counts one loop (inside a sequence it runs once).
    double Span() const;
    bool IsActive() const { return !_killed && !_completed; }
    bool IsPlaying() const;
    bool HasStarted() const { return _started; }
    // True once any object the tween was bound to has been destroyed.
    bool TargetLost() const;
    void AddTarget(const LifeToken& token, const void* identity);

    // Root tweens: advance the own clock by `dt` seconds and render there.
    void Advance(double dt);
    // Renders the state at `localTime` seconds after this tween's start: nothing during the
    // delay, the start value captured on the first render after it, the end value exactly and
    // then OnComplete once the last loop is over (or at once with `forceEnd`).
    void Render(double localTime, bool forceEnd = false);
    // Kill without completing: no more callbacks, the value stays where it is.
    void Kill() { _killed = true; }
    // Jumps to the end (end value, OnUpdate, OnComplete), then dies.
    void Complete();
    // A sequence starting its next loop makes its items playable again.
    virtual void ResetForLoop();

    Ease _ease;
    float _delay = 0.0f;
    int _loops = 1;  // -1: endless
    LoopType _loopType;
    UpdateMode _updateMode;
    bool _paused = false;
    // Every object the tween was bound to; the last one bound names it for Tweens::Kill(target).
    std::vector<LifeToken> _targets;
    const void* _targetId = nullptr;
    std::function<void()> _onUpdate;
    std::function<void()> _onComplete;
    // The sequence that drives this tween, or nullptr for a root tween the module drives.
    TweenCore* _parent = nullptr;

protected:
    // Capture start values.
    virtual void Begin() {}
    // Show loop `loop` at `within` seconds into it.
    virtual void ApplyAt(int loop, double within) = 0;
    // Show the final state: the end (or, after an even number of yoyo loops, the start).
    virtual void ApplyEnd() = 0;
    bool EndsAtStart() const;

private:
    double _elapsed = 0.0;
    bool _started = false;
    bool _completed = false;
    bool _killed = false;
    bool _completing = false;
};

// A tween of one value between a start read when it begins and a fixed end.
template <class T>
class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, T end,
               float duration)
        : _getter(std::move(getter)),
          _setter(std::move(setter)),
          _end(end),
          _duration(duration < 0.0f ? 0.0f : duration) {}

    double Duration() const override { return _duration; }

protected:
    void Begin() override { _start = _getter(); }
    void ApplyAt(int loop, double within) override;
    void ApplyEnd() override { _setter(EndsAtStart() ? _start : _end); }

private:
    std::function<T()> _getter;
    std::function<void(const T&)> _setter;
    T _start{};
    T _end;
    float _duration;
};

// A timeline of tweens and callbacks, each placed at a start time.
class SequenceCore final : public TweenCore {
public:
    bool IsSequence() const override { return true; }
    double Duration() const override { return _duration; }
    void SetEase(Ease ease) override;
    void SetLoops(int loops, LoopType type) override;
    void ResetForLoop() override;

    void Place(double at, std::shared_ptr<TweenCore> tween);
    void PlaceCallback(double at, std::function<void()> callback);
    void Extend(double seconds) { _duration += seconds; }
    double LastStart() const { return _lastStart; }
    void SetLastStart(double at) { _lastStart = at; }

protected:
    void ApplyAt(int loop, double within) override;
    void ApplyEnd() override;

private:
    struct Item {
        double at;
        std::shared_ptr<TweenCore> tween;  // or else a callback
        std::function<void()> callback;
        bool fired = false;
    };
    void RenderItems(double time);
    void FinishLoopsBefore(int loop);

    std::vector<Item> _items;
    double _duration = 0.0;
    double _lastStart = 0.0;
    int _renderedLoop = 0;
};

}  // namespace detail
}  // namespace Engine
