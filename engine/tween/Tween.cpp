/*
 * Forwards calls on a handle to the tween core it weakly refers to, and assembles sequences.
 * Settings and controls first go through Live() and do nothing when it gives null, while the
 * sequence building calls throw instead. Building works on absolute times inside the sequence:
 * each call picks a start time from the current end, the last start or the caller's value, then
 * hands the item to the core.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Errors.h"
#include "engine/tween/detail/TweenCore.h"

namespace Engine {

Tween::Tween(detail::TweenCore* core) : _core(core) {}

// A core can outlast its tween until the module's next sweep, so a non-null reference is not
// enough. A tween whose target is gone counts as over here even before an update notices it.
detail::TweenCore* Tween::Live() const {
    detail::TweenCore* core = _core.Get();
    return core != nullptr && core->IsActive() && !core->TargetLost() ? core : nullptr;
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

bool Tween::IsPlaying() const {
    const detail::TweenCore* core = Live();
    return core != nullptr && core->IsPlaying();
}

// Reads the core without the Live() test, so a finished tween still reports its length while its
// core exists.
float Tween::Duration() const {
    const detail::TweenCore* core = _core.Get();
    return core != nullptr ? static_cast<float>(core->Duration()) : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* core = Live())
        core->SetEase(ease);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The comparison turns a NaN into 0 as well as a negative delay.
    if (auto* core = Live())
        core->_delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto* core = Live())
        core->SetLoops(count, type);
    return *this;
}

Tween& Tween::SetUpdateMode(UpdateMode mode) {
    if (auto* core = Live())
        core->_updateMode = mode;
    return *this;
}

Tween& Tween::SetTarget(const Trackable& target) {
    if (auto* core = Live())
        core->AddTarget(target.Token(), &target);
    return *this;
}

// One callback is held, so a second call replaces the first; OnComplete works the same way.
Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto* core = Live())
        core->_onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* core = Live())
        core->_onComplete = std::move(callback);
    return *this;
}

// With a destroyed target this returns before Complete(), so no end value is set through a dead
// object.
void Tween::Kill(bool complete) {
    auto* core = Live();
    if (core == nullptr)
        return;
    if (complete)
        core->Complete();
    else
        core->Kill();
}

void Tween::Pause() {
    if (auto* core = Live())
        core->_paused = true;
}

void Tween::Play() {
    if (auto* core = Live())
        core->_paused = false;
}

namespace {

// The cast is unchecked: it relies on a Sequence handle holding the SequenceCore that
// CreateSequence made.
detail::SequenceCore& Building(detail::TweenCore* core) {
    if (core == nullptr)
        throw InvalidOperationError(
            "this sequence is over or was never made: make one with Tweens::CreateSequence()");
    if (core->HasStarted())
        throw InvalidOperationError(
            "this sequence is already running: build a sequence completely before its first "
            "update");
    return static_cast<detail::SequenceCore&>(*core);
}

// Handles do not own their tween, so the sequence needs a shared pointer of its own: the module
// drops its entry once the tween has a parent.
std::shared_ptr<detail::TweenCore> Shared(detail::TweenCore* core) {
    if (core == nullptr)
        throw InvalidOperationError(
            "only a live tween can go in a sequence: this handle names a tween that is over");
    return core->shared_from_this();
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    auto& sequence = Building(Live());
    sequence.Place(sequence.Duration(), Shared(tween.Live()));
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    auto& sequence = Building(Live());
    sequence.Place(sequence.LastStart(), Shared(tween.Live()));
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    auto& sequence = Building(Live());
    sequence.Place(atSeconds > 0.0f ? atSeconds : 0.0f, Shared(tween.Live()));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto& sequence = Building(Live());
    // Must come before Extend moves the end. After a 0.3 s tween, the gap starts at 0.3, and a
    // following Join starts there too, not after the gap.
    sequence.SetLastStart(sequence.Duration());
    if (seconds > 0.0f)
        sequence.Extend(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto& sequence = Building(Live());
    sequence.PlaceCallback(sequence.Duration(), std::move(callback));
    return *this;
}

// This and the setters below only change the return type, so that a chain can go on with Append or
// Join.
Sequence& Sequence::SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
}

Sequence& Sequence::SetLoops(int count, LoopType type) {
    Tween::SetLoops(count, type);
    return *this;
}

Sequence& Sequence::SetUpdateMode(UpdateMode mode) {
    Tween::SetUpdateMode(mode);
    return *this;
}

Sequence& Sequence::SetTarget(const Trackable& target) {
    Tween::SetTarget(target);
    return *this;
}

Sequence& Sequence::OnUpdate(std::function<void()> callback) {
    Tween::OnUpdate(std::move(callback));
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return *this;
}

}  // namespace Engine
