#pragma once
// ParticleEffect: a particle system's playback state, simulated headless; the renderer draws
// its live particles as small soft dots that face the camera.
//
// While emitting, the effect spawns EmissionRate() particles per second of scaled game time, up
// to MaxParticles() alive at once; each particle lives Lifetime() seconds. With a Duration() above
// 0 emission ends by itself after that long; 0 emits until stopped. BurstCount() particles more
// are spawned at once by every Play, which is how a one-off puff is made (rate 0, a short
// duration, a burst). The simulation runs in Update, so it advances only while the component is
// enabled and its object active, by exactly the frame time: under a fixed frame time two runs
// give the same counts and the same particles.
//
// Motion. A particle is born at the effect's world position at that moment and then belongs to
// the world (moving the effect does not drag its particles along). Its velocity is drawn from
// the effect's own seeded sequence (Seed(); the engine's shared Random is left alone, so
// particles never change what the game's own dice roll): StartSpeed() metres per second, give or
// take SpeedVariation() of it, in a direction within Spread() of the effect's up axis (0: straight
// up, 1: any direction). Gravity() pulls it down; over its life it shrinks from StartSize() to
// EndSize() of it and its colour's alpha fades to 0.
//
// An effect is playing while it emits or still has particles alive: Stop without clearing lets
// the emitted particles live out their lifetime.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

class ParticleEffect : public Component {
public:
    struct Particle {
        float age = 0.0f;
        glm::vec3 origin{0.0f};
        glm::vec3 velocity{0.0f};
    };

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
    int BurstCount() const { return _burstCount; }
    void SetBurstCount(int count) { _burstCount = count < 0 ? 0 : count; }

    // The look and motion of the particles (see the header note). Negative sizes, speeds and
    // variations are taken as 0; the spread is clamped to 0..1.
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    float StartSize() const { return _startSize; }
    void SetStartSize(float metres) { _startSize = metres < 0.0f ? 0.0f : metres; }
    // The size at the end of the life, as a fraction of the start size.
    float EndSize() const { return _endSize; }
    void SetEndSize(float fraction) { _endSize = fraction < 0.0f ? 0.0f : fraction; }
    float StartSpeed() const { return _startSpeed; }
    void SetStartSpeed(float metresPerSecond) {
        _startSpeed = metresPerSecond < 0.0f ? 0.0f : metresPerSecond;
    }
    float SpeedVariation() const { return _speedVariation; }
    void SetSpeedVariation(float fraction) { _speedVariation = fraction < 0.0f ? 0.0f : fraction; }
    float Spread() const { return _spread; }
    void SetSpread(float spread) { _spread = glm::clamp(spread, 0.0f, 1.0f); }
    // Metres per second squared along world -Y; below 0 the particles drift up (sparkles).
    float Gravity() const { return _gravity; }
    void SetGravity(float metresPerSecondSquared) { _gravity = metresPerSecondSquared; }
    std::uint32_t Seed() const { return _seed; }
    // Restarts the velocity sequence from this seed.
    void SetSeed(std::uint32_t seed) {
        _seed = seed;
        _spawned = 0;
    }

    // Starts emitting from the beginning of the duration and spawns the burst. With
    // `withChildren`, the effects on the object's children (active or not) start too.
    void Play(bool withChildren = true);
    // Ends emission; with `clear` the particles already emitted go at once. With `withChildren`
    // the effects on the object's children stop the same way.
    void Stop(bool withChildren = true, bool clear = true);
    // Removes the particles of this effect; emission goes on if it was running.
    void Clear() { _particles.clear(); }

    bool IsPlaying() const { return _emitting || !_particles.empty(); }
    bool IsEmitting() const { return _emitting; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }

    // The live particles, oldest first, and where and how each is drawn now.
    const std::vector<Particle>& Particles() const { return _particles; }
    glm::vec3 PositionOf(const Particle& particle) const;
    // Full width of the dot in metres.
    float SizeOf(const Particle& particle) const;
    glm::vec4 ColorOf(const Particle& particle) const;

    void Update() override;

private:
    std::vector<ParticleEffect*> Targets(bool withChildren);
    void Advance(float dt);
    void Spawn(int count);

    float _emissionRate = 10.0f;
    float _lifetime = 1.0f;
    int _maxParticles = 100;
    float _duration = 0.0f;
    int _burstCount = 0;

    glm::vec4 _color{1.0f, 0.95f, 0.6f, 1.0f};
    float _startSize = 0.12f;
    float _endSize = 0.2f;
    float _startSpeed = 1.5f;
    float _speedVariation = 0.3f;
    float _spread = 0.35f;
    float _gravity = 3.0f;
    std::uint32_t _seed = 1;
    // Particles spawned since the seed was set: the index of the next one in the sequence.
    std::uint64_t _spawned = 0;

    bool _emitting = false;
    float _emittedFor = 0.0f;
    // Fractional particles owed to the emission rate, carried between frames.
    float _emissionDebt = 0.0f;
    std::vector<Particle> _particles;
};

}  // namespace Engine
