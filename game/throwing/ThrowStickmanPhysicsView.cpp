/*
 * Moves the stickman's two bodies and works out what its hit does to the figures around it. The
 * model drives it through two subscriptions: a throw releases the bodies and pushes the main one,
 * and a hit turns an overlap search into one push per collider found. PredictLaunch repeats the
 * throw's arithmetic without touching the bodies, so a change to the launch force in OnThrow has
 * to be made there as well.
 */
#include "game/throwing/ThrowStickmanPhysicsView.h"

#include <glm/geometric.hpp>

#include "engine/core/GameEngine.h"
#include "engine/physics/Physics.h"
#include "game/core/config/Configuration.h"
#include "game/structure/BuildStickmanController.h"
#include "game/throwing/PlayerGeneralConfig.h"
#include "game/throwing/ThrowStickmanGeneralConfig.h"

namespace Game {

ThrowStickmanPhysicsView::Punch ThrowStickmanPhysicsView::PunchOf(const glm::vec3& bodyPos,
                                                                  const glm::vec3& figurePos,
                                                                  float destroyRadius,
                                                                  float punchPower) {
    const glm::vec3 offset = figurePos - bodyPos;
    const float distance = glm::length(offset);
    Punch punch;
    // Dividing by a distance near zero would give a huge or undefined direction, so a figure at
    // the body's own position gets none.
    punch.direction = distance > 1e-5f ? offset / distance : glm::vec3(0.0f);
    // With a radius of 1.5 and a power of 5, a figure 0.5 away gets (1.5 - 0.5) x 5 = 5, and one 2
    // away gets -2.5.
    punch.magnitude = (destroyRadius - distance) * punchPower;
    return punch;
}

std::vector<ThrowStickmanPhysicsView::Punch> ThrowStickmanPhysicsView::FindPunches(
    const glm::vec3& pos) const {
    std::vector<Punch> punches;
    const ThrowStickmanModel* model = Model();
    const Engine::Rigidbody* body = _throwRb.Get();
    if (model == nullptr || model->Data() == nullptr || body == nullptr)
        return punches;
    const ThrowStickmanData& data = *model->Data();
    const Engine::LayerMask layers =
        Configuration::Get<ThrowStickmanGeneralConfig>().GetThrowOverlapLayer();
    // The search below is centred on the hit, but distance and direction are measured from the
    // main body to the figure's origin. A figure can therefore be found by its collider and still
    // lie beyond the radius, which makes its magnitude negative.
    const glm::vec3 bodyPos = body->GetTransform().Position();
    for (Engine::Collider* collider :
         Engine::Physics::OverlapSphere(pos, data.GetDestroyRadius(), layers)) {
        auto* figure = collider->GetGameObject().GetComponent<BuildStickmanController>();
        if (figure == nullptr)
            continue;
        Punch punch = PunchOf(bodyPos, figure->GetTransform().Position(), data.GetDestroyRadius(),
                              data.GetPunchPower());
        punch.figure = figure;
        punches.push_back(punch);
    }
    return punches;
}

ThrowFlight ThrowStickmanPhysicsView::PredictLaunch(const glm::vec3& dir) const {
    const Engine::Rigidbody* body = _throwRb.Get();
    const Engine::Rigidbody* hips = _hipsRb.Get();
    if (body == nullptr || hips == nullptr)
        return {};
    const PlayerGeneralConfig& player = Configuration::Get<PlayerGeneralConfig>();
    // The same product that OnThrow passes to AddForce; how it becomes momentum depends on the
    // force mode.
    const glm::vec3 force = dir * player.GetThrowPower() * player.GetThrowCoef();
    const float total = body->Mass() + hips->Mass();
    const float step = GetEngine().GetTime().FixedDeltaTime();
    // The launch moves the main body alone; the joint then shares its momentum with the hips.
    glm::vec3 momentum(0.0f);
    switch (Configuration::Get<ThrowStickmanGeneralConfig>().GetForceModeOnThrow()) {
        case Engine::ForceMode::VelocityChange:
            // The force is a change of speed here, so the mass turns it into momentum. With a
            // force of 10, a main body of 3 kg and hips of 1 kg, the momentum is 30 and the shared
            // velocity below is 30 / 4 = 7.5.
            momentum = force * body->Mass();
            break;
        case Engine::ForceMode::Impulse:
            momentum = force;
            break;
        case Engine::ForceMode::Force:  // for the one step it acts
            momentum = force * step;
            break;
        case Engine::ForceMode::Acceleration:
            // An acceleration acts for one fixed step and ignores mass, so both the step and the
            // mass enter the momentum.
            momentum = force * body->Mass() * step;
            break;
    }
    ThrowFlight flight;
    // A body's origin is its centre of mass.
    flight.start = (body->GetTransform().Position() * body->Mass() +
                    hips->GetTransform().Position() * hips->Mass()) /
                   total;
    flight.velocity = momentum / total;
    flight.drag = body->Drag();
    return flight;
}

float ThrowStickmanPhysicsView::Momentum() const {
    float momentum = 0.0f;
    // Speeds are summed, not vectors, so bodies moving in opposite directions do not cancel: 2 kg
    // and 1 kg, each at 3 m/s, give 9. A missing body adds nothing.
    for (const Engine::Rigidbody* body : {_throwRb.Get(), _hipsRb.Get()})
        if (body != nullptr)
            momentum += body->Mass() * glm::length(body->Velocity());
    return momentum;
}

void ThrowStickmanPhysicsView::OnInitedEnable() {
    if (!_throwRb)
        FailMissing("_throwRb");
    if (!_hipsRb)
        FailMissing("_hipsRb");
    ThrowStickmanModel& model = *Model();
    subscriptions += model.OnThrow.Add({this, &ThrowStickmanPhysicsView::OnThrow});
    subscriptions += model.OnTriggered.Add({this, &ThrowStickmanPhysicsView::OnTriggered});
}

void ThrowStickmanPhysicsView::OnThrow(const glm::vec3& dir) {
    Engine::Rigidbody* body = _throwRb.Get();
    Engine::Rigidbody* hips = _hipsRb.Get();
    if (body == nullptr || hips == nullptr)
        return;
    // A kinematic body does not respond to forces, so both are released before the push; hips left
    // kinematic would hold back the body joined to them.
    body->SetIsKinematic(false);
    hips->SetIsKinematic(false);
    const PlayerGeneralConfig& player = Configuration::Get<PlayerGeneralConfig>();
    body->AddForce(dir * player.GetThrowPower() * player.GetThrowCoef(),
                   Configuration::Get<ThrowStickmanGeneralConfig>().GetForceModeOnThrow());
}

void ThrowStickmanPhysicsView::OnTriggered(const glm::vec3& pos) {
    // Each punch is applied by its figure later; the list holds figures that exist now.
    for (const Punch& punch : FindPunches(pos))
        punch.figure->AddThrowForce(punch.direction, punch.magnitude);
}

}  // namespace Game
