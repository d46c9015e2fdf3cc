// The rig's queue: the loading order, the counts it reports, and what a throw or an early
// release does to it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/events/Events.h"
#include "game/merge/MergeStickmanKinds.h"
#include "game/merge/PowerBadge.h"
#include "game/throwing/LaunchPoint.h"
#include "game/throwing/PlayerHoldHintView.h"
#include "game/throwing/PlayerRubberView.h"
#include "game/throwing/PlayerStickmanContainerView.h"
#include "tests/game/throwing/ThrowWorld.h"
#include "tests/support/GlmExpect.h"

namespace ThrowTesting {
namespace {

using namespace Game;
using namespace Game::Events;
using Engine::TypeId;
using Engine::TypeOf;

// The rig is told what to load by merge kinds and answers with throw controllers: kBaby goes in,
// and a BabyThrowController comes out in the loading order.
const TypeId kBaby = TypeOf<BabyMergeStickman>();
const TypeId kFat = TypeOf<FatMergeStickman>();
const TypeId kGirl = TypeOf<GirlMergeStickman>();
const TypeId kMan = TypeOf<ManMergeStickman>();
const TypeId kMuscular = TypeOf<MuscularMergeStickman>();
const TypeId kTeenager = TypeOf<TeenagerMergeStickman>();

// Builds the patches that replace the loading power of the given kinds: {"Baby", 1} becomes
// orderPowerValue 1 in ThrowStickmanDataBaby. Kinds left out keep their shipped power, so an empty
// map tests the shipped order.
Patches Powers(std::map<std::string, int> powers) {
    Patches patches;
    for (const auto& [kind, power] : powers)
        patches["ThrowStickmanData" + kind] = {{"orderPowerValue", power}};
    return patches;
}

// Press and hold for `seconds`, as the aiming state reports it.
void Aim(ThrowWorld& world, float seconds) {
    // The events come first and the time after, so `seconds` is the length of the stretch. From
    // 0.35 s on the rig is ready, and a shorter hold makes the following Release throw nothing.
    Raise(PlayerEvents::OnDrawStart());
    Raise(PlayerEvents::OnAimingStart());
    world.World().StepSeconds(seconds);
}

// Release, as the aiming state reports it.
void Release() {
    // The shot is raised ahead of the two events that clear the path and let the rubber go. No
    // frame is stepped here, so whatever a test sees right after Release happened within these
    // calls.
    Raise(PlayerEvents::OnShoot());
    Raise(PlayerEvents::OnDrawComplete());
    Raise(PlayerEvents::OnAimingStop());
}

// The loaded stickman first, then the queue, by controller class.
std::vector<std::string> LoadingOrder(PlayerController& rig) {
    // The loaded stickman is no longer part of the queue, so it is added separately. With nothing
    // loaded the list holds the waiting ones alone.
    std::vector<std::string> order;
    if (auto* loaded = ThrowWorld::Loaded(rig))
        order.push_back(KindOf(loaded));
    for (const auto& waiting :
         rig.GetGameObject().GetComponent<PlayerStickmanContainerView>()->Queue())
        order.push_back(KindOf(waiting.Get()));
    return order;
}

TEST(RigQueue, TheExchangeSortPutsHigherPowersFirstAndMovesEqualOnesAsItGoes) {
    // The kinds a1, a2 and a3 share power 1, so their places after sorting show how the sort moves
    // equals, which a stable sort would leave in order.
    const TypeId a1 = TypeOf<BabyMergeStickman>(), a2 = TypeOf<GirlMergeStickman>(),
                 a3 = TypeOf<TeenagerMergeStickman>(), b = TypeOf<ManMergeStickman>(),
                 c = TypeOf<FatMergeStickman>();
    struct Case {
        std::vector<OrderQueueType> entries;
        std::vector<TypeId> expected;
    };
    // In the first case b, with the higher power, changes places with a1 at the front, and a1
    // lands behind a2. In the fourth, c changes places with a1, giving c a2 a1 b; then b changes
    // places with a2, giving c b a1 a2.
    const std::vector<Case> cases = {
        {{{a1, 1}, {a2, 1}, {b, 2}}, {b, a2, a1}},
        {{{a1, 1}, {b, 2}, {a2, 1}}, {b, a1, a2}},
        {{{a1, 1}, {a2, 1}, {a3, 1}, {b, 2}}, {b, a2, a3, a1}},
        {{{a1, 1}, {a2, 1}, {c, 3}, {b, 2}}, {c, b, a1, a2}},
        {{{b, 2}, {a1, 1}}, {b, a1}},
        {{}, {}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        std::vector<OrderQueueType> entries = cases[i].entries;
        // Sorts in place, so it works on a copy and the table stays as written.
        PlayerStickmanContainerView::SortByPower(entries);
        std::vector<TypeId> kinds;
        for (const OrderQueueType& entry : entries)
            kinds.push_back(entry.GetStickmanType());
        EXPECT_EQ(kinds, cases[i].expected);
    }
}

TEST(RigQueue, StickmenLoadInTheOrderOfTheirPowers) {
    struct Case {
        const char* name;
        std::map<std::string, int> powers;
        std::vector<TypeId> kinds;
        std::vector<std::string> expected;
    };
    // The second case carries the swap of equals through to the rig: Man takes the front place
    // from Baby, which ends up behind Teenager although it was listed first.
    const std::vector<Case> cases = {
        {"A(1) B(2) A(1)",
         {{"Baby", 1}, {"Man", 2}},
         {kBaby, kMan, kBaby},
         {"ManThrowController", "BabyThrowController", "BabyThrowController"}},
        {"A1(1) A2(1) B(2)",
         {{"Baby", 1}, {"Teenager", 1}, {"Man", 2}},
         {kBaby, kTeenager, kMan},
         {"ManThrowController", "TeenagerThrowController", "BabyThrowController"}},
        // The shipped powers follow the merge table: later results are loaded first.
        {"shipped, inventory order",
         {},
         {kBaby, kFat, kGirl, kMan, kMuscular, kTeenager},
         {"MuscularThrowController", "FatThrowController", "ManThrowController",
          "GirlThrowController", "TeenagerThrowController", "BabyThrowController"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThrowWorld world(Powers(c.powers));
        PlayerController& rig = world.Rig();
        // Watching starts before the container is filled, because the events of the filling are
        // what is checked. The formatter adds the count to the recorded name, as in
        // "OnStickmanCountUpdate 2".
        world.Bus().Watch<PlayerEvents::OnStickmanDiactivated>();
        world.Bus().Watch<PlayerEvents::OnStickmanCountUpdate>(
            [](const auto& r) { return std::to_string(r.GetValue()); });
        Raise(LevelEvents::OnInitStickmanContainer(c.kinds));
        EXPECT_EQ(LoadingOrder(rig), c.expected);
        // Every stickman made is switched off once while the queue fills, before any throw.
        std::vector<std::string> expectedEvents(c.kinds.size(), "OnStickmanDiactivated");
        // The count reported is of those waiting, without the loaded one: three kinds give 2.
        expectedEvents.push_back("OnStickmanCountUpdate " + std::to_string(c.kinds.size() - 1));
        EXPECT_EQ(world.Bus().raised, expectedEvents);
        // The loaded one is active at the launch point; the waiting ones are not.
        ASSERT_NE(ThrowWorld::Loaded(rig), nullptr);
        EXPECT_TRUE(ThrowWorld::Loaded(rig)->GetGameObject().ActiveInHierarchy());
        for (const auto& waiting :
             rig.GetGameObject().GetComponent<PlayerStickmanContainerView>()->Queue())
            EXPECT_FALSE(waiting->GetGameObject().ActiveSelf());
    }
}

TEST(RigQueue, AListWithoutKnownKindsLoadsNothingAndAReleaseThrowsNothing) {
    // An empty list and a list with a type that is no stickman must come to the same: the unknown
    // kind is skipped, not loaded as something else.
    for (const std::vector<TypeId>& kinds :
         {std::vector<TypeId>{}, std::vector<TypeId>{TypeOf<Background>()}}) {
        SCOPED_TRACE(kinds.size());
        ThrowWorld world;
        PlayerController& rig = world.Rig();
        world.Bus().Watch<PlayerEvents::OnStickmanCountUpdate>(
            [](const auto& r) { return std::to_string(r.GetValue()); });
        world.Bus().Watch<PlayerEvents::OnShooted>();
        world.Bus().Watch<PlayerEvents::OnEmptyStickmanContainer>();
        Raise(LevelEvents::OnInitStickmanContainer(kinds));
        EXPECT_EQ(ThrowWorld::Loaded(rig), nullptr);
        // A full stretch, so that the empty rig, and not a rubber still stretching, is the reason
        // nothing is thrown.
        Aim(world, 0.5f);
        Release();
        // No reload follows a release with nothing loaded, so the rig never reports empty.
        EXPECT_EQ(world.Bus().raised, (std::vector<std::string>{"OnStickmanCountUpdate 0"}));
    }
}

TEST(RigQueue, TheLastThrowReportsTheShotThenTheEmptyRigThenNoneLeft) {
    ThrowWorld world;
    PlayerController& rig = world.Rig();
    Raise(LevelEvents::OnInitStickmanContainer({kGirl}));
    BaseThrowStickmanController* girl = ThrowWorld::Loaded(rig);
    ASSERT_NE(girl, nullptr);
    // Watching begins after the loading, so the record holds the events of the throw alone. The
    // formatter compares pointers to tell whether the event carries the very stickman that was
    // loaded.
    world.Bus().Watch<PlayerEvents::OnShooted>(
        [girl](const auto& r) { return r.GetController().Get() == girl ? "the girl" : "another"; });
    world.Bus().Watch<PlayerEvents::OnEmptyStickmanContainer>();
    world.Bus().Watch<PlayerEvents::OnStickmanCountUpdate>(
        [](const auto& r) { return std::to_string(r.GetValue()); });
    Aim(world, 0.5f);
    Release();
    // The order matters to listeners: the shot is reported before the reload finds the queue
    // empty, and the count of none left comes last.
    EXPECT_EQ(world.Bus().raised,
              (std::vector<std::string>{"OnShooted the girl", "OnEmptyStickmanContainer",
                                        "OnStickmanCountUpdate 0"}));
    EXPECT_EQ(ThrowWorld::Loaded(rig), nullptr);
    EXPECT_TRUE(girl->Model().IsItThrowed());
    // It has left the launch point (and no longer turns with the rig).
    const auto* launch = rig.GetGameObject().GetComponentInChildren<LaunchPoint>();
    EXPECT_FALSE(girl->GetTransform().IsChildOf(launch->GetTransform()));

    // A later release has nothing to throw and reports nothing.
    world.Bus().raised.clear();
    // Stretched in full again, so the missing stickman is the one thing that can hold the throw
    // back.
    Aim(world, 0.5f);
    Release();
    EXPECT_TRUE(world.Bus().raised.empty());
}

TEST(RigQueue, TheStickmanWaitingInTheRigShowsThroughWithItsPowerAndTurnsSolidWhenThrown) {
    ThrowWorld world;
    PlayerController& rig = world.Rig();
    Raise(LevelEvents::OnInitStickmanContainer({kGirl, kGirl}));
    BaseThrowStickmanController* first = ThrowWorld::Loaded(rig);
    ASSERT_NE(first, nullptr);
    // Gathers the material of each slot of each renderer below the stickman, with inactive objects
    // included, so that a part switched off at the moment is not overlooked.
    const auto materialsOf = [](const BaseThrowStickmanController& stickman) {
        std::vector<const Engine::Material*> materials;
        for (const auto* renderer :
             stickman.GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>(true))
            for (const auto& material : renderer->SharedMaterials())
                materials.push_back(material.Get());
        return materials;
    };
    const auto seeThrough = [&](const BaseThrowStickmanController& stickman) {
        const std::vector<const Engine::Material*> materials = materialsOf(stickman);
        // all_of is true for an empty range, so a stickman without materials has to be ruled out
        // first or it would count as see-through.
        return !materials.empty() &&
               std::all_of(materials.begin(), materials.end(), [](const Engine::Material* m) {
                   return m != nullptr && m->Color().a < 1.0f;
               });
    };
    EXPECT_TRUE(seeThrough(*first));
    Aim(world, 0.5f);
    Release();
    BaseThrowStickmanController* second = ThrowWorld::Loaded(rig);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(seeThrough(*second)) << "the next one waits as a ghost";
    // Inactive objects are searched too, as the badge is expected to be switched off and would
    // otherwise not be found at all.
    const auto* badge = first->GetGameObject().GetComponentInChildren<PowerBadge>(true);
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->GetGameObject().ActiveInHierarchy()) << "its power badge stays behind";
    // Here inactive objects are left out, so finding a badge means that the next stickman's is
    // showing.
    EXPECT_TRUE(second->GetGameObject().GetComponentInChildren<PowerBadge>() != nullptr);
    // Read without stepping a frame since the release: the change back to solid belongs to the
    // throw itself.
    const std::vector<const Engine::Material*> thrown = materialsOf(*first);
    ASSERT_FALSE(thrown.empty());
    // Both checks are needed: full opacity alone could come from a different solid material, and
    // the name shows that the kind's own one is back.
    for (const Engine::Material* material : thrown) {
        EXPECT_FLOAT_EQ(material->Color().a, 1.0f) << "solid in flight";
        EXPECT_EQ(material->Name(), "GirlMergeStickman") << "its own material again";
    }
}

TEST(RigQueue, AReleaseBeforeTheRubberIsStretchedThrowsNothing) {
    ThrowWorld world;
    PlayerController& rig = world.Rig();
    Raise(LevelEvents::OnInitStickmanContainer({kMan, kBaby}));
    BaseThrowStickmanController* man = ThrowWorld::Loaded(rig);
    ASSERT_NE(man, nullptr);
    // Watched from before the short hold until the end, so the same record first proves that
    // nothing was thrown and later that a single shot followed.
    world.Bus().Watch<PlayerEvents::OnShooted>();
    // The stretch takes 0.35 s (PlayerGeneralConfig).
    Aim(world, 0.2f);
    EXPECT_FALSE(rig.Model().IsItReadyToShoot());
    Release();
    // The band wobbles back to rest, swinging side to side, and the rig says to hold on.
    const auto* rubber = rig.GetGameObject().GetComponent<PlayerRubberView>();
    const auto* hint = rig.GetGameObject().GetComponent<PlayerHoldHintView>();
    EXPECT_TRUE(rubber->IsWobbling());
    EXPECT_EQ(hint->GetLabel()->ShownText(), "Hold to aim");
    float widest = 0.0f;
    // The band swings through its rest position, where a single sample could read almost zero, so
    // the widest distance over ten frames is kept.
    for (int frame = 0; frame < 10; ++frame) {
        world.World().StepFrames(1);
        widest = std::max(widest, std::abs(rubber->GetLaunchRubberPoint()->LocalPosition().x -
                                           rubber->GetDefaultPos().x));
    }
    EXPECT_GT(widest, 0.03f) << "metres sideways";
    // By now the wobble has to be over and the band exactly at rest, not stopped at some point of
    // its swing.
    world.World().StepSeconds(0.5f);
    EXPECT_FALSE(rubber->IsWobbling());
    Testing::ExpectNear(rubber->GetLaunchRubberPoint()->LocalPosition(), rubber->GetDefaultPos());
    world.World().StepSeconds(1.0f);
    EXPECT_EQ(hint->GetLabel()->ShownText(), "") << "the hint has floated away";
    EXPECT_TRUE(world.Bus().raised.empty());
    // The early release must not use up the queue: the same stickman is still loaded, and Baby
    // still waits behind it.
    EXPECT_EQ(ThrowWorld::Loaded(rig), man);
    EXPECT_FALSE(man->Model().IsItThrowed());

    // The next full stretch throws that same stickman and loads the next.
    Aim(world, 0.4f);
    EXPECT_TRUE(rig.Model().IsItReadyToShoot());
    Release();
    EXPECT_EQ(world.Bus().raised, (std::vector<std::string>{"OnShooted"}));
    EXPECT_TRUE(man->Model().IsItThrowed());
    EXPECT_EQ(KindOf(ThrowWorld::Loaded(rig)), "BabyThrowController");
    // Ready stays set after a throw until aiming begins again.
    EXPECT_TRUE(rig.Model().IsItReadyToShoot());
    // Clearing the flag at the start of aiming is what keeps a quick second release from throwing
    // on the readiness of the previous stretch.
    Raise(PlayerEvents::OnAimingStart());
    EXPECT_FALSE(rig.Model().IsItReadyToShoot());
}

TEST(RigQueue, TheStickmanLoadedNextDoesNotStopTheOneJustThrown) {
    // The next stickman appears at the launch point in the very call that throws the first.
    ThrowWorld world;
    PlayerController& rig = world.Rig();
    Raise(LevelEvents::OnInitStickmanContainer({kMan, kMan}));
    BaseThrowStickmanController* first = ThrowWorld::Loaded(rig);
    Aim(world, 0.5f);
    Release();
    // Confirms that the reload has already taken place, with no frame stepped since the release.
    // Otherwise the flight below would not show what this test is about.
    ASSERT_NE(ThrowWorld::Loaded(rig), first);
    world.World().StepSeconds(0.5f);
    // Being more than 5 m out after half a second means that it flew on freely; a stickman caught
    // by its successor would still be near the launch point.
    EXPECT_GT(first->GetBodyCenter()->Position().z, 5.0f);
}

TEST(RigQueue, EachThrownStickmanReportsOneHitAtMost) {
    ThrowWorld world;
    PlayerController& rig = world.Rig();
    Raise(LevelEvents::OnInitStickmanContainer({kBaby, kBaby}));
    world.Bus().Watch<PlayerEvents::OnPlayerHit>();
    BaseThrowStickmanController* first = ThrowWorld::Loaded(rig);
    Aim(world, 0.5f);
    Release();
    BaseThrowStickmanController* second = ThrowWorld::Loaded(rig);
    ASSERT_NE(second, nullptr);
    // The hits are triggered by hand on the model, which leaves collisions out of the test. The
    // first call is reported, and the second finds nobody listening.
    first->Model().CallTriggeredEvent({0, 0, 0});
    first->Model().CallTriggeredEvent({0, 0, 0});
    EXPECT_EQ(world.Bus().Count("OnPlayerHit"), 1);
    // The loaded one reports its own hit; the spent one has stopped listening either way.
    second->Model().CallTriggeredEvent({0, 0, 0});
    // The total has gone from 1 to 2: the limit of one hit belongs to each stickman, and a hit
    // spent by the first does not silence the second.
    EXPECT_EQ(world.Bus().Count("OnPlayerHit"), 2);
    // The first one's hit is held back by its listener being gone, not by a flag that a later
    // listener could get past.
    EXPECT_TRUE(first->Model().OnStickmanHit.IsEmpty());
}

}  // namespace
}  // namespace ThrowTesting
