#pragma once
// ThrowStickmanPhysicsView: the stickman's two bodies. At the throw both are let go and the main
// body gets the one launch force; at the first hit every target figure within the destroy
// radius is punched away from the main body (or towards it, from beyond the radius).

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/throwing/ThrowFlight.h"
#include "game/throwing/ThrowStickmanView.h"

namespace Game {

class BuildStickmanController;

class ThrowStickmanPhysicsView : public ThrowStickmanView {
public:
    struct Punch {
        BuildStickmanController* figure = nullptr;
        // Unit length, or zero when the figure stands on the body's own position.
        glm::vec3 direction{0.0f};
        // (destroy radius - distance) x punch power: negative beyond the radius, a pull.
        float magnitude = 0.0f;
    };

    // The punch on a figure at `figurePos` from a body at `bodyPos`.
    static Punch PunchOf(const glm::vec3& bodyPos, const glm::vec3& figurePos, float destroyRadius,
                         float punchPower);
    // The punches of a hit at `pos`: one per collider on the overlap layers within the destroy
    // radius whose object carries a figure, in the order found (a figure with two such colliders
    // is punched twice).
    std::vector<Punch> FindPunches(const glm::vec3& pos) const;

    // The flight a throw along `dir` (a unit vector) would give the two bodies now: their centre
    // of mass, the velocity the launch force leaves it with, and the main body's drag (the
    // radius is the stickman's to give). Empty (all zero) while a body is missing.
    ThrowFlight PredictLaunch(const glm::vec3& dir) const;

    // The momentum the two bodies carry now (kg m/s): each body's mass times its speed, summed.
    float Momentum() const;

    void SetThrowRb(Engine::Rigidbody* body) { _throwRb = body; }
    void SetHipsRb(Engine::Rigidbody* body) { _hipsRb = body; }
    Engine::Rigidbody* GetThrowRb() const { return _throwRb.Get(); }
    Engine::Rigidbody* GetHipsRb() const { return _hipsRb.Get(); }

protected:
    void OnInitedEnable() override;

private:
    void OnThrow(const glm::vec3& dir);
    void OnTriggered(const glm::vec3& pos);

    Engine::Ref<Engine::Rigidbody> _throwRb;
    Engine::Ref<Engine::Rigidbody> _hipsRb;
};

}  // namespace Game
