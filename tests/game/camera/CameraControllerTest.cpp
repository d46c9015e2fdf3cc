// The camera controller on its own: three virtual cameras, the controller, the bus.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/camera/CameraController.h"
#include "game/core/events/Events.h"
#include "game/flow/config/ConfigurationLoader.h"
#include "tests/support/GameWorld.h"
#include "tests/support/GlmExpect.h"

using namespace Game;
using namespace Game::Events;
using Engine::TypeId;
using Engine::TypeOf;
using Engine::VirtualCamera;
using Testing::ExpectNear;

namespace {

// The tests drive a CameraController by raising events and read the result from its current state,
// the priorities of three virtual cameras and the ragdoll camera's targets and pose. A shot runs
// in a fixed order: the switch to the ragdoll view, then the target event, which carries the body
// to follow and a pose to keep. Leaving that view clears the targets at once but puts the camera
// back to the kept pose only after this many seconds. Rig patches the value into the
// configuration, so the waits below do not depend on the game's own setting.
constexpr float kTimeToRestore = 1.0f;

// A configuration and a controller with the given cameras; no level around them.
struct Rig {
    // This has to stay the first member: members are initialised in declaration order, and the
    // ones below create their objects in its world.
    Testing::GameWorld game{
        {.patches = {{"CameraBehaviourConfig", {{"timeToRestore", kTimeToRestore}}}}}};
    VirtualCamera* aim;
    VirtualCamera* ragdoll;
    // Null when the rig is built without a merge camera.
    VirtualCamera* merge;
    CameraController* controller;
    Engine::Transform& body;

    explicit Rig(bool withMerge = true)
        : aim(&Shot("AimVC")),
          ragdoll(&Shot("RagdollVC")),
          merge(withMerge ? &Shot("MergeVC") : nullptr),
          controller(&game.World().Create("CameraController").AddComponent<CameraController>()),
          body(game.World().Create("Body").GetTransform()) {
        // The configuration and the cameras are in place before the controller is initialised and
        // started, because a camera missing by then switches it off.
        LoadConfiguration(game.GetEngine());
        controller->Model().SetAimVC(aim);
        controller->Model().SetRagdollVC(ragdoll);
        controller->Model().SetMergeVC(merge);
        controller->InitController();
        controller->StartController();
    }

    VirtualCamera& Shot(const char* name) {
        auto& shot = game.World().Create(name).AddComponent<VirtualCamera>();
        // 1 is the resting priority; the current view's camera is raised to 10.
        shot.SetPriority(1);
        return shot;
    }

    // Gives the dynamic type of the current state, or an empty TypeId when there is none, so a
    // comparison fails cleanly instead of dereferencing null.
    TypeId State() const {
        return controller->CurrentState() ? TypeId::OfObject(*controller->CurrentState())
                                          : TypeId();
    }

    // With the default delay the switch is complete when this returns, so a test can check
    // straight away; any other delay needs frames stepped first.
    template <class S>
    void Switch(float delay = 0.0f) {
        game.Raise(CameraEvents::OnSwitchCameraState(TypeOf<S>(), delay));
    }

    // The level's shot: the switch, then the target with the main camera's pose.
    void Shoot(glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        // The switch must come first: the ragdoll view listens for the target only while it is
        // current, so a target raised earlier would be lost.
        Switch<RagdollCameraState>();
        game.Raise(CameraEvents::OnCameraTargetSet(Engine::Ref<Engine::Transform>(body), position,
                                                   rotation));
    }

