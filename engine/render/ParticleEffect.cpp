#include "engine/render/ParticleEffect.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"

namespace Engine {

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
    for (float& age : _ages)
        age += dt;
    _ages.erase(
        std::remove_if(_ages.begin(), _ages.end(), [this](float age) { return age >= _lifetime; }),
        _ages.end());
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
    while (_emissionDebt >= 1.0f) {
        _emissionDebt -= 1.0f;
        if (static_cast<int>(_ages.size()) < _maxParticles)
            _ages.push_back(0.0f);
    }
}

}  // namespace Engine
