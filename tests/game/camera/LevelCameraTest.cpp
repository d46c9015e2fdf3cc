// The level's camera rig in the composed game: which view the main camera shows in each phase.

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/camera/CameraController.h"
#include "game/camera/MainCameraPose.h"
#include "game/core/events/Events.h"
#include "game/throwing/BaseThrowStickmanController.h"
#include "game/throwing/LaunchPoint.h"
#include "game/throwing/PlayerController.h"
#include "game/throwing/PlayerThrowView.h"
#include "tests/support/GameWorld.h"
#include "tests/support/GlmExpect.h"
#include "tests/support/LevelRun.h"

using namespace Game;
using namespace Game::Events;
using Engine::TypeOf;
using Engine::VirtualCamera;
using Testing::ExpectNear;
using Testing::GameWorld;

namespace {

// Takes the first three numbers of a JSON array as x, y, z. The array must hold at least three,
// because operator[] on a const json does not check the index.
glm::vec3 Vec(const nlohmann::json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// The shipped rig's shot of `name` ("merge", "aim").
const nlohmann::json& ShippedShot(const char* name) {
    // Parsed on the first call and kept for the rest of the run, so the references handed out
    // below stay valid across tests.
    static const nlohmann::json level = Engine::ParseJsonFile(
        std::filesystem::path(STICKFLING_SOURCE_DIR) / "content" / "levels" / "Level1.json");
    return level["camera"][name];
}

// Finds a virtual camera by the name of its game object. It throws instead of returning null, so
// callers can use the result directly and a misnamed shot fails the test with that name in the
// message.
VirtualCamera& Shot(GameWorld& game, const char* name) {
    for (VirtualCamera* shot : game.GetEngine().FindObjectsOfType<VirtualCamera>())
        if (shot->GetGameObject().Name() == name)
            return *shot;
    throw std::runtime_error(std::string("no virtual camera ") + name);
}

// Compares the main camera with the shot, not the virtual camera that holds it, so a check passes
// only if the view really reached the screen's camera. Angles get a looser tolerance than
// positions.
void ExpectShows(const nlohmann::json& shot) {
    const Engine::Camera& main = Engine::Camera::RequireMain();
    ExpectNear(main.GetTransform().Position(), Vec(shot["position"]), 1e-4f);
    ExpectNear(main.GetTransform().EulerAngles(), Vec(shot["rotation"]), 1e-2f);
    EXPECT_NEAR(main.FieldOfView(), shot["fieldOfView"].get<float>(), 1e-4f);
}

TEST(LevelCamera, TheMergePhaseShowsTheBoardWithoutABlend) {
    GameWorld game({.seed = Testing::ReturningPlayer(1)});
    game.Start();
    ASSERT_EQ(game.CameraState(), TypeOf<MergeCameraState>());
    EXPECT_TRUE(game.GetEngine().FindObjectOfType<CameraController>()->Enabled());
    EXPECT_EQ(Shot(game, "MergeVC").Priority(), 10);
    auto* brain = game.GetEngine().FindObjectOfType<Engine::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &Shot(game, "MergeVC"));
    // The test steps no frame between Start and these checks, so the merge view has to be in place
    // already and not on its way there.
    EXPECT_FALSE(brain->IsBlending());
    ExpectShows(ShippedShot("merge"));
}

TEST(LevelCamera, TheThrowPhaseBlendsToTheAimingViewAndAShotFollowsTheBody) {
    GameWorld game({.seed = Testing::ReturningPlayer(1)});
    game.Start();
    game.Raise(UIEvents::OnStartEvent());
    ASSERT_EQ(game.CameraState(), TypeOf<AimCameraState>());
    // The state has changed with the event itself, but the blend is looked for only after a frame
    // has run.
    game.World().StepFrames(1);
    auto* brain = game.GetEngine().FindObjectOfType<Engine::CameraBrain>();
    EXPECT_TRUE(brain->IsBlending());
    // The full blend time comes on top of the frame already stepped, so the blend must be over by
    // the next line.
    game.World().StepSeconds(brain->BlendTime());
    EXPECT_FALSE(brain->IsBlending());
    ExpectShows(ShippedShot("aim"));

    // A shot as the level makes it: the main camera's pose, the switch, the target.
    Engine::Transform& body = game.World().Create("Body").GetTransform();
    body.SetPosition({0, 2, 10});
    // Taken once the blend has ended, so it is the aiming pose. It goes out with the target below
    // and is compared again at the end of the test.
    const CameraPose pose = MainCameraPose(game.GetEngine());
    ExpectNear(pose.position, Vec(ShippedShot("aim")["position"]), 1e-4f);
    game.Raise(CameraEvents::OnSwitchCameraState(TypeOf<RagdollCameraState>(), 0.0f));
    game.Raise(CameraEvents::OnCameraTargetSet(Engine::Ref<Engine::Transform>(body), pose.position,
                                               pose.rotation));
    // The body never moves, so four seconds give the following camera time to settle on a fixed
    // point. What is left of the approach is why the checks below allow a hundredth.
    game.World().StepSeconds(4.0f);
    VirtualCamera& ragdoll = Shot(game, "RagdollVC");
    // The camera should sit at the body plus the follow offset. From there the way to the body is
    // the negated offset, which is the forward direction expected below.
    const glm::vec3 framing = glm::vec3(0, 2, 10) + ragdoll.FollowOffset();
    ExpectNear(ragdoll.GetTransform().Position(), framing, 1e-2f);
    ExpectNear(Engine::Camera::Main()->GetTransform().Position(), framing, 1e-2f);
    ExpectNear(Engine::Camera::Main()->GetTransform().Forward(),
               glm::normalize(-ragdoll.FollowOffset()), 1e-2f);

    // Switched off: back to aiming, and later the ragdoll shot waits at the aiming pose again.
    game.Raise(PlayerEvents::OnStickmanDiactivated());
    EXPECT_EQ(game.CameraState(), TypeOf<AimCameraState>());
    game.World().StepSeconds(5.0f);
    ExpectShows(ShippedShot("aim"));
    // The body is still at z = 10, so a ragdoll camera that went on following it would fail here.
    ExpectNear(ragdoll.GetTransform().Position(), pose.position, 1e-4f);
}

// Drives the camera through its states by events alone and compares the log lines, once with the
// camera logs switched on and once with them off.
TEST(LevelCamera, TheStatesLogTheirEntriesAndExitsInOrderUnderTheCameraSwitch) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        GameWorld game(
            {.patches = {{"GameConfig", {{"logsSettings", {{"isCameraLogsEnabled", on}}}}}},
             .seed = Testing::ReturningPlayer(1)});
        game.Start();
        game.Raise(UIEvents::OnStartEvent());
        game.Raise(CameraEvents::OnSwitchCameraState(TypeOf<RagdollCameraState>(), 0.0f));
        // Leads from the ragdoll view back to aiming, which gives the list its last exit and
        // entry.
        game.Raise(PlayerEvents::OnAimingStateEnter());
        std::vector<std::string> lines;
        // Other parts of the game log at Info too. Since rfind with position 0 can match only at
        // the start of a line, this keeps just the lines that begin with the camera prefix.
        for (const std::string& line : game.Log().Lines(Engine::LogLevel::Info))
            if (line.rfind("Camera - ", 0) == 0)
                lines.push_back(line);
        // Four states are entered and left, then aiming is entered again: nine lines. The last
        // entry has no exit because the game is still in that state.
        const std::vector<std::string> expected{
            "Camera - NoneCameraState - OnEnter",    "Camera - NoneCameraState - OnExit",
            "Camera - MergeCameraState - OnEnter",   "Camera - MergeCameraState - OnExit",
            "Camera - AimCameraState - OnEnter",     "Camera - AimCameraState - OnExit",
            "Camera - RagdollCameraState - OnEnter", "Camera - RagdollCameraState - OnExit",
            "Camera - AimCameraState - OnEnter"};
        EXPECT_EQ(lines, on ? expected : std::vector<std::string>{});
    }
}

