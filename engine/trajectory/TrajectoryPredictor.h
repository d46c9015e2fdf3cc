#pragma once
// TrajectoryPredictor: the flight of a thrown point mass, sampled into a line.
//
// The flight is the exact solution of dv/dt = g - k v (gravity g, linear drag k per second,
// k = 0 for none): sampled every TimeStep() seconds from the start, at most MaxPoints() points,
// and cut at the first collider met on a layer of CollisionMask() (ray casts between
// neighbouring samples; the hit point becomes the last point). Without a Physics module the path
// is not cut.
//
// The points go into the LineRenderer on the same object (added on first use if there is none),
// which draws them. A prediction stays shown for DisplayDuration() seconds of unscaled time after
// the frame that made it, then the line clears itself (point count 0); INFINITY (the default)
// keeps it until it is cleared or replaced. Clearing by hand is SetPositionCount(0).
//
//     auto& predictor = object.AddComponent<Engine::TrajectoryPredictor>();
//     predictor.SetCollisionMask((1u << 13) | (1u << 14));
//     predictor.SetDisplayDuration(time.UnscaledDeltaTime());   // redrawn every frame
//     predictor.Predict3D(start, forward * speed, Physics::Gravity(), 0.0f);
//     glm::vec3 landing = predictor.GetLastPoint();

#include <cmath>
#include <cstdint>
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
    // 1 or a time step that is not above 0).
    static std::vector<glm::vec3> SamplePath(const glm::vec3& start, const glm::vec3& velocity,
                                             const glm::vec3& gravity, float linearDrag,
                                             float timeStep, int pointCount);

    // ---- settings --------------------------------------------------------------------------
    // Seconds between samples; above 0.
    float TimeStep() const { return _timeStep; }
    void SetTimeStep(float seconds);
    // At least 2.
    int MaxPoints() const { return _maxPoints; }
    void SetMaxPoints(int count);
    LayerMask CollisionMask() const { return _collisionMask; }
    void SetCollisionMask(LayerMask mask) { _collisionMask = mask; }
    // Seconds of unscaled time; applies to the predictions made after it is set.
    float DisplayDuration() const { return _displayDuration; }
    void SetDisplayDuration(float seconds) { _displayDuration = seconds; }

    // ---- predicting --------------------------------------------------------------------------
    // The sampled path cut at the first collider on the mask (see above), without drawing it.
    std::vector<glm::vec3> PredictPath(const glm::vec3& start, const glm::vec3& velocity,
                                       const glm::vec3& gravity, float linearDrag) const;
    // Predicts and puts the points into the line.
    void Predict3D(const glm::vec3& start, const glm::vec3& velocity, const glm::vec3& gravity,
                   float linearDrag);

    // The line's points: their number (0 once cleared), and the last one (the start of the
    // last prediction, or the origin, when there is none).
    int PositionCount() const;
    // Only shrinking takes effect (0 clears the line); a prediction is never padded.
    void SetPositionCount(int count);
    glm::vec3 GetLastPoint() const;
    // The line drawing the points.
    LineRenderer& Line();

    void LateUpdate() override;

private:
    float _timeStep = 0.05f;
    int _maxPoints = 60;
    LayerMask _collisionMask = AllLayers;
    float _displayDuration = INFINITY;

    Ref<LineRenderer> _line;
    // Unscaled seconds the shown prediction has left, counted from the frame after it was made.
    float _remaining = INFINITY;
    std::int64_t _predictedFrame = -1;
};

}  // namespace Engine
