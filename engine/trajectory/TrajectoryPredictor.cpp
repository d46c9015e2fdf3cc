/*
 * Samples the flight of a body under gravity and linear drag, cuts the path at the first hit its
 * casts report, and shows it on a line renderer for a limited time. Samples come from a closed
 * formula, or from small steps when an integration step is set. Predict3D fills `_path` and
 * `_contact`, hands the points to the line and restarts the countdown that LateUpdate runs. The
 * line's point count tells whether a prediction is showing: the last point and the contact are
 * reported only while it is above zero.
 */
#include "engine/trajectory/TrajectoryPredictor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"

namespace Engine {

glm::vec3 TrajectoryPredictor::PositionAt(const glm::vec3& start, const glm::vec3& velocity,
                                          const glm::vec3& gravity, float linearDrag, float t) {
    // Below this the drag term's division loses more precision than the drag changes the path.
    constexpr float kNoDrag = 1e-6f;
    // The negated test sends a negative or NaN drag to the drag-free formula too.
    if (!(linearDrag > kNoDrag))
        return start + velocity * t + 0.5f * gravity * t * t;
    const double k = linearDrag;
    const double dt = t;
    // (1 - e^(-kt)) / k, kept precise for small k t.
    const auto decay = static_cast<float>(-std::expm1(-k * dt) / k);
    // The velocity at which drag balances gravity. With drag 1, gravity -10 and an upward speed of
    // 10, after 1 s `decay` is 0.632 and the height -10 + 20 * 0.632 = 2.64, against 5 without
    // drag.
    const glm::vec3 terminal = gravity / linearDrag;
    return start + terminal * t + (velocity - terminal) * decay;
}

std::vector<glm::vec3> TrajectoryPredictor::SamplePath(const glm::vec3& start,
                                                       const glm::vec3& velocity,
                                                       const glm::vec3& gravity, float linearDrag,
                                                       float timeStep, int pointCount,
                                                       float integrationStep) {
    std::vector<glm::vec3> points;
    SamplePathInto(points, start, velocity, gravity, linearDrag, timeStep, pointCount,
                   integrationStep);
    return points;
}

void TrajectoryPredictor::SamplePathInto(std::vector<glm::vec3>& points, const glm::vec3& start,
                                         const glm::vec3& velocity, const glm::vec3& gravity,
                                         float linearDrag, float timeStep, int pointCount,
                                         float integrationStep) {
    points.clear();
    if (pointCount < 1 || !(timeStep > 0.0f))
        return;
    points.reserve(static_cast<std::size_t>(pointCount));
    if (!(integrationStep > 0.0f)) {
        for (int i = 0; i < pointCount; ++i)
            points.push_back(
                PositionAt(start, velocity, gravity, linearDrag, static_cast<float>(i) * timeStep));
        return;
    }
    // As the physics steps a body: the drag first, then gravity, then the move.
    const int stepsPerSample =
        std::max(1, static_cast<int>(std::lround(timeStep / integrationStep)));
    // Dividing keeps the factor between 0 and 1 for a positive drag, so drag slows the body but
    // cannot reverse it; drag 1 with a 0.02 s step keeps about 0.98.
    const float kept = linearDrag > 0.0f ? 1.0f / (1.0f + linearDrag * integrationStep) : 1.0f;
    glm::vec3 position = start;
    glm::vec3 speed = velocity;
    points.push_back(position);
    while (static_cast<int>(points.size()) < pointCount) {
        // Samples lie a whole number of steps apart: 0.1 s in steps of 0.03 s gives 3 steps, so
        // 0.09 s. A time step much shorter than one integration step still advances by one.
        for (int step = 0; step < stepsPerSample; ++step) {
            // The move uses the speed just updated. Going up at 10 with gravity -10, no drag and
            // 0.1 s steps, the heights are 0.9 and 1.7, where the exact formula gives 0.95 and
            // 1.8.
            speed = speed * kept + gravity * integrationStep;
            position += speed * integrationStep;
        }
        points.push_back(position);
    }
}

void TrajectoryPredictor::SetTimeStep(float seconds) {
    // Written as a negation so that NaN is rejected as well; the next two setters do the same.
    if (!(seconds > 0.0f))
        throw InvalidOperationError("TrajectoryPredictor::SetTimeStep: give a step above 0 s");
    _timeStep = seconds;
}

void TrajectoryPredictor::SetIntegrationStep(float seconds) {
    if (!(seconds >= 0.0f))
        throw InvalidOperationError(
            "TrajectoryPredictor::SetIntegrationStep: give 0 (the exact flight) or a step above 0 "
            "s");
    _integrationStep = seconds;
}

void TrajectoryPredictor::SetSweepRadius(float metres) {
    if (!(metres >= 0.0f))
        throw InvalidOperationError(
            "TrajectoryPredictor::SetSweepRadius: give 0 (rays) or a radius above 0 m");
    _sweepRadius = metres;
}

void TrajectoryPredictor::SetMaxPoints(int count) {
    if (count < 2)
        throw InvalidOperationError("TrajectoryPredictor::SetMaxPoints: a line needs 2 points");
    _maxPoints = count;
}

std::vector<glm::vec3> TrajectoryPredictor::PredictPath(const glm::vec3& start,
                                                        const glm::vec3& velocity,
                                                        const glm::vec3& gravity, float linearDrag,
                                                        std::optional<glm::vec3>* contact) const {
    std::vector<glm::vec3> points;
    PredictPathInto(points, start, velocity, gravity, linearDrag, contact);
    return points;
}

void TrajectoryPredictor::PredictPathInto(std::vector<glm::vec3>& points, const glm::vec3& start,
                                          const glm::vec3& velocity, const glm::vec3& gravity,
                                          float linearDrag,
                                          std::optional<glm::vec3>* contact) const {
    SamplePathInto(points, start, velocity, gravity, linearDrag, _timeStep, _maxPoints,
                   _integrationStep);
    // Reset before the early return, so a reused optional never keeps the contact of an earlier
    // path. Without a physics module the path stays uncut.
    if (contact != nullptr)
        contact->reset();
    if (GetEngine().GetModule<Physics>() == nullptr)
        return;
    // Each cast after the first starts a little behind its segment: a sample that lands within a
    // surface's collision margin counts as inside it, and a cast from there would miss it.
    constexpr float kOverlap = 0.1f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const glm::vec3 segment = points[i] - points[i - 1];
        const float length = glm::length(segment);
        // Two equal samples have no direction, and dividing by their zero length would give NaN.
        if (length <= 0.0f)
            continue;
        const glm::vec3 unit = segment / length;
        const float back =
            i > 1 ? std::min(kOverlap, glm::length(points[i - 1] - points[i - 2])) : 0.0f;
        // The overlap is added to the cast's length and taken off a sphere's hit distance. For a 1
        // m segment with 0.1 m of overlap, a hit at 0.6 puts the centre 0.5 m past the sample; a
        // hit at 0.05 leaves it on the sample.
        const glm::vec3 origin = points[i - 1] - unit * back;
        RaycastHit hit;
        const bool touched =
            _sweepRadius > 0.0f
                ? Physics::SphereCast(origin, _sweepRadius, unit, length + back, _collisionMask,
                                      hit)
                : Physics::Raycast(origin, unit, length + back, _collisionMask, hit);
        if (!touched)
            continue;
        // The body's centre where it touches, never behind the sample it left from.
        points[i] = _sweepRadius > 0.0f ? points[i - 1] + unit * std::max(0.0f, hit.distance - back)
                                        : hit.point;
        // The touching sample becomes the last point and the later ones are dropped.
        points.resize(i + 1);
        if (contact != nullptr)
            *contact = hit.point;
        break;
    }
}

