/*
 * Moves tweens forward in time and runs their callbacks. Advance adds to a root tween's clock, and
 * Render turns a local time into either a loop number with an offset (ApplyAt) or the final state
 * (ApplyEnd). A sequence is a tween too: its ApplyAt and ApplyEnd call Render on the items with
 * their start times taken off, so nesting is recursion through Render. The killed and completed
 * flags are tested again after user code has run, because that code can end the tween that called
 * it.
 */
#include "engine/tween/detail/TweenCore.h"

#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#include "engine/core/Errors.h"
#include "engine/tween/Tween.h"

namespace Engine::detail {

TweenCore::TweenCore()
    : _ease(Ease::OutQuad), _loopType(LoopType::Restart), _updateMode(UpdateMode::Frame) {}

TweenCore::~TweenCore() = default;

void TweenCore::SetLoops(int loops, LoopType type) {
    // Any negative count becomes the endless marker -1 and 0 becomes 1, so a test for _loops > 0
    // means a finite tween.
    _loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    _loopType = type;
}

double TweenCore::Span() const {
    // A delay of 0.5 and three loops of 2 s give 6.5; an endless tween gives 2.5.
    return _delay + Duration() * (_loops < 0 ? 1 : _loops);
}

bool TweenCore::TargetLost() const {
    for (const LifeToken& token : _targets)
        if (!token.IsAlive())
            return true;
    return false;
}

void TweenCore::AddTarget(const LifeToken& token, const void* identity) {
    _targets.push_back(token);
    _targetId = identity;
}

bool TweenCore::IsPlaying() const {
    if (!IsActive() || _paused)
        return false;
    // Climbs the whole chain, so pausing an outer sequence also stops the tweens nested deeper.
    return _parent == nullptr || _parent->IsPlaying();
}

bool TweenCore::EndsAtStart() const {
    // Two yoyo loops go out and back and rest at the start; three rest at the end. An endless yoyo
    // that is forced to complete lands on the end value.
    return _loopType == LoopType::Yoyo && _loops > 0 && _loops % 2 == 0;
}

void TweenCore::Advance(double dt) {
    _elapsed += dt;
    Render(_elapsed);
}

void TweenCore::Render(double localTime, bool forceEnd) {
    if (!IsActive())
        return;
    // Tested before the getter, setter or callbacks run, as they may reach into the destroyed
    // object.
    if (TargetLost()) {
        _killed = true;
        return;
    }
    if (!forceEnd && localTime + Tolerance < _delay)
        return;

    const double active = localTime > _delay ? localTime - _delay : 0.0;
    const double duration = Duration();
    // A duration of 0 must count as the end, or the division by duration below would fail; even an
    // endless tween of no length completes on its first render.
    const bool atEnd =
        forceEnd || duration <= 0.0 || (_loops > 0 && active + Tolerance >= duration * _loops);
    if (!_started) {
        // Stays set through ResetForLoop, so Begin runs once and a tween replayed by its sequence
        // starts from the value first captured.
        _started = true;
        Begin();
        if (!IsActive())
            return;
    }

    if (atEnd) {
        ApplyEnd();
    } else {
        // With a duration of 2, an active time of 5 is loop 2 at 1 s.
        const int loop = static_cast<int>(std::floor(active / duration));
        ApplyAt(loop, active - loop * duration);
    }
    // Every callback may kill this tween, complete it, or destroy its target.
    if (!IsActive())
        return;
    // Called through copies: a callback may replace itself.
    if (_onUpdate) {
        const auto onUpdate = _onUpdate;
        onUpdate();
    }
    if (!IsActive() || !atEnd)
        return;
    // Set before the callback, so inside OnComplete the tween is already inactive and a nested
    // Render returns at once.
    _completed = true;
    if (_onComplete) {
        const auto onComplete = _onComplete;
        onComplete();
    }
}

void TweenCore::Complete() {
    // A completion asked for by a callback of the completion itself is the one under way.
    if (_completing)
        return;
    _completing = true;
    try {
        if (IsActive())
            Render(std::numeric_limits<double>::infinity(), true);
    } catch (...) {
        _completing = false;
        // A throwing setter or callback still ends the tween, so it is not rendered again next
        // frame.
        _killed = true;
        throw;
    }
    _completing = false;
    // Killed as well as completed: ResetForLoop revives only tweens that are not killed, so this
    // one stays over when its sequence loops.
    _killed = true;
}

void TweenCore::ResetForLoop() {
    if (!_killed)
        _completed = false;
}

template <class T>
void ValueTween<T>::ApplyAt(int loop, double within) {
    float t = _duration > 0.0f ? static_cast<float>(within / _duration) : 1.0f;
    // Odd loops mirror the time before easing: a quarter into loop 1, t is 0.75.
    if (_loopType == LoopType::Yoyo && loop % 2 == 1)
        t = 1.0f - t;
    const float eased = Evaluate(_ease, t);
    _setter(_start + (_end - _start) * eased);
}

// ApplyAt is defined in this source file, so each further value type needs its own line here to
// link.
template class ValueTween<float>;
template class ValueTween<glm::vec3>;

void SequenceCore::SetEase(Ease) {
    throw InvalidOperationError(
        "a sequence has no ease of its own: set the ease on the tweens it holds");
}

void SequenceCore::SetLoops(int loops, LoopType type) {
    if (type == LoopType::Yoyo)
        throw InvalidOperationError(
            "a sequence loops only by restarting: use LoopType::Restart, or yoyo its tweens");
    TweenCore::SetLoops(loops, type);
}

void SequenceCore::ResetForLoop() {
    TweenCore::ResetForLoop();
    for (Item& item : _items) {
        item.fired = false;
        if (item.tween)
            item.tween->ResetForLoop();
    }
    _renderedLoop = 0;
}

void SequenceCore::Place(double at, std::shared_ptr<TweenCore> tween) {
    if (HasStarted())
        throw InvalidOperationError(
            "this sequence is already running: build a sequence completely before its first "
            "update");
    if (!tween || !tween->IsActive())
        throw InvalidOperationError("only a live tween can go in a sequence: this one is over");
    if (tween.get() == this)
        throw InvalidOperationError("a sequence cannot hold itself");
    if (tween->_parent != nullptr)
        throw InvalidOperationError(
            "this tween is already in a sequence: a tween belongs to one sequence only");
    if (tween->HasStarted())
        throw InvalidOperationError(
            "this tween has already run: put a tween in a sequence right after making it");
    tween->_parent = this;
    // A sequence built from one object's tweens should die with that object, as they do.
    if (_targets.empty() && !tween->_targets.empty()) {
        _targets = tween->_targets;
        _targetId = tween->_targetId;
    }
    // Read before the tween is moved into the item. The span is fixed here: changing the tween's
    // delay or loops later does not lengthen the sequence.
    const double end = at + tween->Span();
    _items.push_back(Item{at, std::move(tween), {}});
    _lastStart = at;
    if (end > _duration)
        _duration = end;
}

void SequenceCore::PlaceCallback(double at, std::function<void()> callback) {
    if (HasStarted())
        throw InvalidOperationError(
            "this sequence is already running: build a sequence completely before its first "
            "update");
    _items.push_back(Item{at, nullptr, std::move(callback)});
    _lastStart = at;
    if (at > _duration)
        _duration = at;
}

void SequenceCore::RenderItems(double time) {
    // Items are visited in the order they were placed; none is added once the sequence runs.
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (!IsActive() || TargetLost())
            return;
        Item& item = _items[i];
        // Skips instead of stopping, since items lie in placing order and a later one may start
        // earlier.
        if (time + Tolerance < item.at)
            continue;
        if (item.tween) {
            // Keep the tween alive even if a callback inside it ends this sequence.
            const std::shared_ptr<TweenCore> tween = item.tween;
            tween->Render(time - item.at);
        } else if (!item.fired) {
            // Marked before the call, so a callback that throws or leads back here is not run
            // twice in one loop.
            item.fired = true;
            if (item.callback)
                item.callback();
        }
    }
}

void SequenceCore::FinishLoopsBefore(int loop) {
    while (_renderedLoop < loop && IsActive()) {
        // Plays the skipped rest of each loop, so a long frame that jumps from loop 0 to loop 2
        // still fires the callbacks of loops 0 and 1.
        RenderItems(_duration);
        // Saved first because ResetForLoop sets _renderedLoop back to 0.
        const int next = _renderedLoop + 1;
        ResetForLoop();
        _renderedLoop = next;
    }
}

void SequenceCore::ApplyAt(int loop, double within) {
    FinishLoopsBefore(loop);
    if (IsActive())
        RenderItems(within);
}

void SequenceCore::ApplyEnd() {
    // Completing a three-loop sequence early plays out loops 0 and 1 here and loop 2 below; an
    // endless one finishes just its current loop.
    if (_loops > 0)
        FinishLoopsBefore(_loops - 1);
    if (IsActive())
        RenderItems(_duration);
}

}  // namespace Engine::detail
