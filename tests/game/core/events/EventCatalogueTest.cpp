/*
 * Builds event records directly, without raising any event, and checks that each getter gives back
 * what the constructor was handed. Plain numbers and type identities go through tables of read and
 * expected values; lists, vectors and references are checked one by one. The last part needs a
 * live world, because it destroys an object that a record still refers to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/events/Events.h"
#include "tests/support/TestWorld.h"

using Engine::TypeId;
using Engine::TypeOf;
using Game::MergeStickmanDataResult;
using Game::OtherEvents;
using Game::Events::CameraEvents;
using Game::Events::LevelEvents;
using Game::Events::PlayerEvents;
using Game::Events::UIEvents;

namespace {

// Stand-ins for the classes whose identity the records carry (camera states, stickman kinds).
struct AimProbe {};
// The probes stay empty because only their type identity is used. The checks rely on TypeOf giving
// each of them a different id.
struct RagdollProbe {};
struct BabyProbe {};
struct FatProbe {};

// Every number-valued payload, each given a value of its own so that a getter wired to the
// wrong field shows.
TEST(EventCatalogue, NumberPayloadsReadBackAsGiven) {
    // The getter runs while the table is being filled, on a temporary record that is gone by the
    // time the loop compares. Only the number it returned is kept, beside the number given.
    struct IntCase {
        const char* event;
        int read;
        int given;
    };
    const IntCase counts[] = {
        {"PlayerEvents.OnStickmanCountUpdate.GetValue",
         PlayerEvents::OnStickmanCountUpdate(4).GetValue(), 4},
        {"UIEvents.OnRewardSetEvent.GetCount", UIEvents::OnRewardSetEvent(250).GetCount(), 250},
        {"OtherEvents.OnActiveRagdollsCount.ActiveRagdollCount",
         OtherEvents::OnActiveRagdollsCount(3).ActiveRagdollCount(), 3},
        {"OtherEvents.OnActivatedRagdollCount.ActivatedRagdollCount",
         OtherEvents::OnActivatedRagdollCount(7).ActivatedRagdollCount(), 7},
        {"OtherEvents.OnDeactivatedRagdollsCount.DeactivatedRagdollCount",
         OtherEvents::OnDeactivatedRagdollsCount(9).DeactivatedRagdollCount(), 9},
    };
    for (const IntCase& c : counts)
        EXPECT_EQ(c.read, c.given) << c.event;

    struct FloatCase {
        const char* event;
        float read;
        float given;
    };
    // Compared exactly, without a tolerance: 0.5 and 77 have exact float forms, and a record is
    // expected to hand them back without arithmetic.
    const FloatCase floats[] = {
        {"CameraEvents.OnSwitchCameraState.GetDelay",
         CameraEvents::OnSwitchCameraState(TypeOf<AimProbe>(), 0.5f).GetDelay(), 0.5f},
        {"LevelEvents.OnDestuctionProgressUpdate.GetPercent",
         LevelEvents::OnDestuctionProgressUpdate(77.0f).GetPercent(), 77.0f},
    };
    for (const FloatCase& c : floats)
        EXPECT_EQ(c.read, c.given) << c.event;
}

TEST(EventCatalogue, ClassIdentitiesListsAndReferencesKeepTheirOrderAndDoNotOwn) {
    const CameraEvents::OnSwitchCameraState toRagdoll(TypeOf<RagdollProbe>(), 0.0f);
    EXPECT_EQ(toRagdoll.GetCameraStateType(), TypeOf<RagdollProbe>());
    // Guards the equality checks: if all types shared one id, those would pass whatever the record
    // held.
    EXPECT_NE(toRagdoll.GetCameraStateType(), TypeOf<AimProbe>());

    struct Case {
        const char* event;
        TypeId read;
        TypeId given;
    };
    // Neighbouring rows use different probes, so a getter that returned one fixed type would fail
    // at least one row.
    const Case kinds[] = {
        {"LevelEvents.OnMergeStickmanAdded",
         LevelEvents::OnMergeStickmanAdded(TypeOf<BabyProbe>()).GetStickmanType(),
         TypeOf<BabyProbe>()},
        {"LevelEvents.OnMergeStickmanAddedMerge",
         LevelEvents::OnMergeStickmanAddedMerge(TypeOf<FatProbe>()).GetStickmanType(),
         TypeOf<FatProbe>()},
        {"LevelEvents.OnMergeSticlmanRemoved",
         LevelEvents::OnMergeSticlmanRemoved(TypeOf<BabyProbe>()).GetStickmanType(),
         TypeOf<BabyProbe>()},
    };
    for (const Case& c : kinds)
        EXPECT_EQ(c.read, c.given) << c.event;

    // Both the types and the counts differ, so swapped entries show up, and so does a count paired
    // with the wrong type.
    const LevelEvents::OnMergeStickmanInit init({MergeStickmanDataResult(TypeOf<FatProbe>(), 2),
                                                 MergeStickmanDataResult(TypeOf<BabyProbe>(), 5)});
    // Stops the test here on a wrong size, since the lines below index both entries.
    ASSERT_EQ(init.GetMergeStickmanDataResults().size(), 2u);
    EXPECT_EQ(init.GetMergeStickmanDataResults()[0].GetMergeStickmanType(), TypeOf<FatProbe>());
    EXPECT_EQ(init.GetMergeStickmanDataResults()[0].GetCount(), 2);
    EXPECT_EQ(init.GetMergeStickmanDataResults()[1].GetMergeStickmanType(), TypeOf<BabyProbe>());
    EXPECT_EQ(init.GetMergeStickmanDataResults()[1].GetCount(), 5);

    const LevelEvents::OnMergeStickmanAdd add(MergeStickmanDataResult(TypeOf<BabyProbe>(), 1));
    EXPECT_EQ(add.GetMergeStickmanDataResult().GetMergeStickmanType(), TypeOf<BabyProbe>());
    EXPECT_EQ(add.GetMergeStickmanDataResult().GetCount(), 1);

    // The repeated type is deliberate: a container that dropped duplicates would return two
    // entries instead of three, and one that sorted them would put the two equal ids side by side.
    const std::vector<TypeId> rig{TypeOf<BabyProbe>(), TypeOf<FatProbe>(), TypeOf<BabyProbe>()};
    EXPECT_EQ(LevelEvents::OnInitStickmanContainer(rig).GetTypes(), rig);
    // One component is negative and the vector is longer than 1, so clamping or normalising the
    // input would be noticed.
    EXPECT_EQ(PlayerEvents::OnAiming(glm::vec3(0.25f, -1.5f, 0.0f)).GetInputValue(),
              glm::vec3(0.25f, -1.5f, 0.0f));
    EXPECT_FALSE(PlayerEvents::OnShooted(nullptr).GetController())
        << "a throw may carry no stickman";

    // A record refers to a live object without keeping it: once it is gone the record reads empty.
    Testing::TestWorld world;
    Engine::GameObject& body = world.Create("body centre");
    const glm::vec3 position(1.0f, 2.0f, 3.0f);
    // A unit quaternion, as 4 * 0.5 * 0.5 = 1. Its four parts are equal, so the order of the
    // constructor's arguments does not matter.
    const glm::quat rotation(0.5f, 0.5f, 0.5f, 0.5f);
    const CameraEvents::OnCameraTargetSet target(
        Engine::Ref<Engine::Transform>(body.GetTransform()), position, rotation);
    // Checked while the body is alive, so that the empty reference at the end can only come from
    // destroying it.
    EXPECT_EQ(target.GetTarget().Get(), &body.GetTransform());
    EXPECT_EQ(target.GetPosition(), position);
    EXPECT_EQ(target.GetRotation(), rotation);
    // Destroys the body at once, with no frame stepped in between. The name body must not be used
    // after this; only the record's reference may still be asked.
    Engine::DestroyImmediate(body);
    EXPECT_FALSE(target.GetTarget());
}

}  // namespace