void TrajectoryPredictor::Predict3D(const glm::vec3& start, const glm::vec3& velocity,
                                    const glm::vec3& gravity, float linearDrag) {
    PredictPathInto(_path, start, velocity, gravity, linearDrag, &_contact);
    Line().SetPositions(_path);
    _remaining = _displayDuration;
    _predictedFrame = GetEngine().GetTime().FrameCount();
}

int TrajectoryPredictor::PositionCount() const {
    // Reads the handle instead of calling Line(), so that asking for the count does not add a
    // component.
    const LineRenderer* line = _line.Get();
    return line != nullptr ? line->PositionCount() : 0;
}

void TrajectoryPredictor::SetPositionCount(int count) {
    // Can only shorten the line; an equal or larger count is ignored.
    if (count < PositionCount())
        Line().SetPositionCount(count);
}

glm::vec3 TrajectoryPredictor::GetLastPoint() const {
    const LineRenderer* line = _line.Get();
    // The zero vector can also be a real point; PositionCount() tells the two apart.
    if (line == nullptr || line->PositionCount() == 0)
        return glm::vec3(0.0f);
    return line->Positions().back();
}

std::optional<glm::vec3> TrajectoryPredictor::ContactPoint() const {
    return PositionCount() > 0 ? _contact : std::nullopt;
}

LineRenderer& TrajectoryPredictor::Line() {
    if (!_line) {
        // A renderer already on the object is reused before a new one is added.
        LineRenderer* line = GetComponent<LineRenderer>();
        _line = line != nullptr ? line : &GetGameObject().AddComponent<LineRenderer>();
    }
    return *_line;
}

void TrajectoryPredictor::LateUpdate() {
    // The frame that made the prediction shows it whatever the duration.
    if (PositionCount() == 0 || _predictedFrame == GetEngine().GetTime().FrameCount())
        return;
    // Unscaled time keeps the countdown independent of the game's time scale. With a duration of 0
    // the line goes at the first LateUpdate of a later frame.
    _remaining -= GetEngine().GetTime().UnscaledDeltaTime();
    if (_remaining <= 0.0f)
        Line().SetPositionCount(0);
}

}  // namespace Engine
