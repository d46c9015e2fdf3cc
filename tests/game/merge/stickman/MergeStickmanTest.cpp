// Merge stickmen on a board of real plates: pick-up, drag, drop, put-down and appearance, with
// real physics and tweens in the real frame loop.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Animator.h"
#include "game/merge/MergeStickmanKinds.h"
#include "game/merge/stickman/AnimationMergeSitckmanView.h"
#include "game/merge/stickman/BodyPointsMergeStickman.h"
#include "game/merge/stickman/MotionMergeStickmanView.h"
#include "game/merge/stickman/RagdollMergeStickmanView.h"
#include "game/merge/stickman/RaysMergeStickmanView.h"
#include "tests/game/merge/stickman/StickmanWorld.h"

namespace {

using Engine::Ref;
using Engine::TypeId;
using Engine::TypeOf;
using Game::BabyMergeStickman;
using Game::BaseMergeStickmanController;
using Game::PlateController;
using Game::TeenagerMergeStickman;
using StickmanTesting::Plate;
using StickmanTesting::StickmanWorld;
using StickmanTesting::ViewOf;

// With this rate one physics step covers the whole way to the finger.
const nlohmann::json kFollowAtOnce = {{"motionSpeed", 100}};

// Takes stickmen through the calls of a player's drag in the order they need: PickUp, DragFrame
// for each frame, CheckPlate, then PutDown, after which a tween has to run out before the body is
// at rest. The helpers reach into child objects and views, so the tests can read positions,
// kinematic flags and tween state directly. The fixture lays out three plates whose occupancy and
// effect counters show what each step did to the board. Settings come in as a JSON patch; the
// default one raises the follow rate, so that positions can be predicted after one step.
Engine::Transform& Child(BaseMergeStickmanController& stickman, const char* path1,
                         const char* path2 = nullptr) {
    Engine::Transform* found = stickman.GetTransform().Find(path1);
    if (found != nullptr && path2 != nullptr)
        found = found->Find(path2);
    // Throws instead of returning null, because the helpers below use the result at once.
    if (found == nullptr)
        throw std::runtime_error(std::string("no child ") + path1);
    return *found;
}
Engine::Transform& Mover(BaseMergeStickmanController& s) {
    return Child(s, "Mover");
}
Engine::Rigidbody& MoveRb(BaseMergeStickmanController& s) {
    return *Mover(s).GetComponent<Engine::Rigidbody>();
}
Engine::Transform& Bones(BaseMergeStickmanController& s) {
    // Detached while held, so looked up once, while standing.
    return Child(s, "Model", "Base");
}
Engine::Animator& AnimatorOf(BaseMergeStickmanController& s) {
    return *Child(s, "Model").GetComponent<Engine::Animator>();
}
const std::vector<Ref<Engine::Rigidbody>>& Ragdoll(BaseMergeStickmanController& s) {
    return ViewOf<Game::RagdollMergeStickmanView>(s).RagdollBodyParts();
}

// Each axis is compared by itself, so a failure tells which one is off. The distance between two
// accepted points can be up to about 1.7 times the tolerance.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class MergeStickmanTest : public ::testing::Test {
protected:
    explicit MergeStickmanTest(const nlohmann::json& patch = kFollowAtOnce) : world(patch) {
        // Plates a and b lie two units apart on x, and c lies between them at z 2. Nothing is
        // placed at negative z, so the tests use z -2 as bare ground.
        a = world.AddPlate({-1.0f, 0.0f, 0.0f});
        b = world.AddPlate({1.0f, 0.0f, 0.0f});
        c = world.AddPlate({0.0f, 0.0f, 2.0f});
    }

    // Drags `stickman` until its rays look down from above `point` (the rays look from where
    // the last physics step left the stickman).
    void DragTo(BaseMergeStickmanController& stickman, const glm::vec3& point) {
        world.DragFrame(stickman, point);
        world.DragFrame(stickman, point);
    }
    // Releases as the player does, then lets the put-down tween end.
    void Drop(BaseMergeStickmanController& stickman) {
        // CheckPlate has to come first: it settles which plate the stickman belongs to and moves
        // the root there, and PutDown then starts the tween that brings the body to rest. The
        // extra 0.1 s makes sure the tween has ended.
        stickman.CheckPlate();
        stickman.PutDown();
        world.World().StepSeconds(world.Config().GetPutDownDuration() + 0.1f);
    }

