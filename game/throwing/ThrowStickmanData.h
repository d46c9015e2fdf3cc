#pragma once
// ThrowStickmanData: what one kind of thrown stickman does: the size of its hit sphere, the reach
// and strength of its punch, where it sits in the rig and how early it is loaded. One asset per
// kind (content/config/ThrowStickmanData<Kind>.json); the kind's template names it.

#include <glm/glm.hpp>

#include "engine/core/ResourceStore.h"

namespace Game {

class ThrowStickmanData : public Engine::Asset {
public:
    void Load(const Engine::JsonReader& json, Engine::ResourceStore& store) override;

    // Physics settings.
    // Metres: the radius of the stickman's trigger sphere.
    float GetColliderRadius() const { return _colliderRadius; }
    // Metres: how far from the hit the punch finds figures, and the reach of its force.
    float GetDestroyRadius() const { return _destroyRadius; }
    // Force per metre of reach left.
    float GetPunchPower() const { return _punchPower; }

    // Positioning settings: the loaded stickman's local position under the launch point.
    const glm::vec3& GetLocalOffsetOnLaunchPoint() const { return _localOffsetOnLaunchPoint; }

    // Order power: higher is loaded first.
    int GetOrderPowerValue() const { return _orderPowerValue; }

private:
    float _colliderRadius = 0.5f;
    float _destroyRadius = 1.5f;
    float _punchPower = 5.0f;
    glm::vec3 _localOffsetOnLaunchPoint{0.0f};
    int _orderPowerValue = 0;
};

}  // namespace Game
