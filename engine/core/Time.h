#pragma once
// Time as the game sees it, advanced by the frame loop.
//
// DeltaTime is scaled frame time in seconds; inside a fixed step it is the fixed step length, as
// FixedUpdate code expects. TimeSinceStart counts scaled seconds in double precision so long runs
// do not drift.
//
// Scaled time runs at TimeScale() x EffectScale(). The time scale belongs to whoever owns the
// game's pace; the effect scale is for short effects that slow the game for a moment (a
// hit-stop), so the two never undo each other.
//
// Paused (the game's pause and settings overlays), scaled time stands still whatever both scales
// say: DeltaTime is 0 and no fixed step runs, so physics, tweens, waiting routines and anything
// else on scaled time wait; unscaled time and the frames themselves go on, so the screens still
// answer. Both scales are kept as they were for when the pause ends.

#include <cstdint>

namespace Engine {

class Time {
public:
    float DeltaTime() const {
        return _inFixedStep ? _fixedDeltaTime * _timeScale * _effectScale : _deltaTime;
    }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float seconds) { _fixedDeltaTime = seconds; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    // 1 unless an effect is slowing the game; negative values are taken as 0.
    float EffectScale() const { return _effectScale; }
    void SetEffectScale(float scale) { _effectScale = scale < 0.0f ? 0.0f : scale; }
    bool IsPaused() const { return _paused; }
    // Takes effect from the next frame on.
    void SetPaused(bool paused) { _paused = paused; }
    double TimeSinceStart() const { return _time; }
    double UnscaledTimeSinceStart() const { return _unscaledTime; }
    // Frames completed so far; the frame being run has this number.
    std::int64_t FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixedStep; }

private:
    friend class GameEngine;

    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _fixedDeltaTime = 0.02f;
    float _timeScale = 1.0f;
    float _effectScale = 1.0f;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    std::int64_t _frameCount = 0;
    bool _inFixedStep = false;
    bool _paused = false;
};

}  // namespace Engine