    StickmanWorld world;
    Plate a{}, b{}, c{};
};

TEST_F(MergeStickmanTest, PickUpLetsTheRagdollHangStopsTheAnimatorAndShowsTheBusyEffect) {
    BabyMergeStickman& baby = world.Spawn<BabyMergeStickman>(a);
    world.World().StepFrames(2);
    ASSERT_FALSE(a.controller->IsItFree());
    // While a stickman stands, its parts are kinematic and physics does not move them. The loop
    // after PickUp checks the opposite, so this has to hold first.
    for (const Ref<Engine::Rigidbody>& part : Ragdoll(baby))
        ASSERT_TRUE(part->IsKinematic());
    Engine::Transform& bones = Bones(baby);
    // Read before the pick-up, so that the check counts only what PickUp adds, whatever played
    // earlier.
    const int busyBefore = a.effects->busy;

    baby.PickUp();

    EXPECT_FALSE(AnimatorOf(baby).Enabled());
    EXPECT_EQ(a.effects->busy, busyBefore + 1);
    EXPECT_TRUE(MoveRb(baby).IsKinematic());
    EXPECT_EQ(bones.Parent(), nullptr) << "the bones hang free of the stickman while held";
    for (const Ref<Engine::Rigidbody>& part : Ragdoll(baby))
        EXPECT_FALSE(part->IsKinematic()) << part->Name();
    // Being held does not give up the plate: it stays the stickman's own until another one is
    // claimed.
    EXPECT_EQ(baby.GetPlateUnit(), a.controller);
}

TEST_F(MergeStickmanTest, DragStaysInsideTheLimitsAndReachesTheTargetInOneStep) {
    BabyMergeStickman& baby = world.Spawn<BabyMergeStickman>(a);
    world.World().StepFrames(2);
    const float up = ViewOf<Game::MotionMergeStickmanView>(baby).UpOffsetValue();
    // The held height is the standing height of the mover plus the configured offset. The finger's
    // own y plays no part, as the cases with 7 and -2 show.
    EXPECT_NEAR(up, Mover(baby).Position().y + world.Config().GetUpOffsetValue(), 1e-4f);
    const glm::vec2 x = world.Config().GetPositionXLimits();  // upper, lower
    const glm::vec2 z = world.Config().GetPositionZLimits();  // lower, upper
    struct Case {
        glm::vec3 finger;
        glm::vec3 expected;
    };
    // Each axis is clamped by itself. With an upper x limit of 2, a finger at 5 leaves the mover
    // at 2, and the last case, outside on both axes, ends in the corner.
    const Case cases[] = {
        {{0.5f, 0.0f, 1.0f}, {0.5f, up, 1.0f}},
        {{x.x + 3.0f, 7.0f, 0.0f}, {x.x, up, 0.0f}},
        {{x.y - 3.0f, -2.0f, 0.0f}, {x.y, up, 0.0f}},
        {{0.0f, 0.0f, z.y + 3.0f}, {0.0f, up, z.y}},
        {{0.0f, 0.0f, z.x - 3.0f}, {0.0f, up, z.x}},
        {{x.x + 1.0f, 0.0f, z.x - 1.0f}, {x.x, up, z.x}},
    };
    baby.PickUp();
    // One pick-up serves all the cases. Each starts from where the case before left the mover,
    // which works only because a single step covers the whole way.
    for (const Case& c : cases) {
        world.DragFrame(baby, c.finger);
        ExpectNear(Mover(baby).Position(), c.expected);
    }
}

// The same board with a lower follow rate, so that the mover can be seen part of the way to its
// target.
class SlowFollowTest : public MergeStickmanTest {
protected:
    // 25 per second over a 0.02 s step: half the way each step.
    SlowFollowTest() : MergeStickmanTest({{"motionSpeed", 25}}) {}
};

