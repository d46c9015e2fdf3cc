#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {

// splitmix64: a counter-based generator, so particle n of a seed is the same whatever was spawned
// (or cleared) before it, on every platform.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A uniform float in [0, 1) from the top 24 bits.
float Unit(std::uint64_t bits) {
    return static_cast<float>(bits >> 40) * (1.0f / 16777216.0f);
}

// Any unit vector square to `axis`.
glm::vec3 Perpendicular(const glm::vec3& axis) {
    const glm::vec3 other = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(axis, other));
}

}  // namespace

void ParticleEffect::SetLifetime(float seconds) {
    if (!(seconds > 0.0f))
        throw InvalidOperationError("ParticleEffect lifetime must be above 0 seconds");
    _lifetime = seconds;
}

std::vector<ParticleEffect*> ParticleEffect::Targets(bool withChildren) {
    if (!withChildren)
        return {this};
    // Includes this effect (and any other effect on the same object) first.
    return GetGameObject().GetComponentsInChildren<ParticleEffect>(true);
}

void ParticleEffect::Play(bool withChildren) {
    for (ParticleEffect* effect : Targets(withChildren)) {
        effect->_emitting = true;
        effect->_emittedFor = 0.0f;
        effect->_emissionDebt = 0.0f;
        effect->Spawn(effect->_burstCount);
    }
}

void ParticleEffect::Stop(bool withChildren, bool clear) {
    for (ParticleEffect* effect : Targets(withChildren)) {
        effect->_emitting = false;
        effect->_emissionDebt = 0.0f;
        if (clear)
            effect->Clear();
    }
}

void ParticleEffect::Update() {
    Advance(GetEngine().GetTime().DeltaTime());
}

void ParticleEffect::Advance(float dt) {
    for (Particle& particle : _particles)
        particle.age += dt;
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [this](const Particle& p) { return p.age >= _lifetime; }),
                     _particles.end());
    if (!_emitting)
        return;

    // Emit only for the part of the frame that lies inside the duration.
    float emitTime = dt;
    if (_duration > 0.0f && _emittedFor + dt >= _duration) {
        emitTime = std::max(0.0f, _duration - _emittedFor);
        _emitting = false;
    }
    _emittedFor += emitTime;
    _emissionDebt += _emissionRate * emitTime;
    int owed = 0;
    while (_emissionDebt >= 1.0f) {
        _emissionDebt -= 1.0f;
        ++owed;
    }
    Spawn(owed);
}

void ParticleEffect::Spawn(int count) {
    count = std::min(count, _maxParticles - static_cast<int>(_particles.size()));
    if (count <= 0)
        return;
    const Transform& transform = GetTransform();
    const glm::vec3 origin = transform.Position();
    const glm::vec3 up = glm::normalize(transform.Up());
    const glm::vec3 side = Perpendicular(up);
    const glm::vec3 front = glm::cross(up, side);
    const std::uint64_t stream = static_cast<std::uint64_t>(_seed) << 32;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t key = Mix(stream ^ _spawned++);
        const float u = Unit(key);
        const float v = Unit(Mix(key));
        const float w = Unit(Mix(key + 1));
        // Uniform over the cap of the sphere within the spread of the up axis.
        const float cosTheta = 1.0f - 2.0f * _spread * u;
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = 6.28318530718f * v;
        const glm::vec3 direction =
            up * cosTheta + (side * std::cos(phi) + front * std::sin(phi)) * sinTheta;
        const float speed = _startSpeed * (1.0f + _speedVariation * (2.0f * w - 1.0f));
        _particles.push_back({0.0f, origin, direction * std::max(0.0f, speed)});
    }
}

glm::vec3 ParticleEffect::PositionOf(const Particle& particle) const {
    const float t = particle.age;
    return particle.origin + particle.velocity * t +
           glm::vec3(0.0f, -0.5f * _gravity * t * t, 0.0f);
}

float ParticleEffect::SizeOf(const Particle& particle) const {
    const float life = std::clamp(particle.age / _lifetime, 0.0f, 1.0f);
    return _startSize * (1.0f + (_endSize - 1.0f) * life);
}

glm::vec4 ParticleEffect::ColorOf(const Particle& particle) const {
    const float life = std::clamp(particle.age / _lifetime, 0.0f, 1.0f);
    // Holds most of its alpha, then fades out, so a burst reads as a burst and not as a haze.
    const float fade = 1.0f - life * life;
    return {_color.r, _color.g, _color.b, _color.a * fade};
}

}  // namespace Engine
