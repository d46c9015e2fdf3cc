// The main camera's projection: screen points to rays and back, headless.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "tests/support/GlmExpect.h"
#include "tests/support/TestWorld.h"

using Engine::Camera;
using Engine::QuaternionFromEuler;
using Testing::TestWorld;

namespace {

using Testing::ExpectNear;

// The euler angles are in degrees and go through QuaternionFromEuler. The name goes into
// SCOPED_TRACE, so a failure inside a loop says which pose it came from.
struct Pose {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
};

// Tests pick some entries by index: poses[0] has to stay unrotated at the origin, because its
// checks read world axes as camera axes, and poses[2] is the one that turns about all three axes.
const Pose poses[] = {
    {"at the origin", {0, 0, 0}, {0, 0, 0}},
    {"aiming view, pitched down", {0, 6, -12}, {25, 0, 0}},
    {"turned and rolled", {3, -2, 7}, {-10, 130, 35}},
    {"looking back", {-4, 1, 20}, {5, 180, 0}},
};

class CameraTest : public testing::Test {
protected:
    // Input is added before the camera, which takes its screen size from that module. All the
    // pixel numbers below rest on 720x1280: the centre is (360, 640).
    CameraTest() {
        _world.GetEngine().AddModule<Engine::Input>();  // the default 720x1280 screen
        _camera = &_world.Create("Main Camera").AddComponent<Camera>();
    }
    // Moves the one shared camera and hands it back. Position and rotation are both overwritten,
    // so nothing of the previous pose carries over to the next turn of a loop.
    Camera& Place(const Pose& pose) {
        _camera->GetTransform().SetPositionAndRotation(pose.position,
                                                       QuaternionFromEuler(pose.euler));
        return *_camera;
    }

    TestWorld _world;
    // Points at a component that lives in _world, so it is good only as long as that object is.
    Camera* _camera = nullptr;
};

TEST_F(CameraTest, RayThroughTheScreenCentreIsTheForwardAxis) {
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        const Camera& camera = Place(pose);
        const Engine::Transform& t = camera.GetTransform();
        const Engine::Ray ray = camera.ScreenPointToRay(glm::vec2(360, 640));
        ExpectNear(ray.direction, t.Forward());
        // The ray starts on the near clip plane, not at the camera's position, so the expected
        // origin is moved forward by the near distance.
        ExpectNear(ray.origin, t.Position() + t.Forward() * camera.NearClipPlane());
        // Viewport points run from 0 to 1 across the screen, so (0.5, 0.5) is the same spot as
        // pixel (360, 640).
        const Engine::Ray viewport = camera.ViewportPointToRay(glm::vec2(0.5f, 0.5f));
        ExpectNear(viewport.direction, t.Forward());
    }
}

TEST_F(CameraTest, AProjectedPointCastsBackThroughItself) {
    // Each z is the depth in front of the camera. It has to stay beyond the near plane, even for
    // the 0.5 entry, or the point would lie behind the ray's origin and the check on along would
    // fail.
    const glm::vec3 offsets[] = {
        {0, 0, 5}, {1.5f, -2, 8}, {-3, 4, 30}, {0.2f, 0.1f, 0.5f}, {-6, -9, 15},
    };
    for (const Pose& pose : poses) {
        const Camera& camera = Place(pose);
        const Engine::Transform& t = camera.GetTransform();
        for (const glm::vec3& offset : offsets) {
            // Points placed in front of the camera, in its own frame.
            const glm::vec3 point = t.Position() + t.Rotation() * offset;
            SCOPED_TRACE(testing::Message() << pose.name << ", offset " << offset.x << ","
                                            << offset.y << "," << offset.z);
            const glm::vec3 screen = camera.WorldToScreenPoint(point);
            // The z of a screen point is the distance along the forward axis in world units, not a
            // 0 to 1 depth. Rotation keeps lengths, so it equals the offset's own z in every pose.
            EXPECT_NEAR(screen.z, offset.z, 1e-4f);

            const Engine::Ray ray = camera.ScreenPointToRay(screen);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // The dot product is a distance only because the direction has unit length, as checked
            // just above. GetPoint(along) is then the ray's nearest point to the target, and what
            // is left is the sideways miss. The allowance grows with depth: 0.003 at z = 30, but
            // 0.00005 at z = 0.5.
            const float along = glm::dot(point - ray.origin, ray.direction);
            EXPECT_GT(along, 0.0f);
            EXPECT_NEAR(glm::distance(ray.GetPoint(along), point), 0.0f, 1e-4f * offset.z);
        }
    }
}