TEST_F(SlowFollowTest, EachStepCoversTheStepFractionOfTheWay) {
    BabyMergeStickman& baby = world.Spawn<BabyMergeStickman>(a);
    world.World().StepFrames(2);
    baby.PickUp();
    // Read after PickUp, because the way is measured from where the mover is once it is held.
    const glm::vec3 start = Mover(baby).Position();
    const glm::vec3 target(1.0f, ViewOf<Game::MotionMergeStickmanView>(baby).UpOffsetValue(), 1.0f);
    world.DragFrame(baby, target);
    ExpectNear(Mover(baby).Position(), start + (target - start) * 0.5f);
    world.DragFrame(baby, target);
    // The second step covers half of what is left: 0.5 + 0.5 * 0.5 = 0.75. On a way from x -1 to x
    // 1 the mover is at 0 after the first step and at 0.5 after the second.
    ExpectNear(Mover(baby).Position(), start + (target - start) * 0.75f);
}

TEST_F(MergeStickmanTest, DraggingOverAFreePlateClaimsItAndFreesTheOldOne) {
    BabyMergeStickman& baby = world.Spawn<BabyMergeStickman>(a);
    BabyMergeStickman& other = world.Spawn<BabyMergeStickman>(c);
    world.World().StepFrames(2);
    baby.PickUp();

    DragTo(baby, c.position);
    EXPECT_EQ(baby.GetPlateUnit(), a.controller) << "a busy plate is not claimed";

    const int bBusy = b.effects->busy;
    // The claim moves during the drag, before any release: as soon as the rays find the free plate
    // b, the stickman takes it and gives a back.
    DragTo(baby, b.position);
    EXPECT_EQ(baby.GetPlateUnit(), b.controller);
    EXPECT_TRUE(a.controller->IsItFree());
    // DragTo spends two frames on its target, yet a is freed once and b shows busy once, so the
    // plates are told only when the claim changes.
    EXPECT_EQ(a.effects->free, 1);
    EXPECT_FALSE(b.controller->IsItFree());
    EXPECT_EQ(b.effects->busy, bBusy + 1);
    EXPECT_FALSE(c.controller->IsItFree());
    EXPECT_EQ(other.GetPlateUnit(), c.controller);
}

TEST_F(MergeStickmanTest, TheDraggedStickmanLightsThePlateBelowItOneAtATime) {
    BabyMergeStickman& baby = world.Spawn<BabyMergeStickman>(a);
    world.Spawn<BabyMergeStickman>(c);
    world.World().StepFrames(2);
    // Joins the names of all the lit plates, so two plates lit at once would read "ab" and fail
    // the comparison with a single letter.
    const auto lit = [&] {
        return std::string(a.effects->lit ? "a" : "") + (b.effects->lit ? "b" : "") +
               (c.effects->lit ? "c" : "");
    };
    EXPECT_EQ(lit(), "");
    baby.PickUp();
    DragTo(baby, a.position);
    EXPECT_EQ(lit(), "a") << "its own plate, where a release would put it back";
    DragTo(baby, b.position);
    EXPECT_EQ(lit(), "b");
    DragTo(baby, c.position);
    EXPECT_EQ(lit(), "c") << "the plate of the stickman below, busy or not";
    DragTo(baby, {-1.0f, 0.0f, -2.0f});
    EXPECT_EQ(lit(), "") << "over bare ground nothing is lit";
    // Puts the light on over b again just before the release, so the empty text after Drop comes
    // from the drop and not from moving away.
    DragTo(baby, b.position);
    Drop(baby);
    EXPECT_EQ(lit(), "") << "the drop puts the light out";
}

