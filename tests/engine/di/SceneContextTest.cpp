/*
 * Checks the container at the level of a whole scene: a context component gathers the scene's
 * installers, builds a container from their bindings and injects the scene's components before
 * they wake. Each test registers a scene, loads it and steps one frame before looking at the
 * journal and the log. The first follows the full path through to unloading, the second a binding
 * that is absent.
 */
#include "engine/di/SceneContext.h"

#include <gtest/gtest.h>

#include "tests/engine/di/Services.h"
#include "tests/support/TestWorld.h"

using Engine::DiContainer;
using Engine::GameObject;
using Engine::ObjectTemplate;
using Engine::SceneContext;
using namespace Testing;

namespace {

// Binds T to the template it was given, as the game's installers do.
template <class T>
class TemplateInstaller : public Engine::Component, public Engine::Installer {
public:
    explicit TemplateInstaller(ObjectTemplate objectTemplate)
        : _template(std::move(objectTemplate)) {}
    void InstallBindings(DiContainer& container) override {
        // Records the binding and makes nothing yet; the instance appears when the context builds
        // its container.
        container.BindFromTemplate<T>(_template);
    }

private:
    ObjectTemplate _template;
};

TEST(SceneContext, InstallsInSceneOrderBuildsAndInjectsTheSceneBeforeItWakes) {
    Journal journal;  // outlives the world, whose tear-down still reports
    TestWorld world;
    Engine::GameEngine& engine = world.GetEngine();
    engine.GetSceneManager().RegisterScene("Boot", [&](Engine::Scene&) {
        // The context is added before any installer exists, so it cannot collect them at this
        // point and has to do so once the scene is filled.
        engine.CreateGameObject("Context").AddComponent<SceneContext>();
        GameObject& installers = engine.CreateGameObject("Installers");
        // The installers follow the dependencies: Store on the parent, then Screens and Manager on
        // the child. Swapping them would make Build ask for an instance not made yet.
        installers.AddComponent<TemplateInstaller<Store>>(TemplateOf<Store>("Store", journal));
        // Installers on a switched-off child still count.
        GameObject& more = engine.CreateGameObject("More", &installers.GetTransform());
        more.SetActive(false);
        more.AddComponent<TemplateInstaller<Screens>>(TemplateOf<Screens>("Screens", journal));
        more.AddComponent<TemplateInstaller<Manager>>(TemplateOf<Manager>("Manager", journal));
        // No installer binds Collector. It is injected because it is an Injectable in the scene,
        // and it wakes after the templates' instances.
        engine.CreateGameObject("Collector").AddComponent<Collector>(journal);
    });
    engine.GetSceneManager().LoadSceneAsync("Boot");
    world.StepFrames(1);

    EXPECT_EQ(journal,
              (Journal{"Store.Awake", "Screens.Awake store=set",
                       "Manager.Awake store=set screens=set", "Collector.Awake manager=set"}));
    EXPECT_EQ(world.Log().Count(Engine::LogLevel::Error), 0u);
    auto* collector = engine.FindObjectOfType<Collector>();
    ASSERT_NE(collector, nullptr);
    EXPECT_EQ(collector->_container.Get(), &engine.FindObjectOfType<SceneContext>()->Container());

    // The made objects outlive the scene that made them; the container does not.
    const Engine::Ref<Manager> manager = collector->_manager;
    // Both references are copied out first because the collector is destroyed with its scene, and
    // its fields could not be read afterwards.
    const Engine::Ref<const DiContainer> container = collector->_container;
    engine.GetSceneManager().UnloadSceneAsync("Boot");
    world.StepFrames(1);
    EXPECT_EQ(engine.FindObjectOfType<Collector>(), nullptr);
    EXPECT_TRUE(manager);
    // A Ref tests false once its target is gone, which is how the container's end is seen without
    // touching it.
    EXPECT_FALSE(container);
}

TEST(SceneContext, AMissingBindingIsLoggedWithItsFixAndTheRestOfTheSceneGoesOn) {
    Journal journal;  // outlives the world, whose tear-down still reports
    TestWorld world;
    Engine::GameEngine& engine = world.GetEngine();
    engine.GetSceneManager().RegisterScene("Boot", [&](Engine::Scene&) {
        engine.CreateGameObject("Context").AddComponent<SceneContext>();
        engine.CreateGameObject("Installer")
            .AddComponent<TemplateInstaller<Screens>>(TemplateOf<Screens>("Screens", journal));
        // This Store sits in the scene but no installer binds it, and presence alone does not make
        // it resolvable for Screens.
        engine.CreateGameObject("Store").AddComponent<Store>(journal);
    });
    engine.GetSceneManager().LoadSceneAsync("Boot");
    world.StepFrames(1);

    const auto errors = world.Log().Lines(Engine::LogLevel::Error);
    // ASSERT ends the test on a mismatch, so the accesses to errors[0] below cannot run on an
    // empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Awake"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Store is not bound (asked by Screens on 'Screens'): bind Store in "
                             "an installer"),
              std::string::npos)
        << errors[0];
    // The failure reached the log instead of leaving the frame step: the scene's Store still woke,
    // while the Screens from the template never did.
    EXPECT_EQ(journal, (Journal{"Store.Awake"}));
}

}  // namespace