TEST_F(CameraTest, LeftHandedRightIsRightAndUpIsUp) {
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        const Camera& camera = Place(pose);
        const Engine::Transform& t = camera.GetTransform();
        const glm::vec3 ahead = t.Position() + t.Forward() * 10.0f;
        // One step along the camera's own right may change only x, and one step up only y. A
        // mirrored view would put the point on the wrong side of 360 or 640.
        const glm::vec3 right = camera.WorldToScreenPoint(ahead + t.Right());
        const glm::vec3 up = camera.WorldToScreenPoint(ahead + t.Up());
        EXPECT_GT(right.x, 360.0f);
        EXPECT_NEAR(right.y, 640.0f, 1e-2f);
        EXPECT_GT(up.y, 640.0f);
        EXPECT_NEAR(up.x, 360.0f, 1e-2f);
        // A point behind the camera is told apart by its negative z.
        EXPECT_LT(camera.WorldToScreenPoint(t.Position() - t.Forward()).z, 0.0f);
    }
    // In world terms, for the unrotated camera: +X lands right, +Y lands up.
    const Camera& camera = Place(poses[0]);
    // The point is written in plain world numbers here, so a flip shared by Right() and the
    // projection, which would cancel out in the loop above, still shows.
    const glm::vec3 p = camera.WorldToScreenPoint({1, 1, 5});
    EXPECT_GT(p.x, 360.0f);
    EXPECT_GT(p.y, 640.0f);
}

TEST_F(CameraTest, FieldOfViewIsVerticalAndAspectFollowsThePortraitScreen) {
    Camera& camera = Place(poses[0]);
    camera.SetFieldOfView(50.0f);
    EXPECT_FLOAT_EQ(camera.Aspect(), 720.0f / 1280.0f);

    // The top edge of the screen is half the field of view above the forward axis; the right edge
    // is as far out as the aspect says.
    const float tanHalf = std::tan(glm::radians(25.0f));
    // Screen y counts upwards, so 1280 is the top edge. Dividing by z undoes the scaling to unit
    // length, and the unrotated pose lets y and z be read straight from the world direction. tan
    // 25° is about 0.466.
    const glm::vec3 top = camera.ScreenPointToRay(glm::vec2(360, 1280)).direction;
    EXPECT_NEAR(top.y / top.z, tanHalf, 1e-5f);
    const glm::vec3 edge = camera.ScreenPointToRay(glm::vec2(720, 640)).direction;
    // Sideways the slope shrinks by the aspect: 0.466 x 0.5625 is about 0.262.
    EXPECT_NEAR(edge.x / edge.z, tanHalf * 720.0f / 1280.0f, 1e-5f);

    const glm::mat4 projection = camera.ProjectionMatrix();
    // The vertical scale is 1 / 0.466, about 2.14, and the horizontal one is that times 1280/720,
    // about 3.81, so that a square still looks square on the narrow screen.
    EXPECT_NEAR(projection[1][1], 1.0f / tanHalf, 1e-4f);
    EXPECT_NEAR(projection[0][0], projection[1][1] * 1280.0f / 720.0f, 1e-3f);

    camera.SetAspect(2.0f);
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
    camera.ResetAspect();
    camera.SetScreenSize({1000, 500});
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
    // A point straight ahead lands on half the new width, so the size set by hand has replaced the
    // 720 that came from Input.
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, 5}).x, 500.0f, 1e-3f);
}

