#include "game/structure/LandingDust.h"

#include "engine/core/GameEngine.h"
#include "game/core/events/EventHolder.h"
#include "game/core/events/PlayerEvents.h"

namespace Game {

void LandingDust::Awake() {
    Engine::GameObject& object = GetEngine().CreateGameObject("Dust", &GetTransform());
    auto& dust = object.AddComponent<Engine::ParticleEffect>();
    // Bursts only, each a soft ring of earthy puffs that swell, drift up a little and fade.
    dust.SetEmissionRate(0.0f);
    dust.SetDuration(0.01f);
    dust.SetBurstCount(kParticlesPerPuff);
    dust.SetMaxParticles(40 * kParticlesPerPuff);
    dust.SetLifetime(1.4f);
    dust.SetColor({0.74f, 0.66f, 0.54f, 0.9f});
    dust.SetStartSize(0.55f);
    dust.SetEndSize(2.3f);
    dust.SetStartSpeed(1.6f);
    dust.SetSpeedVariation(0.5f);
    dust.SetSpread(0.85f);
    dust.SetGravity(-0.3f);
    dust.SetSeed(7);
    _effect = dust;
}

void LandingDust::OnEnable() {
    _subscriptions += Subscribe(this, &LandingDust::OnRagdollLanded);
    _subscriptions += Subscribe(this, &LandingDust::OnStickmanImpact);
}

void LandingDust::OnDisable() {
    _subscriptions.DisconnectAll();
}

void LandingDust::OnRagdollLanded(const OtherEvents::OnRagdollLanded& record) {
    const double now = GetEngine().GetTime().TimeSinceStart();
    if (_lastPuff >= 0.0 && now - _lastPuff < 1.0 / kMaxPerSecond)
        return;
    _lastPuff = now;
    if (Puff(record.GetPosition()))
        ++_puffs;
}

void LandingDust::OnStickmanImpact(const Events::PlayerEvents::OnStickmanImpact& record) {
    // The hit itself is never held back by the landings' pace: it is the moment the player
    // watches for.
    if (Puff(record.GetPosition()))
        ++_impactPuffs;
}

bool LandingDust::Puff(const glm::vec3& position) {
    Engine::ParticleEffect* dust = _effect.Get();
    if (dust == nullptr)
        return false;
    dust->GetTransform().SetPosition(position);
    dust->Play(false);
    return true;
}

}  // namespace Game
