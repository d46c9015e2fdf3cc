#pragma once
// LandingDust: a puff of dust wherever a figure lands (OtherEvents::OnRagdollLanded) and where
// the thrown stickman hits (PlayerEvents::OnStickmanImpact), while the level's world is shown. One
// particle effect serves every puff: it moves to the landing and bursts there, and its particles
// stay where they were born, so a collapse raises a cloud of puffs at the feet of the structure.
// Landing puffs come at most kMaxPerSecond (of game time) so a collapse stays a cloud, not a fog.

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleEffect.h"
#include "game/core/events/OtherEvents.h"
#include "game/core/events/PlayerEvents.h"

namespace Game {

class LandingDust : public Engine::Component {
public:
    static constexpr int kParticlesPerPuff = 12;
    static constexpr float kMaxPerSecond = 20.0f;

    // The effect, made on the first wake as a child of this object.
    Engine::ParticleEffect* Effect() const { return _effect.Get(); }
    // Puffs of landings, and of hits.
    int PuffCount() const { return _puffs; }
    int ImpactPuffCount() const { return _impactPuffs; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRagdollLanded(const OtherEvents::OnRagdollLanded& record);
    void OnStickmanImpact(const Events::PlayerEvents::OnStickmanImpact& record);
    bool Puff(const glm::vec3& position);

    Engine::Ref<Engine::ParticleEffect> _effect;
    int _puffs = 0;
    int _impactPuffs = 0;
    double _lastPuff = -1.0;
    Engine::Connections _subscriptions;
};

}  // namespace Game