TEST_F(CameraTest, ProjectionMapsTheClipPlanesToOpenGLDepth) {
    Camera& camera = Place(poses[2]);
    camera.SetNearClipPlane(0.5f);
    camera.SetFarClipPlane(200.0f);
    const Engine::Transform& t = camera.GetTransform();
    // The rightmost matrix applies first: world to camera, then projection. The product is taken
    // after both clip planes are set, since it is a copy that later setters do not touch.
    const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    for (auto [distance, depth] : {std::pair{0.5f, -1.0f}, std::pair{200.0f, 1.0f}}) {
        const glm::vec4 clip =
            viewProjection * glm::vec4(t.Position() + t.Forward() * distance, 1.0f);
        // Only after the division by w does the near plane sit at -1 and the far plane at 1.
        EXPECT_NEAR(clip.z / clip.w, depth, 1e-4f);
    }
    // The two matrices must undo each other. With a pose that is both moved and turned, a wrong
    // translation or a wrongly transposed rotation leaves something off the identity.
    const glm::mat4 identity = camera.WorldToCameraMatrix() * camera.CameraToWorldMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(identity[c][r], c == r ? 1.0f : 0.0f, 1e-5f);

    // The setter accepts a near plane of 300 although the far one is at 200; the pair is checked
    // when the projection is built. Values that are bad by themselves, such as a 180 degree view
    // or a near plane at zero, are refused by their setters at once.
    camera.SetNearClipPlane(300.0f);
    EXPECT_THROW(camera.ProjectionMatrix(), Engine::InvalidOperationError);
    EXPECT_THROW(camera.SetFieldOfView(180.0f), Engine::InvalidOperationError);
    EXPECT_THROW(camera.SetNearClipPlane(0.0f), Engine::InvalidOperationError);
}

TEST(CameraScreen, FollowsTheInputModuleOrTheDefault) {
    {
        TestWorld world;
        auto& camera = world.Create("cam").AddComponent<Camera>();
        EXPECT_EQ(camera.ScreenSize(), glm::ivec2(720, 1280));
    }
    TestWorld world;
    // The scripted source reports a landscape screen, and the camera added afterwards takes both
    // its pixel size and its aspect from it.
    world.GetEngine().AddModule<Engine::Input>(
        std::make_unique<Engine::ScriptedInputSource>(glm::ivec2(1920, 1080)));
    auto& camera = world.Create("cam").AddComponent<Camera>();
    EXPECT_EQ(camera.PixelWidth(), 1920);
    EXPECT_EQ(camera.PixelHeight(), 1080);
    EXPECT_FLOAT_EQ(camera.Aspect(), 1920.0f / 1080.0f);
}

TEST(CameraMain, IsTheFirstEnabledCameraMarkedMain) {
    TestWorld world;
    EXPECT_EQ(Camera::Main(), nullptr);
    // Main answers null when no camera qualifies, while RequireMain throws, for callers that
    // cannot go on without one.
    EXPECT_THROW(Camera::RequireMain(), Engine::InvalidOperationError);

    auto& unmarked = world.Create("ui camera").AddComponent<Camera>();
    auto& disabled = world.Create("old main").AddComponent<Camera>();
    // The mark alone is not enough: a disabled component and an inactive object both keep a marked
    // camera out, so with these three the answer is still null.
    disabled.SetIsMain(true);
    disabled.SetEnabled(false);
    auto& inactive = world.Create("hidden main").AddComponent<Camera>();
    inactive.SetIsMain(true);
    inactive.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);

    auto& main = world.Create("Main Camera").AddComponent<Camera>();
    main.SetIsMain(true);
    auto& second = world.Create("second main").AddComponent<Camera>();
    second.SetIsMain(true);
    // Two cameras qualify now, and the one created first wins.
    EXPECT_EQ(Camera::Main(), &main);
    EXPECT_EQ(&Camera::RequireMain(), &main);

    // This camera was created before the current main one, so it takes over as soon as it is
    // enabled: the order of creation decides, not the order of enabling.
    disabled.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &disabled);
    // The lookup must pass over the destroyed camera to the next that qualifies. The disabled
    // reference dangles from here on and must not be used again.
    Engine::DestroyImmediate(disabled.GetGameObject());
    EXPECT_EQ(Camera::Main(), &main);
    EXPECT_FALSE(unmarked.IsMain());
}

}  // namespace