TEST_F(MergeStickmanTest, DropOverNothingGoesBackToTheLastClaimedPlateAndSettles) {
    BabyMergeStickman& baby = world.Spawn<BabyMergeStickman>(a);
    world.World().StepFrames(2);
    Engine::Transform& bones = Bones(baby);
    const std::vector<Ref<Engine::Transform>>& points =
        ViewOf<Game::BodyPointsMergeStickman>(baby).BodyPoints();
    // The standing pose, to which the put-down has to bring the body points back. Local positions
    // are kept because the stickman ends on another plate than the one it started from.
    std::vector<glm::vec3> standing;
    for (const auto& point : points)
        standing.push_back(point->LocalPosition());

    baby.PickUp();
    DragTo(baby, b.position);
    const glm::vec2 x = world.Config().GetPositionXLimits();
    DragTo(baby, {x.x, 0.0f, -2.0f});  // over bare ground
    world.World().StepSeconds(0.5f);   // swinging, so the pose really is lost
    // No plate is below, so the claim made in passing over b stands. The root is at b as soon as
    // CheckPlate returns, before PutDown is called.
    baby.CheckPlate();
    EXPECT_EQ(baby.GetPlateUnit(), b.controller);
    ExpectNear(baby.GetTransform().Position(), b.position);
    baby.PutDown();
    // The mover's body and the bones' parent are switched back within PutDown itself. The pose,
    // the parts and the animator are checked only once the tween has run out.
    EXPECT_FALSE(MoveRb(baby).IsKinematic());
    EXPECT_EQ(bones.Parent(), &Child(baby, "Model"));
    ASSERT_TRUE(ViewOf<Game::MotionMergeStickmanView>(baby).PutDownTween().IsActive());
    world.World().StepSeconds(world.Config().GetPutDownDuration() + 0.1f);

    EXPECT_FALSE(ViewOf<Game::MotionMergeStickmanView>(baby).PutDownTween().IsActive());
    for (const Ref<Engine::Rigidbody>& part : Ragdoll(baby))
        EXPECT_TRUE(part->IsKinematic()) << part->Name();
    for (std::size_t i = 0; i < points.size(); ++i)
        ExpectNear(points[i]->LocalPosition(), standing[i]);
    ExpectNear(bones.Position(), b.position);
    EXPECT_TRUE(AnimatorOf(baby).Enabled());
    EXPECT_EQ(AnimatorOf(baby).CurrentClip(), AnimatorOf(baby).DefaultClip());
    EXPECT_TRUE(a.controller->IsItFree());
    EXPECT_FALSE(b.controller->IsItFree());
}

TEST_F(MergeStickmanTest, DropWithoutPassingAPlateReturnsToThePlatePickedUpFrom) {
    BabyMergeStickman& baby = world.Spawn<BabyMergeStickman>(a);
    world.World().StepFrames(2);
    baby.PickUp();
    // Straight away from plate a along z, so the stickman passes neither b nor c and claims
    // nothing on the way.
    DragTo(baby, {-1.0f, 0.0f, -2.0f});
    Drop(baby);
    EXPECT_EQ(baby.GetPlateUnit(), a.controller);
    ExpectNear(Bones(baby).Position(), a.position);
    EXPECT_FALSE(a.controller->IsItFree());
}

// Collects the events in the order they arrive. The connections sit beside the vectors that the
// handlers write to, so both go out of scope together.
struct Calls {
    std::vector<std::tuple<TypeId, PlateController*, BaseMergeStickmanController*>> matches;
    std::vector<BaseMergeStickmanController*> destroyed;
    Engine::Connections listening;
};

// The handlers capture calls by reference, so it must stay in place while the stickman can still
// fire. Handing the same object to two stickmen gives one shared list, which shows the order
// between them and any event fired twice.
void Listen(BaseMergeStickmanController& stickman, Calls& calls) {
    calls.listening += stickman.SubOnMatchEvent(Game::MergeStickmanModel::MatchHandler::FromLambda(
        [&calls](TypeId kind, PlateController& plate, BaseMergeStickmanController& dragged) {
            // Only addresses are kept, for comparison; they must not be followed once the stickmen
            // have been destroyed.
            calls.matches.emplace_back(kind, &plate, &dragged);
        }));
    calls.listening += stickman.SubOnPreSelfDestroyEvent(
        Game::MergeStickmanModel::PreSelfDestroyHandler::FromLambda(
            [&calls](BaseMergeStickmanController& s) { calls.destroyed.push_back(&s); }));
}

