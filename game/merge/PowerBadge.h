#pragma once
// PowerBadge: a stickman's power at a glance, so the trade of a merge (fewer throws, each
// stronger) can be seen: a row of pips on a dark bar, the first Power() of MaxPower() lit gold,
// the rest dim. It floats at its object's position (above a merge stickman's head on the board,
// at the feet of the stickman waiting in the rig) and turns each frame to run along the main
// camera's right axis, so it always reads left to right. Three LineRenderers on child objects
// draw it; Awake makes them.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class LineRenderer;
}

namespace Game {

class PowerBadge : public Engine::Component {
public:
    // Metres: one pip's slot along the bar, and the bar's thickness.
    static constexpr float kSlot = 0.13f;
    static constexpr float kThickness = 0.1f;
    // Metres between a merge stickman's head and its badge.
    static constexpr float kHeadroom = 0.3f;

    int Power() const { return _power; }
    int MaxPower() const { return _maxPower; }
    // `power` is held within 0..maxPower; maxPower is at least 1.
    void SetPower(int power, int maxPower);
    // Shown while enabled on an active object.
    Engine::LineRenderer* Pips() const { return _pips.Get(); }

    void Awake() override;
    void LateUpdate() override;

private:
    int _power = 1;
    int _maxPower = 6;
    Engine::Ref<Engine::LineRenderer> _bar;
    Engine::Ref<Engine::LineRenderer> _slots;
    Engine::Ref<Engine::LineRenderer> _pips;
};

}  // namespace Game