TEST(LevelCamera, BadRigDataNamesTheFileAndTheField) {
    struct Case {
        nlohmann::json camera;
        const char* pointer;
    };
    // Each case spoils one field, and its pointer is the path of that field inside the level file.
    // A follow damping of -0.5 on the ragdoll shot, for example, must be reported at
    // /camera/ragdoll/followDamping.
    const Case cases[] = {
        {{{"blendEase", "Wobbly"}}, "/camera/blendEase"},
        {{{"blendTime", -1}}, "/camera/blendTime"},
        {{{"aim", {{"priority", nullptr}}}}, "/camera/aim/priority"},
        {{{"ragdoll", {{"followDamping", -0.5}}}}, "/camera/ragdoll/followDamping"},
        {{{"merge", {{"fieldOfView", 170}}}}, "/camera/merge/fieldOfView"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        GameWorld game({.patches = {{"levels/Level1", {{"camera", c.camera}}}}});
        try {
            game.Start();
            // Reached only if Start accepts the bad data. An exception of another type is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << "no error";
        } catch (const Engine::ContentError& error) {
            // The file is matched by a part of its name, since the error may carry a longer path,
            // while the pointer must match exactly.
            EXPECT_NE(error.File().find("Level1.json"), std::string::npos) << error.File();
            EXPECT_EQ(error.Pointer(), c.pointer);
        }
    }
}

TEST(LevelCamera, TheWayBackFromFollowingAThrowPassesOverTheSlingshotNotThroughIt) {
    // Two Muscular: one thrown at the wall, the other loaded in the rig while the camera comes
    // back. Every frame of the blend back keeps the camera clear of the loaded stickman, which
    // never fills the screen.
    Testing::GameWorld game(Testing::ThrowPhaseOptions(
        0, {{"BabyStickmanKey", 0}, {"MuscularStickmanKey", 2}}, Testing::ThrowScript(1)));
    Testing::EnterThrowPhase(game);
    auto* rig = game.GetEngine().FindObjectOfType<Game::PlayerController>();
    const auto* launch = rig->GetGameObject().GetComponentInChildren<Game::LaunchPoint>();
    auto* brain = game.GetEngine().FindObjectOfType<Engine::CameraBrain>();
    const Engine::Camera& camera = *Engine::Camera::Main();
    // `followed` stays set once the ragdoll view has been seen. It separates the aiming before the
    // throw from the aiming after it.
    bool followed = false, cameBack = false;
    float nearest = 1e9f, tallest = 0.0f;
    // At most 600 frames, so a throw that never ends makes the test fail instead of hang.
    for (int frame = 0; frame < 600 && !cameBack; ++frame) {
        game.World().StepFrames(1);
        if (game.CameraState() == TypeOf<RagdollCameraState>())
            followed = true;
        // Only aiming frames after the follow are measured; the view before the throw and the
        // flight itself do not count.
        if (!followed || game.CameraState() != TypeOf<AimCameraState>())
            continue;
        nearest = std::min(nearest, glm::distance(camera.GetTransform().Position(),
                                                  launch->GetTransform().Position()));
        // The loaded stickman's height on the screen, from its feet to above its head.
        const Game::BaseThrowStickmanController* loaded =
            rig->GetGameObject().GetComponent<Game::PlayerThrowView>()->GetCurrentController();
        // There may be no stickman loaded in a given frame, and then only the distance is
        // measured.
        if (loaded != nullptr) {
            const glm::vec3 feet = loaded->GetTransform().Position();
            const glm::vec3 head = feet + glm::vec3(0, 1.9f, 0);
            const glm::vec3 a = camera.WorldToScreenPoint(feet);
            const glm::vec3 b = camera.WorldToScreenPoint(head);
            // In front of the camera, the part of it inside the screen.
            const float low = std::max(0.0f, std::min(a.y, b.y));
            // Clipped to a screen 1280 high: feet at -200 and head at 500 count as 0 to 500, a
            // share of about 0.39.
            const float high = std::min(1280.0f, std::max(a.y, b.y));
            // A point behind the camera has no meaningful screen height, so both ends must be in
            // front. With both ends above the screen, say 1400 and 1500, low is 1400 and high
            // 1280, and the frame is skipped.
            if (a.z > 0.0f && b.z > 0.0f && high > low)
                tallest = std::max(tallest, (high - low) / 1280.0f);
        }
        // Read after measuring, so the last frame of the way back is counted as well. It relies on
        // the blend having begun by the end of the first aiming frame; otherwise the loop would
        // stop after one sample.
        cameBack = !brain->IsBlending();
    }
    // Needed before the limits below: with no frame measured, nearest would still be 1e9 and
    // tallest 0, and both checks would pass without testing anything.
    ASSERT_TRUE(followed && cameBack);
    EXPECT_GT(nearest, 3.9f) << "metres from the launch point";
    EXPECT_LT(tallest, 0.5f) << "share of the screen's height";
}

}  // namespace
