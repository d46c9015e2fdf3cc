#include <gtest/gtest.h>

#include "tests/engine/core/Recorder.h"
#include "tests/support/TestWorld.h"

using Engine::GameObject;
using Testing::Journal;
using Testing::Recorder;
using Testing::TestWorld;
using Testing::WithoutFrames;

namespace {

TEST(Lifecycle, AddComponentOnActiveObjectAwakesAndEnablesAtOnceThenStartsBeforeFirstUpdate) {
    Journal journal;  // outlives the world, whose tear-down still reports
    TestWorld world;
    GameObject& a = world.Create("a");
    a.AddComponent<Recorder>(journal);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    world.StepFrames(1);
    // 1/60 s is less than one fixed step of 0.02 s: no FixedUpdate in the first frame.
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, InactiveParentHoldsBackEveryHookUntilActivated) {
    Journal journal;  // outlives the world, whose tear-down still reports
    TestWorld world;
    GameObject& parent = world.Create("parent");
    parent.SetActive(false);
    GameObject& child = world.Create("child", &parent.GetTransform());
    child.AddComponent<Recorder>(journal);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    world.StepFrames(2);
    EXPECT_TRUE(journal.empty());

    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"child.Awake", "child.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(journal.back(), "child.OnDisable");
    parent.SetActive(true);
    EXPECT_EQ(journal.back(), "child.OnEnable");
    // Awake ran once in all of this.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "child.Awake"), 1);
}

TEST(Lifecycle, DisabledComponentAwakesButNeitherEnablesNorStartsUntilEnabled) {
    Journal journal;  // outlives the world, whose tear-down still reports
    TestWorld world;
    GameObject& parent = world.Create("o");
    parent.SetActive(false);
    auto& r = parent.AddComponent<Recorder>(journal);
    r.SetEnabled(false);
    parent.SetActive(true);
    world.StepFrames(2);
    EXPECT_EQ(journal, (Journal{"o.Awake"}));
    r.SetEnabled(true);
    world.StepFrames(1);
    EXPECT_EQ(WithoutFrames(journal), (Journal{"o.Awake", "o.OnEnable", "o.Start"}));
    r.SetEnabled(false);
    EXPECT_EQ(journal.back(), "o.OnDisable");
    const auto before = journal.size();
    world.StepFrames(3);
    EXPECT_EQ(journal.size(), before) << "a disabled component gets no frame callbacks";
}

TEST(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndDestroyImmediateActsInsideTheCall) {
    Journal journal;  // outlives the world, whose tear-down still reports
    TestWorld world;
    GameObject& late = world.Create("late");
    late.AddComponent<Recorder>(journal);
    GameObject& now = world.Create("now");
    now.AddComponent<Recorder>(journal);
    world.StepFrames(1);
    journal.clear();

    Engine::Ref<GameObject> lateRef(late), nowRef(now);
    // Destroy is requested during Update of "late" itself: it still gets its LateUpdate.
    late.GetComponent<Recorder>()->OnHook("Update", [&] { Engine::Destroy(late); });
    world.StepFrames(1);
    EXPECT_FALSE(lateRef);
    // The second frame brings the accumulated time past one fixed step.
    EXPECT_EQ(journal,
              (Journal{"late.FixedUpdate", "now.FixedUpdate", "late.Update", "now.Update",
                       "late.LateUpdate", "now.LateUpdate", "late.OnDisable", "late.OnDestroy"}));

    journal.clear();
    Engine::DestroyImmediate(now);
    EXPECT_FALSE(nowRef);
    EXPECT_EQ(journal, (Journal{"now.OnDisable", "now.OnDestroy"}));
}

TEST(Lifecycle, DestroyImmediateGoesChildrenFirstWithDisableBeforeDestroy) {
    Journal journal;  // outlives the world, whose tear-down still reports
    TestWorld world;
    GameObject& root = world.Create("root");
    root.AddComponent<Recorder>(journal);
    GameObject& a = world.Create("a", &root.GetTransform());
    a.AddComponent<Recorder>(journal);
    GameObject& b = world.Create("b", &a.GetTransform());
    b.AddComponent<Recorder>(journal);
    GameObject& inactive = world.Create("inactive", &root.GetTransform());
    inactive.AddComponent<Recorder>(journal);
    inactive.SetActive(false);
    journal.clear();

    Engine::DestroyImmediate(root);
    // The inactive child was awake (it was active once) but is not enabled: no OnDisable.
    EXPECT_EQ(journal, (Journal{"inactive.OnDestroy", "b.OnDisable", "b.OnDestroy", "a.OnDisable",
                                "a.OnDestroy", "root.OnDisable", "root.OnDestroy"}));
    EXPECT_TRUE(world.GetEngine().GetSceneManager().GetActiveScene().RootGameObjects().empty());
}

TEST(Lifecycle, NeverAwakeNeverDestroyed) {
    Journal journal;  // outlives the world, whose tear-down still reports
    TestWorld world;
    GameObject& o = world.Create("o");
    o.SetActive(false);
    o.AddComponent<Recorder>(journal);
    Engine::DestroyImmediate(o);
    EXPECT_TRUE(journal.empty()) << "OnDestroy runs only for components whose Awake ran";
}

TEST(Lifecycle, ComponentDestroyedFromAnotherComponentsHook) {
    struct Case {
        const char* hook;
        bool immediate;
        Journal expected;
    };
    const Case cases[] = {
        // Destroyed at once from the first component's Awake, before its own Awake: never awoken.
        {"Awake", true, {"first.Awake", "first.OnEnable", "first.Start", "first.Update"}},
        // Destroyed at once during Update: it gets no Update in that frame.
        {"Update",
         true,
         {"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable", "first.Start",
          "second.Start", "first.Update", "second.OnDisable", "second.OnDestroy"}},
        // Destroyed at the end of the frame: it still gets its Update and LateUpdate.
        {"Update",
         false,
         {"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable", "first.Start",
          "second.Start", "first.Update", "second.Update", "second.LateUpdate", "second.OnDisable",
          "second.OnDestroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hook) + (c.immediate ? " immediate" : " end of frame"));
        Journal journal;  // outlives the world, whose tear-down still reports
        TestWorld world;
        GameObject& o = world.Create("o");
        o.SetActive(false);
        auto& first = o.AddComponent<Recorder>(journal, "first");
        auto& second = o.AddComponent<Recorder>(journal, "second");
        first.OnHook(c.hook, [&, immediate = c.immediate] {
            if (immediate)
                Engine::DestroyImmediate(second);
            else
                Engine::Destroy(second);
        });
        o.SetActive(true);
        world.StepFrames(1);
        Journal seen;
        for (const auto& e : journal)
            if (e.rfind("first.LateUpdate", 0) != 0)
                seen.push_back(e);
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(o.GetComponents<Recorder>().size(), 1u);
    }
}

TEST(Lifecycle, ObjectDestroyingItselfInItsOwnHookIsSafe) {
    Journal journal;  // outlives the world, whose tear-down still reports
    TestWorld world;
    GameObject& o = world.Create("o");
    auto& r = o.AddComponent<Recorder>(journal);
    world.StepFrames(1);
    r.OnHook("Update", [&] { Engine::DestroyImmediate(o); });
    world.StepFrames(2);  // run under ASan: the memory must outlive the hook
    EXPECT_EQ(WithoutFrames(journal).back(), "o.OnDestroy");
}

TEST(Lifecycle, HookExceptionIsLoggedWithObjectAndHookAndTheOthersRunOn) {
    struct Throws : Engine::Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    Journal journal;  // outlives the world, whose tear-down still reports
    TestWorld world;
    world.Create("bad").AddComponent<Throws>();
    world.Create("good").AddComponent<Recorder>(journal);
    world.StepFrames(1);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "good.Update"), journal.end());
    ASSERT_EQ(world.Log().Count(Engine::LogLevel::Error), 1u);
    const std::string line = world.Log().Lines(Engine::LogLevel::Error)[0];
    EXPECT_NE(line.find("bad"), std::string::npos);
    EXPECT_NE(line.find("Update"), std::string::npos);
    EXPECT_NE(line.find("boom"), std::string::npos);
}

TEST(Lifecycle, InstantiateWiresEverythingBeforeAnyAwakeAndSkipsInactiveParts) {
    Journal journal;  // outlives the world, whose tear-down still reports
    TestWorld world;
    Engine::ObjectTemplate figure{
        "figure", [&](GameObject& root) {
            auto& engine = root.GetEngine();
            root.AddComponent<Recorder>(journal);
            GameObject& arm = engine.CreateGameObject("arm", &root.GetTransform());
            arm.AddComponent<Recorder>(journal);
            GameObject& hidden = engine.CreateGameObject("hidden", &root.GetTransform());
            hidden.AddComponent<Recorder>(journal);
            hidden.SetActive(false);
            journal.push_back("built");
        }};
    GameObject& made = world.GetEngine().Instantiate(
        figure,
        {.position = glm::vec3(1, 2, 3), .wire = [&](GameObject&) { journal.push_back("wired"); }});
    EXPECT_EQ(journal, (Journal{"built", "wired", "figure.Awake", "figure.OnEnable", "arm.Awake",
                                "arm.OnEnable"}));
    EXPECT_EQ(made.GetTransform().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(made.GetComponentsInChildren<Recorder>(true).size(), 3u);
    EXPECT_EQ(made.GetComponentsInChildren<Recorder>(false).size(), 2u);
}

TEST(Lifecycle, ApplicationQuitReachesLiveComponentsOnce) {
    Journal journal;  // outlives the world, whose tear-down still reports
    TestWorld world;
    world.Create("on").AddComponent<Recorder>(journal);
    GameObject& off = world.Create("off");
    off.AddComponent<Recorder>(journal);
    off.SetActive(false);
    journal.clear();
    world.GetEngine().Quit();
    world.GetEngine().Quit();
    EXPECT_EQ(journal, (Journal{"on.OnApplicationQuit"}));
    EXPECT_EQ(world.GetEngine().Run(5), 0) << "a quit run runs no more frames";
}

TEST(Lifecycle, ReparentingUnderAnInactiveObjectDisablesAndBack) {
    Journal journal;  // outlives the world, whose tear-down still reports
    TestWorld world;
    GameObject& off = world.Create("off");
    off.SetActive(false);
    GameObject& o = world.Create("o");
    o.AddComponent<Recorder>(journal);
    journal.clear();
    o.GetTransform().SetParent(&off.GetTransform());
    EXPECT_EQ(journal, (Journal{"o.OnDisable"}));
    o.GetTransform().SetParent(nullptr);
    EXPECT_EQ(journal, (Journal{"o.OnDisable", "o.OnEnable"}));
}

TEST(Lifecycle, FixedStepsFollowAccumulatedTime) {
    Journal journal;  // outlives the world, whose tear-down still reports
    TestWorld world;
    world.Create("o").AddComponent<Recorder>(journal);
    world.StepSeconds(1.0f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "o.FixedUpdate"), 50);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "o.Update"), 60);
}

