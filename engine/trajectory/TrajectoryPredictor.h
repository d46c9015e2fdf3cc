#pragma once
// TrajectoryPredictor: the flight of a thrown body, sampled into a line.
//
// The flight is the solution of dv/dt = g - k v (gravity g, linear drag k per second, k = 0 for
// none) from a start and an initial velocity. With IntegrationStep() 0 (the default) it is the
// exact solution; with a step it is the flight a Rigidbody of the engine's Physics flies, step by
// step (each step keeps 1 / (1 + k step) of the speed, adds g step, then moves by the new
// velocity), which falls a little faster than the exact one: set the physics' fixed step to show
// where a body really goes. The path is sampled every TimeStep() seconds from the start (with a
// step, every whole number of steps nearest to it), at most MaxPoints() points, and cut where it
// first meets a collider on a layer of CollisionMask(): with SweepRadius() 0 the point itself is
// cut by ray casts between neighbouring samples and the hit point becomes the last point; with a
// radius, a sphere of that radius (the body) is swept along the samples and the last point is
// its centre where it first touches. Either way ContactPoint() is the touch on the surface.
// Without a Physics module the path is not cut.
//
// The points go into the LineRenderer on the same object (added on first use if there is none),
// which draws them. A prediction stays shown for DisplayDuration() seconds of unscaled time after
// the frame that made it, then the line clears itself (point count 0); INFINITY (the default)
// keeps it until it is cleared or replaced. Clearing by hand is SetPositionCount(0).
//
//     auto& predictor = object.AddComponent<Engine::TrajectoryPredictor>();
//     predictor.SetCollisionMask(physics.Layers().CollisionMask(bodyLayer));
//     predictor.SetIntegrationStep(engine.GetTime().FixedDeltaTime());
//     predictor.SetSweepRadius(0.5f);
//     predictor.SetDisplayDuration(time.UnscaledDeltaTime());   // redrawn every frame
//     predictor.Predict3D(start, velocity, Physics::Gravity(), body.Drag());
//     glm::vec3 landing = predictor.GetLastPoint();

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsLayers.h"

namespace Engine {

class LineRenderer;

class TrajectoryPredictor final : public Component {
public:
    // ---- the flight itself (no object needed) --------------------------------------------
    // Position `t` seconds after leaving `start` with `velocity`.
    static glm::vec3 PositionAt(const glm::vec3& start, const glm::vec3& velocity,
                                const glm::vec3& gravity, float linearDrag, float t);
    // The positions at 0, timeStep, 2 timeStep, ...: `pointCount` of them (none for a count below
    // 1 or a time step that is not above 0). With an `integrationStep` above 0, the flight of a
    // physics body integrated in steps of that length, sampled every round(timeStep /
    // integrationStep) steps (at least 1).
    static std::vector<glm::vec3> SamplePath(const glm::vec3& start, const glm::vec3& velocity,
                                             const glm::vec3& gravity, float linearDrag,
                                             float timeStep, int pointCount,
                                             float integrationStep = 0.0f);

    // ---- settings --------------------------------------------------------------------------
    // Seconds between samples; above 0.
    float TimeStep() const { return _timeStep; }
    void SetTimeStep(float seconds);
    // At least 2.
    int MaxPoints() const { return _maxPoints; }
    void SetMaxPoints(int count);
    LayerMask CollisionMask() const { return _collisionMask; }
    void SetCollisionMask(LayerMask mask) { _collisionMask = mask; }
    // Seconds; 0 for the exact flight. Not negative.
    float IntegrationStep() const { return _integrationStep; }
    void SetIntegrationStep(float seconds);
    // Metres; 0 cuts the path with rays. Not negative.
    float SweepRadius() const { return _sweepRadius; }
    void SetSweepRadius(float metres);
    // Seconds of unscaled time; applies to the predictions made after it is set.
    float DisplayDuration() const { return _displayDuration; }
    void SetDisplayDuration(float seconds) { _displayDuration = seconds; }

    // ---- predicting --------------------------------------------------------------------------
    // The sampled path cut at the first collider on the mask (see above), without drawing it;
    // `contact`, if given, receives the touch on the surface, or stays empty for none.
    std::vector<glm::vec3> PredictPath(const glm::vec3& start, const glm::vec3& velocity,
                                       const glm::vec3& gravity, float linearDrag,
                                       std::optional<glm::vec3>* contact = nullptr) const;
    // Predicts and puts the points into the line.
    void Predict3D(const glm::vec3& start, const glm::vec3& velocity, const glm::vec3& gravity,
                   float linearDrag);

    // The line's points: their number (0 once cleared), and the last one (the start of the
    // last prediction, or the origin, when there is none).
    int PositionCount() const;
    // Only shrinking takes effect (0 clears the line); a prediction is never padded.
    void SetPositionCount(int count);
    glm::vec3 GetLastPoint() const;
    // Where the shown prediction touches a collider, on its surface; empty when it touches none
    // or the line has been cleared.
    std::optional<glm::vec3> ContactPoint() const;
    // The line drawing the points.
    LineRenderer& Line();

    void LateUpdate() override;

private:
    // The same, into `points` (cleared first): a path predicted every frame reuses its storage.
    static void SamplePathInto(std::vector<glm::vec3>& points, const glm::vec3& start,
                               const glm::vec3& velocity, const glm::vec3& gravity,
                               float linearDrag, float timeStep, int pointCount,
                               float integrationStep);
    void PredictPathInto(std::vector<glm::vec3>& points, const glm::vec3& start,
                         const glm::vec3& velocity, const glm::vec3& gravity, float linearDrag,
                         std::optional<glm::vec3>* contact) const;

    float _timeStep = 0.05f;
    int _maxPoints = 60;
    LayerMask _collisionMask = AllLayers;
    float _displayDuration = INFINITY;
    float _integrationStep = 0.0f;
    float _sweepRadius = 0.0f;

    Ref<LineRenderer> _line;
    // Unscaled seconds the shown prediction has left, counted from the frame after it was made.
    float _remaining = INFINITY;
    std::int64_t _predictedFrame = -1;
    std::optional<glm::vec3> _contact;
    std::vector<glm::vec3> _path;  // the last prediction's points, kept for their storage
};

}  // namespace Engine
