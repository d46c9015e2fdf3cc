#include "game/structure/LandingDust.h"

#include "engine/core/GameEngine.h"
#include "game/core/events/EventHolder.h"

namespace Game {

void LandingDust::Awake() {
    Engine::GameObject& object = GetEngine().CreateGameObject("Dust", &GetTransform());
    auto& dust = object.AddComponent<Engine::ParticleEffect>();
    // Bursts only, each a soft ring of sandy puffs that swell, drift up a little and fade.
    dust.SetEmissionRate(0.0f);
    dust.SetDuration(0.01f);
    dust.SetBurstCount(kParticlesPerPuff);
    dust.SetMaxParticles(40 * kParticlesPerPuff);
    dust.SetLifetime(1.1f);
    dust.SetColor({0.90f, 0.84f, 0.72f, 0.9f});
    dust.SetStartSize(0.45f);
    dust.SetEndSize(2.6f);
    dust.SetStartSpeed(1.6f);
    dust.SetSpeedVariation(0.5f);
    dust.SetSpread(0.85f);
    dust.SetGravity(-0.3f);
    dust.SetSeed(7);
    _effect = dust;
}

void LandingDust::OnEnable() {
    _subscriptions += Subscribe(this, &LandingDust::OnRagdollLanded);
}

void LandingDust::OnDisable() {
    _subscriptions.DisconnectAll();
}

void LandingDust::OnRagdollLanded(const OtherEvents::OnRagdollLanded& record) {
    Engine::ParticleEffect* dust = _effect.Get();
    if (dust == nullptr)
        return;
    const double now = GetEngine().GetTime().TimeSinceStart();
    if (_lastPuff >= 0.0 && now - _lastPuff < 1.0 / kMaxPerSecond)
        return;
    _lastPuff = now;
    dust->GetTransform().SetPosition(record.GetPosition());
    dust->Play(false);
    ++_puffs;
}

}  // namespace Game