TEST(Lifecycle, TheEffectScaleSlowsScaledTimeOnTopOfTheTimeScaleAndLeavesItAlone) {
    Journal journal;
    TestWorld world;
    world.Create("o").AddComponent<Recorder>(journal);
    Engine::Time& time = world.GetEngine().GetTime();
    time.SetTimeScale(0.5f);
    time.SetEffectScale(0.2f);
    world.StepFrames(60);  // a second of frames: a tenth of a second of game time
    EXPECT_NEAR(time.TimeSinceStart(), 0.1, 1e-4);
    EXPECT_NEAR(time.UnscaledTimeSinceStart(), 1.0, 1e-4);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "o.FixedUpdate"), 5);
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.5f) << "the owner's scale is untouched";
    time.SetEffectScale(-1.0f);
    EXPECT_EQ(time.EffectScale(), 0.0f);
}

TEST(Lifecycle, DeadReferencesReadEmptyAndThrowOnUse) {
    TestWorld world;
    GameObject& o = world.Create("o");
    Engine::Ref<GameObject> ref(o);
    Engine::Ref<Engine::Transform> transform(o.GetTransform());
    EXPECT_TRUE(ref);
    Engine::DestroyImmediate(o);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(transform);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_THROW((void)ref->Name(), Engine::InvalidOperationError);
}

}  // namespace