TEST_F(MergeStickmanTest, DropOntoAMatchingStickmanMergesBothAway) {
    BabyMergeStickman& standing = world.Spawn<BabyMergeStickman>(a);
    BabyMergeStickman& dragged = world.Spawn<BabyMergeStickman>(b);
    world.World().StepFrames(2);
    Calls calls;
    Listen(standing, calls);
    Listen(dragged, calls);
    // These refs turn false when their object is destroyed, which the plain references above
    // cannot show. They let the test tell when the destruction really happens.
    Ref<BaseMergeStickmanController> standingRef = standing;
    Ref<BaseMergeStickmanController> draggedRef = dragged;

    dragged.PickUp();
    DragTo(dragged, a.position);
    // The two calls are made here without Drop, which would also run the world on; the checks
    // below need the state before the frame has ended.
    dragged.CheckPlate();
    dragged.PutDown();

    ASSERT_EQ(calls.matches.size(), 1u);
    // The event carries the kind of the result, not of the pair: two babies report a teenager. The
    // plate it names is the partner's, where the result belongs.
    EXPECT_EQ(std::get<0>(calls.matches[0]), TypeOf<TeenagerMergeStickman>());
    EXPECT_EQ(std::get<1>(calls.matches[0]), a.controller);
    EXPECT_EQ(std::get<2>(calls.matches[0]), &dragged);
    // Each leaves the board exactly once, the partner first.
    EXPECT_EQ(calls.destroyed, (std::vector<BaseMergeStickmanController*>{&standing, &dragged}));
    EXPECT_TRUE(b.controller->IsItFree());
    EXPECT_EQ(b.effects->free, 1);
    EXPECT_FALSE(a.controller->IsItFree()) << "the result will stand on the partner's plate";
    EXPECT_TRUE(standingRef && draggedRef) << "destroyed at the end of the frame, not at once";

    world.World().StepFrames(1);
    EXPECT_FALSE(standingRef);
    EXPECT_FALSE(draggedRef);
}

TEST_F(MergeStickmanTest, DropOntoANonMatchingStickmanSnapsBack) {
    BabyMergeStickman& standing = world.Spawn<BabyMergeStickman>(a);
    TeenagerMergeStickman& dragged = world.Spawn<TeenagerMergeStickman>(b);
    world.World().StepFrames(2);
    Calls calls;
    Listen(standing, calls);
    Listen(dragged, calls);

    dragged.PickUp();
    DragTo(dragged, a.position);
    // Drop also runs the world past the put-down, so a merge or a removal that came late would be
    // in calls as well.
    Drop(dragged);

    EXPECT_TRUE(calls.matches.empty());
    EXPECT_TRUE(calls.destroyed.empty());
    EXPECT_EQ(dragged.GetPlateUnit(), b.controller);
    EXPECT_EQ(standing.GetPlateUnit(), a.controller);
    ExpectNear(Bones(dragged).Position(), b.position);
    EXPECT_FALSE(a.controller->IsItFree());
    EXPECT_FALSE(b.controller->IsItFree());
}

TEST_F(MergeStickmanTest, PickingUpDuringThePutDownStopsIt) {
    BabyMergeStickman& baby = world.Spawn<BabyMergeStickman>(a);
    world.World().StepFrames(2);
    baby.PickUp();
    DragTo(baby, {-1.0f, 0.0f, -2.0f});
    baby.CheckPlate();
    baby.PutDown();
    // After two frames the put-down is still under way, which the assert below confirms; otherwise
    // there would be nothing for the second pick-up to stop.
    world.World().StepFrames(2);
    const auto& motion = ViewOf<Game::MotionMergeStickmanView>(baby);
    ASSERT_TRUE(motion.PutDownTween().IsActive());

    baby.PickUp();
    EXPECT_FALSE(motion.PutDownTween().IsActive());
    // Waits longer than the stopped tween would have lasted. If its final step still ran, it would
    // switch the animator on and make the parts kinematic while the stickman is in hand.
    world.World().StepSeconds(world.Config().GetPutDownDuration() + 0.2f);
    EXPECT_FALSE(AnimatorOf(baby).Enabled()) << "no final release after the stopped put-down";
    for (const Ref<Engine::Rigidbody>& part : Ragdoll(baby))
        EXPECT_FALSE(part->IsKinematic());
}

