#pragma once
// ParticleEffect: a particle system's playback state, simulated headless; the renderer draws
// ParticleCount() particles of it.
//
// While emitting, the effect spawns EmissionRate() particles per second of scaled game time, up
// to MaxParticles() alive at once; each particle lives Lifetime() seconds. With a Duration() above
// 0 emission ends by itself after that long; 0 emits until stopped. The simulation runs in Update,
// so it advances only while the component is enabled and its object active, by exactly the
// frame time: under a fixed frame time two runs give the same counts.
//
// An effect is playing while it emits or still has particles alive: Stop without clearing lets
// the emitted particles live out their lifetime.

#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class ParticleEffect : public Component {
public:
    float EmissionRate() const { return _emissionRate; }
    // Particles per second; negative values are taken as 0.
    void SetEmissionRate(float perSecond) { _emissionRate = perSecond < 0.0f ? 0.0f : perSecond; }
    float Lifetime() const { return _lifetime; }
    // Seconds a particle lives; must be above 0 (a programmer error otherwise).
    void SetLifetime(float seconds);
    int MaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count) { _maxParticles = count < 0 ? 0 : count; }
    float Duration() const { return _duration; }
    // Seconds of emission per Play; 0 or less: until stopped.
    void SetDuration(float seconds) { _duration = seconds < 0.0f ? 0.0f : seconds; }

    // Starts emitting from the beginning of the duration. With `withChildren`, the effects on
    // the object's children (active or not) start too.
    void Play(bool withChildren = true);
    // Ends emission; with `clear` the particles already emitted go at once. With `withChildren`
    // the effects on the object's children stop the same way.
    void Stop(bool withChildren = true, bool clear = true);
    // Removes the particles of this effect; emission goes on if it was running.
    void Clear() { _ages.clear(); }

    bool IsPlaying() const { return _emitting || !_ages.empty(); }
    bool IsEmitting() const { return _emitting; }
    int ParticleCount() const { return static_cast<int>(_ages.size()); }

    void Update() override;

private:
    std::vector<ParticleEffect*> Targets(bool withChildren);
    void Advance(float dt);

    float _emissionRate = 10.0f;
    float _lifetime = 1.0f;
    int _maxParticles = 100;
    float _duration = 0.0f;

    bool _emitting = false;
    float _emittedFor = 0.0f;
    // Fractional particles owed to the emission rate, carried between frames.
    float _emissionDebt = 0.0f;
    // Seconds each live particle has lived, oldest first.
    std::vector<float> _ages;
};

}  // namespace Engine
