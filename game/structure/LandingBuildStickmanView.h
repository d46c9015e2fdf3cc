#pragma once
// LandingBuildStickmanView: where the figure lands. Once it has turned ragdoll, the first time its
// centre body touches the scenery (a static collider: the ground, the platform) at least
// kLandingFall below where it broke loose, it raises OtherEvents::OnRagdollLanded with the contact
// point and the impulse, once; other figures and thrown stickmen do not count, nor does a figure
// that lies where it stood. It listens for kListenSeconds of game time after breaking loose,
// then gives up. The level's dust (LandingDust) puffs at the landing.

#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/structure/BuildStickmanView.h"

namespace Game {

class LandingBuildStickmanView : public BuildStickmanView {
public:
    // Metres the centre body must have come down.
    static constexpr float kLandingFall = 0.3f;
    // Seconds of game time.
    static constexpr float kListenSeconds = 4.0f;

    void SetCenterBodyPart(Engine::Rigidbody& body) { _centerBodyPart = body; }
    bool HasLanded() const { return _hasLanded; }

protected:
    void OnInitedEnable() override;
    void OnInitedDisable() override;

private:
    void OnRagdollActivation();
    void OnCollision(const Engine::Collision& collision);
    void StopListening();

    Engine::Ref<Engine::Rigidbody> _centerBodyPart;
    bool _isListening = false;
    Engine::Connection _landing;
    bool _hasLanded = false;
    float _activatedHeight = 0.0f;
};

}  // namespace Game