TEST_F(MergeStickmanTest, InstantiatedAgainRestartsTheAppearanceFromNothing) {
    BabyMergeStickman& baby = world.Spawn<BabyMergeStickman>(a);
    auto& animation = ViewOf<Game::AnimationMergeSitckmanView>(baby);
    Engine::Transform& model = animation.GetTransform();
    world.World().StepFrames(3);
    // The model must already have some size, or the zero scale after Instantiated would not show a
    // restart.
    ASSERT_GT(model.LocalScale().x, 0.0f);
    // A copy, because the view holds a new sequence after Instantiated. This one still refers to
    // the first and can be asked whether it was stopped.
    const Engine::Sequence first = animation.AppearanceSequence();

    baby.Instantiated();
    ExpectNear(model.LocalScale(), glm::vec3(0.0f), 1e-6f);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(animation.AppearanceSequence().IsActive());

    const auto& config = world.Config();
    // The appearance has two stages: the scale reaches GetTargetScaleIn at the end of the first
    // and the default scale at the end of the second. Only the second wait gets 0.05 s on top,
    // since extra time here would already run into the second stage.
    world.World().StepSeconds(config.GetTargetScaleInDuration());
    ExpectNear(model.LocalScale(), config.GetTargetScaleIn(), 1e-3f);
    world.World().StepSeconds(config.GetTargetScaleOutDuration() + 0.05f);
    ExpectNear(model.LocalScale(), animation.DefaultLocalScale(), 1e-6f);
}

TEST(MergeStickmanSetUpTest, AMissingReferenceDisablesTheComponent) {
    StickmanWorld world;
    struct Case {
        const char* name;
        // Returns the component that is expected to be disabled, which need not be the controller:
        // in the last two cases it is the view that lacks a reference.
        std::function<Engine::Component&(Engine::GameObject&)> build;
        const char* message;
    };
    const Case cases[] = {
        {"controller without its view",
         [](Engine::GameObject& root) -> Engine::Component& {
             auto& controller = root.AddComponent<BabyMergeStickman>();
             // The list has one entry and that entry is empty, so the message names it by its
             // index, 0.
             controller.SetViews({Ref<Game::MergeStickmanView>()});
             return controller;
         },
         "_views[0] is missing"},
        {"rays view without its source",
         [](Engine::GameObject& root) -> Engine::Component& {
             auto& controller = root.AddComponent<BabyMergeStickman>();
             auto& rays = root.AddComponent<Game::RaysMergeStickmanView>();
             controller.SetViews({Ref<Game::MergeStickmanView>(&rays)});
             return rays;
         },
         "_raySource is missing"},
        {"motion view without its handle",
         [](Engine::GameObject& root) -> Engine::Component& {
             auto& controller = root.AddComponent<BabyMergeStickman>();
             auto& motion = root.AddComponent<Game::MotionMergeStickmanView>();
             // The transform is supplied so that the rigidbody is the one reference left out of
             // this view.
             motion.SetMoveTr(&root.GetTransform());
             controller.SetViews({Ref<Game::MergeStickmanView>(&motion)});
             return motion;
         },
         "_moveRb is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All the cases share one log, so a message from an earlier case could otherwise satisfy
        // the check of a later one.
        world.World().Log().Clear();
        Engine::GameObject& root = world.World().Create(c.name);
        // Kept inactive while build adds the components and sets their references, so the object
        // is switched on only when its setup is as the case wants it.
        root.SetActive(false);
        Engine::Component& failing = c.build(root);
        root.SetActive(true);
        // A missing reference does not throw out of SetActive: the component ends up disabled and
        // the reason is in the log.
        EXPECT_FALSE(failing.Enabled());
        EXPECT_TRUE(world.World().Log().Contains(c.message));
    }
}

}  // namespace