    glm::vec3 RagdollPosition() const { return ragdoll->GetTransform().Position(); }
};

TEST(CameraController, EachViewRaisesItsCameraWhileCurrent) {
    Rig rig;
    // Starting the controller enters the None state, which is a real state and not the absence of
    // one.
    EXPECT_EQ(rig.State(), TypeOf<NoneCameraState>());
    EXPECT_TRUE(rig.controller->Enabled());
    struct Step {
        TypeId state;
        int aim, ragdoll, merge;
    };
    // Each row lists the priorities expected after the switch. The view being left drops back to 1
    // in the same raise, and None raises no camera.
    const Step steps[] = {
        {TypeOf<MergeCameraState>(), 1, 1, 10},   {TypeOf<AimCameraState>(), 10, 1, 1},
        {TypeOf<RagdollCameraState>(), 1, 10, 1}, {TypeOf<AimCameraState>(), 10, 1, 1},
        {TypeOf<NoneCameraState>(), 1, 1, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.state.Name());
        // The state is a run-time value here, so the event is raised directly instead of through
        // Switch, which takes it as a template argument.
        rig.game.Raise(CameraEvents::OnSwitchCameraState(s.state, 0.0f));
        EXPECT_EQ(rig.State(), s.state) << "delay 0 switches within the raise";
        EXPECT_EQ(rig.aim->Priority(), s.aim);
        EXPECT_EQ(rig.ragdoll->Priority(), s.ragdoll);
        EXPECT_EQ(rig.merge->Priority(), s.merge);
    }
}

TEST(CameraController, AnyDelayButZeroSwitchesThroughAWaitingRoutine) {
    struct Case {
        float delay;
        int framesStillWaiting;  // after the raise's frame
    };
    // A negative delay waits too, since only exactly 0 skips the routine. The first two cases
    // switch on the next frame; 0.5 s is 30 frames, so 29 still wait and the 30th switches.
    const Case cases[] = {{-1.0f, 0}, {0.0001f, 0}, {0.5f, 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        Rig rig;
        // Starting from a known view makes it visible that the delayed switch has not happened
        // yet.
        rig.Switch<MergeCameraState>();
        rig.Switch<AimCameraState>(c.delay);
        EXPECT_EQ(rig.State(), TypeOf<MergeCameraState>());
        rig.game.World().StepFrames(c.framesStillWaiting);
        EXPECT_EQ(rig.State(), TypeOf<MergeCameraState>());
        rig.game.World().StepFrames(1);
        EXPECT_EQ(rig.State(), TypeOf<AimCameraState>());
        EXPECT_EQ(rig.aim->Priority(), 10);
    }
}

TEST(CameraController, TheRagdollViewFollowsTheShotAndRestoresItsPoseLater) {
    Rig rig;
    rig.Switch<AimCameraState>();
    // A place that differs from the shot's pose, so a restore shows up as a move. No frame runs
    // until the view is left, so following cannot move the camera either.
    rig.ragdoll->GetTransform().SetPosition({7, 7, 7});
    const glm::quat turned = Engine::QuaternionFromEuler({10, 20, 0});
    rig.Shoot({1, 2, 3}, turned);
    EXPECT_EQ(rig.ragdoll->Priority(), 10);
    EXPECT_EQ(rig.aim->Priority(), 1);
    EXPECT_EQ(rig.ragdoll->Follow(), &rig.body);
    EXPECT_EQ(rig.ragdoll->LookAt(), &rig.body);
    ExpectNear(rig.RagdollPosition(), {7, 7, 7});  // no restore was ever scheduled

    // Leaving the view lowers the priority and clears both targets at once, while the pose waits
    // for the restore time.
    rig.Switch<AimCameraState>();  // the stickman is switched off
    EXPECT_EQ(rig.ragdoll->Priority(), 1);
    EXPECT_EQ(rig.aim->Priority(), 10);
    EXPECT_EQ(rig.ragdoll->Follow(), nullptr);
    EXPECT_EQ(rig.ragdoll->LookAt(), nullptr);
    // The checks stand on both sides of the 1 s wait, at 0.9 s and at 1.1 s.
    rig.game.World().StepSeconds(kTimeToRestore - 0.1f);
    ExpectNear(rig.RagdollPosition(), {7, 7, 7});
    rig.game.World().StepSeconds(0.2f);
    ExpectNear(rig.RagdollPosition(), {1, 2, 3});
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(rig.ragdoll->GetTransform().Rotation(), turned)), 1.0f, 1e-5f);

    // A target raised while another view is current reaches nobody.
    rig.game.Raise(CameraEvents::OnCameraTargetSet(Engine::Ref<Engine::Transform>(rig.body),
                                                   glm::vec3(9), glm::quat(1, 0, 0, 0)));
    EXPECT_EQ(rig.ragdoll->Follow(), nullptr);
}

TEST(CameraController, ANextShotBeforeTheRestoreRestoresAtOnceAndCancelsIt) {
    Rig rig;
    rig.Switch<AimCameraState>();
    rig.Shoot({1, 2, 3});
    // Leaving the first shot schedules a restore to (1, 2, 3).
    rig.Switch<AimCameraState>();
    rig.ragdoll->GetTransform().SetPosition({7, 7, 7});  // where the follow left it
    // Half of the wait is still left, so the restore is pending when the next shot begins.
    rig.game.World().StepSeconds(kTimeToRestore / 2);

    rig.Switch<RagdollCameraState>();
    ExpectNear(rig.RagdollPosition(), {1, 2, 3});  // restored on entry
    // This shot's body is gone already: nothing to follow, so only a restore could move it.
    rig.game.Raise(CameraEvents::OnCameraTargetSet(Engine::Ref<Engine::Transform>(),
                                                   glm::vec3(4, 5, 6), glm::quat(1, 0, 0, 0)));
    rig.ragdoll->GetTransform().SetPosition({8, 8, 8});
    // This takes the time to 1.5 s after the first exit, well past the moment when the old restore
    // was due.
    rig.game.World().StepSeconds(kTimeToRestore);
    ExpectNear(rig.RagdollPosition(), {8, 8, 8});  // the cancelled restore never runs

    // From now on every entry restores the last stored pose.
    rig.Switch<AimCameraState>();
    // The event without a body still stored its pose, so this exit's restore goes to (4, 5, 6).
    rig.game.World().StepSeconds(kTimeToRestore + 0.1f);
    ExpectNear(rig.RagdollPosition(), {4, 5, 6});
    // Nothing is pending any more, so the next entry has to use the stored pose, which outlives a
    // finished restore.
    rig.ragdoll->GetTransform().SetPosition({0, 0, 0});
    rig.Switch<RagdollCameraState>();
    ExpectNear(rig.RagdollPosition(), {4, 5, 6});
}

