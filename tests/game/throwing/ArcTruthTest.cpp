// The path preview tells the truth: on the first level, for a light and a heavy stickman and a
// table of aims, the drawn arc ends, on screen, where the thrown stickman's body first touches
// something, and never passes through the wall or the platform.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/trajectory/TrajectoryPredictor.h"
#include "game/core/events/Events.h"
#include "game/core/storage/StorageKeys.h"
#include "game/throwing/BaseThrowStickmanController.h"
#include "game/throwing/PlayerController.h"
#include "game/throwing/PlayerRotationView.h"
#include "game/throwing/PlayerThrowView.h"
#include "tests/support/LevelRun.h"

namespace {

using namespace Game;
using namespace Game::Events;

constexpr int kThrowStickmanLayer = 11;

// The distance from `p` to the segment from `a` to `b`, in the plane.
float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0.0f ? glm::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * t);
}

struct Aim {
    const char* name;
    float pitch, yaw;  // signed degrees of the rig's rotation point
};

struct Measured {
    // Pixels, in the aim view, between the arc's end and the real first touch.
    float screenError = 0.0f;
    // What the sphere along the drawn arc overlaps before its end: the wall, a figure, the
    // platform...; nothing, when the arc passes through nothing.
    std::string passedThrough;
};

// Level 1 in its throw phase with one stickman of `key`; aims at `aim`, previews, throws, and
// follows the body one physics step a frame until its hit sphere first touches something.
Measured ThrowAndMeasure(const std::string& key, const Aim& aim) {
    Testing::GameWorldOptions options = Testing::ThrowPhaseOptions(0, {{key, 1}});
    options.frameTime = 0.02f;  // one physics step a frame
    for (auto& entry : options.seed)
        if (entry.first == StorageKeys::BABY_STICKMAN_KEY && key != entry.first)
            entry.second = 0;
    Testing::GameWorld game(std::move(options));
    Testing::EnterThrowPhase(game);
    game.World().StepSeconds(1.0f);  // the camera has blended to the aim view

    auto* rig = game.GetEngine().FindObjectOfType<PlayerController>();
    auto* rotation = game.GetEngine().FindObjectOfType<PlayerRotationView>();
    BaseThrowStickmanController* stickman =
        rig->GetGameObject().GetComponent<PlayerThrowView>()->GetCurrentController();
    EXPECT_NE(stickman, nullptr);
    if (stickman == nullptr)
        return {};

    const float radius = stickman->GetData()->GetColliderRadius();

    game.Raise(PlayerEvents::OnDrawStart());
    game.Raise(PlayerEvents::OnAimingStart());
    game.World().StepSeconds(0.4f);
    rotation->GetRotationPoint()->SetLocalEulerAngles({aim.pitch, aim.yaw, 0});
    game.Raise(PlayerEvents::OnDrawingProjection());
    auto* predictor = rig->GetGameObject().GetComponentInChildren<Engine::TrajectoryPredictor>();
    EXPECT_GT(predictor->PositionCount(), 1);
    Measured measured;
    const Engine::LayerMask mask =
        Engine::Physics::Get().Layers().CollisionMask(kThrowStickmanLayer);
    const std::vector<glm::vec3> arc = predictor->Line().Positions();
    for (std::size_t i = 0; i + 1 < arc.size(); ++i)
        for (const Engine::Collider* solid :
             Engine::Physics::OverlapSphere(arc[i], 0.9f * radius, mask))
            measured.passedThrough += solid->GetGameObject().Name() + " ";
    const glm::vec3 arcEnd = predictor->GetLastPoint();
    // The aim view, kept: the camera follows the stickman once it is thrown.
    const Engine::Camera& camera = *Engine::Camera::Main();
    const glm::mat4 toClip = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    const glm::vec2 screen(720, 1280);
    const auto onScreen = [&](const glm::vec3& world) {
        const glm::vec4 clip = toClip * glm::vec4(world, 1.0f);
        return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
    };

    game.Raise(PlayerEvents::OnShoot());
    game.Raise(PlayerEvents::OnDrawComplete());
    game.Raise(PlayerEvents::OnAimingStop());
    const Engine::Transform& centre = *stickman->GetBodyCenter();
    glm::vec3 before = centre.Position();
    for (int frame = 0; frame < 300; ++frame) {
        game.World().StepFrames(1);
        const glm::vec3 now = centre.Position();
        if (!Engine::Physics::OverlapSphere(now, radius, mask).empty()) {
            // The touch lies between the last two steps' poses.
            measured.screenError =
                DistanceToSegment(onScreen(arcEnd), onScreen(before), onScreen(now));
            return measured;
        }
        before = now;
    }
    ADD_FAILURE() << "the stickman touched nothing";
    return measured;
}

TEST(ArcTruth, TheArcEndsWhereTheStickmanFirstTouchesSomething) {
    // Rest aim goes at the 6 mm seam between the wall's two units; the others into a wall, past
    // it to the side, over it onto the ground, and low into the platform's front.
    const Aim aims[] = {
        {"rest, at the seam", 0, 0},      {"left wall", 0, -4},
        {"right, past the wall", 0, 12},  {"high, over the wall", -12, 0},
        {"low, into the platform", 5, 0}, {"left and high", -8, -8},
    };
    for (const char* key : {"BabyStickmanKey", "MuscularStickmanKey"}) {
        for (const Aim& aim : aims) {
            SCOPED_TRACE(std::string(key) + ", " + aim.name);
            const Measured m = ThrowAndMeasure(key, aim);
            EXPECT_LT(m.screenError, 4.0f);
            EXPECT_TRUE(m.passedThrough.empty()) << "the arc passes through " << m.passedThrough;
        }
    }
}

}  // namespace
