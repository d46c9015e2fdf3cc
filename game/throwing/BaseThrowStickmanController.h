#pragma once
// BaseThrowStickmanController: the root of a thrown stickman, the projectile of the throw phase.
// The class of the controller is its kind (ThrowStickmanKinds.h); everything it does goes through
// its model to its views, which the object template sets.
//
// Life: the rig makes it from its kind's template under the launch point, places it
// (SetLocalPositionAndRotation) and deactivates it until its turn; Activate loads it, and its
// first frame gives it a fresh start (InitCurrentStickman). Throw sends it off; from then on,
// each physics step, a body centre outside the configured world limits retires it (Deactivate),
// as touching the scenery does.
//
// Each time it is enabled it checks its data, body centre and views (a missing one switches the
// controller off and throws InvalidOperationError); the first time it binds the views in order.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/throwing/ThrowFlight.h"
#include "game/throwing/ThrowStickmanData.h"
#include "game/throwing/ThrowStickmanModel.h"
#include "game/throwing/ThrowStickmanView.h"

namespace Game {

class BaseThrowStickmanController : public Engine::Component {
public:
    ~BaseThrowStickmanController() override = default;

    const ThrowStickmanData* GetData() const { return _stickmanData.Get(); }
    // The middle of the body, which the camera follows in flight.
    Engine::Ref<Engine::Transform> GetBodyCenter() const { return _bodyCenter; }
    ThrowStickmanModel& Model() { return _model; }
    const ThrowStickmanModel& Model() const { return _model; }
    bool IsLimitsActivated() const { return _isLimitsActivated; }

    // Object-template data.
    void SetStickmanData(const ThrowStickmanData* data) { _stickmanData = data; }
    void SetBodyCenter(Engine::Transform& bodyCenter) { _bodyCenter = bodyCenter; }
    void SetViews(std::vector<Engine::Ref<ThrowStickmanView>> views) { _views = std::move(views); }
    const std::vector<Engine::Ref<ThrowStickmanView>>& Views() const { return _views; }

    // Local pose under the launch point: `pos` plus the data's offset, and `rot`.
    void SetLocalPositionAndRotation(const glm::vec3& pos, const glm::quat& rot);
    void Activate();
    // Reports OnStickmanDiactivated (on every call), then switches the stickman's object off.
    void Deactivate();
    // Leaves the launch point keeping its world pose, is launched along `dir` (a unit vector)
    // the first time only, and arms the out-of-bounds test.
    void Throw(const glm::vec3& dir);
    // How a throw along `dir` (a unit vector) would fly now (ThrowFlight.h), ending where the hit
    // sphere of the data's collider radius first touches; empty without the physics view.
    ThrowFlight PredictFlight(const glm::vec3& dir) const;
    // Whether `position` lies outside the configured limits (a bound itself is inside).
    static bool IsOutOfLimits(const glm::vec3& position);

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    // Throws InvalidOperationError naming the first missing reference.
    void Validate() const;

private:
    Engine::Ref<const ThrowStickmanData> _stickmanData;
    ThrowStickmanModel _model;
    std::vector<Engine::Ref<ThrowStickmanView>> _views;
    Engine::Ref<Engine::Transform> _bodyCenter;
    bool _isItInited = false;
    bool _isLimitsActivated = false;
};

}  // namespace Game