TEST(CameraController, AimingAgainEndsTheRagdollViewAtOnce) {
    Rig rig;
    rig.Switch<AimCameraState>();
    rig.game.Raise(PlayerEvents::OnAimingStateEnter());
    EXPECT_EQ(rig.State(), TypeOf<AimCameraState>());
    rig.Shoot({0, 0, 0});
    // No switch event is raised here: the ragdoll view itself answers the aiming event by going to
    // the aim view.
    rig.game.Raise(PlayerEvents::OnAimingStateEnter());
    EXPECT_EQ(rig.State(), TypeOf<AimCameraState>());
    EXPECT_EQ(rig.ragdoll->Priority(), 1);
    // The exit dropped the listeners: a later aiming or target does nothing.
    rig.Switch<MergeCameraState>();
    rig.game.Raise(PlayerEvents::OnAimingStateEnter());
    EXPECT_EQ(rig.State(), TypeOf<MergeCameraState>());
}

TEST(CameraController, AMissingCameraSwitchesTheControllerOffButTheViewsStillChange) {
    Rig rig(false);
    EXPECT_FALSE(rig.controller->Enabled());
    EXPECT_TRUE(rig.game.Log().Contains("_mergeVC")) << "the error names the missing camera";
    // There is no merge camera to raise, but the state is entered all the same.
    rig.Switch<MergeCameraState>();
    EXPECT_EQ(rig.State(), TypeOf<MergeCameraState>());
    rig.Switch<AimCameraState>(0.5f);
    // The delayed switch runs to its end although the controller is disabled.
    rig.game.World().StepSeconds(0.6f);
    EXPECT_EQ(rig.State(), TypeOf<AimCameraState>());
    EXPECT_EQ(rig.aim->Priority(), 10);
    rig.Shoot({1, 1, 1});
    EXPECT_EQ(rig.ragdoll->Priority(), 10);
    EXPECT_EQ(rig.ragdoll->Follow(), &rig.body);
}

TEST(CameraController, ADestroyedControllerLeavesNothingBehind) {
    // Listener counts belong to the event types and are shared by all rigs, so they are taken
    // before any rig exists and compared with later, instead of expecting zero.
    const std::size_t switches = EventHolder<CameraEvents::OnSwitchCameraState>::ListenerCount();
    const std::size_t targets = EventHolder<CameraEvents::OnCameraTargetSet>::ListenerCount();
    const std::size_t aiming = EventHolder<PlayerEvents::OnAimingStateEnter>::ListenerCount();
    // Destroyed in the ragdoll view (its listeners are in) or after it (a restore is pending).
    for (bool inRagdollView : {true, false}) {
        SCOPED_TRACE(inRagdollView ? "in the ragdoll view" : "with a restore pending");
        Rig rig;
        rig.Switch<AimCameraState>();
        rig.Shoot({1, 2, 3});
        if (!inRagdollView)
            rig.Switch<AimCameraState>();
        // In both passes a delayed switch is also waiting when the controller is destroyed.
        rig.Switch<MergeCameraState>(0.5f);
        rig.ragdoll->GetTransform().SetPosition({7, 7, 7});
        // From here on the controller is gone, so the checks use only the cameras and the listener
        // counts, never State().
        Engine::DestroyImmediate(rig.controller->GetGameObject());

        EXPECT_EQ(EventHolder<CameraEvents::OnSwitchCameraState>::ListenerCount(), switches);
        EXPECT_EQ(EventHolder<CameraEvents::OnCameraTargetSet>::ListenerCount(), targets);
        EXPECT_EQ(EventHolder<PlayerEvents::OnAimingStateEnter>::ListenerCount(), aiming);
        // 2 s is past both the 0.5 s switch and the 1 s restore, so either one would have shown by
        // now.
        rig.game.World().StepSeconds(kTimeToRestore + 1.0f);
        EXPECT_EQ(rig.merge->Priority(), 1) << "the delayed switch never ran";
        ExpectNear(rig.RagdollPosition(), {7, 7, 7});
        // The passes end in different views, so the priority is read here and only checked for
        // staying the same when the events are raised.
        const int aimPriority = rig.aim->Priority();
        rig.Switch<RagdollCameraState>();
        rig.game.Raise(PlayerEvents::OnAimingStateEnter());
        EXPECT_EQ(rig.aim->Priority(), aimPriority);
    }
}

}  // namespace
