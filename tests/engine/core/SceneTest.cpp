/*
 * Checks that scene loads and unloads are only requested at the call and carried out when a frame
 * is stepped. Builders registered by name create the scene's objects, and Recorder components
 * write the hooks they receive into a journal, so the tests can compare the exact order of events.
 * The last test covers objects that leave their scene, which must then survive its unload.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/Recorder.h"
#include "tests/support/TestWorld.h"

using Testing::Journal;
using Testing::Recorder;
using Testing::TestWorld;
using Testing::WithoutFrames;

namespace {

TEST(Scenes, AdditiveLoadAndUnloadCompleteInALaterFrame) {
    Journal journal;  // outlives the world, whose tear-down still reports
    TestWorld world;
    auto& scenes = world.GetEngine().GetSceneManager();
    // Registering only stores the builder; it runs during the stepped frame, after the load has
    // been requested.
    scenes.RegisterScene("Level1", [&](Engine::Scene&) {
        auto& engine = world.GetEngine();
        engine.CreateGameObject("figure").AddComponent<Recorder>(journal);
        journal.push_back("built");
    });
    scenes.RegisterScene("Level2", [](Engine::Scene&) {});
    EXPECT_EQ(scenes.SceneCountInBuildSettings(), 2);
    // The world starts with one scene of its own, so later counts are one higher than the scenes
    // loaded here.
    EXPECT_EQ(scenes.SceneCount(), 1);

    Engine::AsyncOperation load = scenes.LoadSceneAsync("Level1");
    bool completed = false;
    load.OnCompleted([&] { completed = true; });
    EXPECT_FALSE(load.IsDone());
    EXPECT_TRUE(journal.empty()) << "nothing is built inside the request";

    world.StepFrames(1);
    EXPECT_TRUE(load.IsDone());
    EXPECT_TRUE(completed);
    EXPECT_EQ(scenes.SceneCount(), 2);
    Engine::Scene* level = scenes.GetSceneByName("Level1");
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->RootGameObjects().size(), 1u);
    EXPECT_EQ(&level->RootGameObjects()[0]->GetScene(), level);
    // "built" comes first although the component was added before it was written: hooks wait until
    // the builder has returned.
    EXPECT_EQ(WithoutFrames(journal),
              (Journal{"built", "figure.Awake", "figure.OnEnable", "figure.Start"}));
    EXPECT_NE(world.GetEngine().FindObjectOfType<Recorder>(), nullptr);

    // Leaves only the unload's entries to compare.
    journal.clear();
    Engine::AsyncOperation unload = scenes.UnloadSceneAsync("Level1");
    EXPECT_FALSE(unload.IsDone());
    // The scene still counts until the next frame takes it down.
    EXPECT_EQ(scenes.SceneCount(), 2);
    world.StepFrames(1);
    EXPECT_TRUE(unload.IsDone());
    EXPECT_EQ(scenes.SceneCount(), 1);
    EXPECT_EQ(WithoutFrames(journal), (Journal{"figure.OnDisable", "figure.OnDestroy"}));
    EXPECT_EQ(world.GetEngine().FindObjectOfType<Recorder>(), nullptr);
}

TEST(Scenes, UnknownScenesAreReportedAndNeverLoad) {
    TestWorld world;
    auto& scenes = world.GetEngine().GetSceneManager();
    Engine::AsyncOperation load = scenes.LoadSceneAsync("Nowhere");
    world.StepFrames(2);
    // An unknown name is logged, and its operation stays unfinished however many frames pass, so
    // waiting on it would never end.
    EXPECT_FALSE(load.IsDone());
    EXPECT_EQ(scenes.SceneCount(), 1);
    EXPECT_TRUE(world.Log().Contains("Nowhere"));
    EXPECT_FALSE(scenes.UnloadSceneAsync("Main").IsDone());
}

TEST(Scenes, PersistentObjectsOutliveTheirSceneAndReparentingMovesScenes) {
    Journal journal;  // outlives the world, whose tear-down still reports
    TestWorld world;
    auto& engine = world.GetEngine();
    auto& scenes = engine.GetSceneManager();
    // These outlive the builder's scope and test as true only while their object is alive, which
    // is what the end of the test relies on.
    Engine::Ref<Engine::GameObject> keeper, moved;
    scenes.RegisterScene("Level", [&](Engine::Scene&) {
        keeper = engine.CreateGameObject("keeper");
        moved = engine.CreateGameObject("moved");
        // Moved out of the scene while it is being built: it still wakes with the scene.
        Engine::GameObject& early = engine.CreateGameObject("early");
        early.AddComponent<Recorder>(journal);
        engine.DontDestroyOnLoad(early);
    });
    scenes.LoadSceneAsync("Level");
    world.StepFrames(1);
    EXPECT_EQ(WithoutFrames(journal), (Journal{"early.Awake", "early.OnEnable", "early.Start"}));
    // Two ways out of the scene: keeper is moved explicitly, while moved follows its new parent,
    // because a child belongs to the scene of its parent.
    engine.DontDestroyOnLoad(*keeper);
    Engine::GameObject& anchor = engine.CreateGameObject("anchor");
    moved->GetTransform().SetParent(&anchor.GetTransform());
    EXPECT_EQ(&moved->GetScene(), &anchor.GetScene());

    scenes.UnloadSceneAsync("Level");
    world.StepFrames(1);
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(moved);
    EXPECT_EQ(keeper->GetScene().Name(), "DontDestroyOnLoad");
    EXPECT_EQ(scenes.SceneCount(), 1) << "the persistent scene is not counted";
}

}  // namespace
