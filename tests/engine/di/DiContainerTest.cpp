/*
 * Runs a dependency container against a real engine: bindings name a class and where its instance
 * comes from, Build makes and injects the instances, and Resolve hands them out. The service
 * components write to a journal when they wake, so comparing it with an expected list checks
 * creation order and injection together. Mistakes are checked by the text of the exception they
 * raise. Bindings have to come before Build, and a class made from a template has to follow the
 * template bindings it asks for.
 */
#include "engine/di/DiContainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/engine/di/Services.h"
#include "tests/support/TestWorld.h"

using Engine::DiContainer;
using Engine::GameObject;
using Engine::InvalidOperationError;
using Engine::ObjectTemplate;
using namespace Testing;

namespace {

// The message of the InvalidOperationError that `action` throws, or a note that it threw none.
std::string ErrorOf(const std::function<void()>& action) {
    // Another exception type is not caught here and fails the calling test.
    try {
        action();
    } catch (const InvalidOperationError& error) {
        return error.what();
    }
    // None of the expected message fragments occurs in this text, so a missing exception fails the
    // caller's search and shows up in its output.
    return "<no InvalidOperationError>";
}

// Members are destroyed in reverse order of declaration: templates and container go first, then
// the world, then the journal. The container needs the engine, which belongs to the world, so it
// has to stay below both.
class DiContainerTest : public ::testing::Test {
protected:
    Journal journal;  // outlives the world, whose tear-down still reports
    TestWorld world;
    Engine::GameEngine& engine = world.GetEngine();
    DiContainer container{engine};

    ObjectTemplate storeTemplate = TemplateOf<Store>("StoreObject", journal);
    // The bound class sits on a child: the container takes it from anywhere in the tree.
    ObjectTemplate screensTemplate{"ScreensObject", [this](GameObject& root) {
                                       // The lambda reaches the engine and the journal through the
                                       // captured fixture, so this template must not be used after
                                       // the fixture is gone.
                                       GameObject& child =
                                           engine.CreateGameObject("Canvas", &root.GetTransform());
                                       child.AddComponent<Screens>(journal);
                                   }};
    ObjectTemplate managerTemplate = TemplateOf<Manager>("ManagerObject", journal);
};

// Screens resolves Store, and Manager resolves both, so Store, Screens, Manager is the one order
// in which each template finds its dependencies already made.
TEST_F(DiContainerTest, BuildMakesEveryTemplateBindingInOrderEachInjectedBeforeItsAwake) {
    container.BindFromTemplate<Store>(storeTemplate);
    container.BindFromTemplate<Screens>(screensTemplate);
    container.BindFromTemplate<Manager>(managerTemplate);
    EXPECT_TRUE(journal.empty()) << "binding makes nothing";
    EXPECT_EQ(engine.FindObjectOfType<Store>(true), nullptr);

    container.Build();
    // The "set" words are computed inside Awake from the injected fields. Had injection come after
    // Awake, the same lines would read "store=empty".
    EXPECT_EQ(journal, (Journal{"Store.Awake", "Screens.Awake store=set",
                                "Manager.Awake store=set screens=set"}));

    // One instance per binding, the one that every injected field refers to.
    Store& store = container.Resolve<Store>();
    Manager& manager = container.Resolve<Manager>();
    // A stray second Store would raise this count even if the injected references below still
    // agreed with each other.
    EXPECT_EQ(engine.FindObjectsOfType<Store>().size(), 1u);
    EXPECT_EQ(manager._store.Get(), &store);
    EXPECT_EQ(manager._screens.Get(), &container.Resolve<Screens>());
    EXPECT_EQ(container.Resolve<Screens>()._store.Get(), &store);

    // They live for the whole run.
    Engine::Scene& persistent = engine.GetSceneManager().PersistentScene();
    // The casts give the braced list a single element type, without which the loop could not
    // deduce one from Store* and Manager*.
    for (Engine::Component* made :
         {static_cast<Engine::Component*>(&store), static_cast<Engine::Component*>(&manager)})
        EXPECT_EQ(&made->GetGameObject().GetScene(), &persistent) << made->Name();
    EXPECT_EQ(world.Log().Count(Engine::LogLevel::Error), 0u);
}

// Manager is bound first, so Build reaches it first, and its Inject asks for Store before Screens.
// That is why the message names Store although both are still to be made.
TEST_F(DiContainerTest, AskingForABindingMadeLaterFailsTheBuildAndLeavesNoHalfMadeObject) {
    container.BindFromTemplate<Manager>(managerTemplate);
    container.BindFromTemplate<Store>(storeTemplate);
    container.BindFromTemplate<Screens>(screensTemplate);

    const std::string message = ErrorOf([&] { container.Build(); });
    EXPECT_NE(message.find("Store does not exist yet (asked by Manager on 'ManagerObject'): "
                           "bind Store before the classes that are injected with it"),
              std::string::npos)
        << message;
    // An empty journal also shows that Build stopped at the failure: Store and Screens, bound
    // after Manager, were not made either.
    EXPECT_TRUE(journal.empty()) << "the manager never woke";
    EXPECT_EQ(engine.FindObjectOfType<Manager>(true), nullptr);
}

TEST_F(DiContainerTest, SceneBindingsAreResolvableAtOnceAndInjectedOnceTheTemplatesExist) {
    // Switched off, as content waiting for its turn may be: still found and injected.
    GameObject& canvas = world.Create("Canvas");
    canvas.SetActive(false);
    canvas.AddComponent<Screens>(journal);
    Collector& collector = world.Create("Collector").AddComponent<Collector>(journal);
    // The active collector has woken by now, before any container could inject it, and wrote
    // "Collector.Awake manager=empty". Screens has written nothing, as its object is switched off.
    journal.clear();

    container.BindFromTemplate<Store>(storeTemplate);
    container.BindFromSceneSearch<Screens>();
    // Collector asks for Manager, which is bound after it. This works because scene instances are
    // injected once the templates' instances exist, so their place among the bindings does not
    // matter here.
    container.BindFromScene<Collector>(collector);
    // The manager is injected with the scene's Screens while Screens itself waits for Build.
    container.BindFromTemplate<Manager>(managerTemplate);
    container.Build();

    Screens& screens = container.Resolve<Screens>();
    EXPECT_EQ(&screens.GetGameObject(), &canvas);
    EXPECT_EQ(screens._store.Get(), &container.Resolve<Store>());
    EXPECT_EQ(collector._manager.Get(), &container.Resolve<Manager>());
    EXPECT_EQ(&collector.GetGameObject().GetScene(), &engine.GetSceneManager().GetActiveScene())
        << "scene-bound objects stay in their scene";

    // Switching the canvas on triggers the first Awake of Screens, so its line comes last although
    // Manager already holds a reference to it.
    canvas.SetActive(true);
    EXPECT_EQ(journal, (Journal{"Store.Awake", "Manager.Awake store=set screens=set",
                                "Screens.Awake store=set"}));
}

TEST_F(DiContainerTest, InstantiateInjectsEachNewTreeBeforeItsAwakeAndKeepsItInTheScene) {
    container.BindFromTemplate<Store>(storeTemplate);
    container.Build();
    // Drops the "Store.Awake" that Build wrote, leaving just the lines of the trees made below.
    journal.clear();

    bool injectedBeforeCallerWire = false;
    Engine::InstantiateParams params;
    params.wire = [&](GameObject& root) {
        // Reads the field from within the caller's own callback, so it is set just when the
        // container injected the tree beforehand. The flag starts false, so a callback that never
        // ran would fail the check too.
        injectedBeforeCallerWire = bool(root.GetComponentInChildren<Screens>(true)->_store);
    };
    GameObject& first = container.Instantiate(screensTemplate, params);
    // The same template without params: injection must not depend on the caller passing a
    // callback.
    GameObject& second = container.Instantiate(screensTemplate);

    EXPECT_TRUE(injectedBeforeCallerWire);
    EXPECT_EQ(journal, (Journal{"Screens.Awake store=set", "Screens.Awake store=set"}));
    EXPECT_NE(&first, &second);
    for (GameObject* made : {&first, &second}) {
        // Two separate trees share the one bound Store. Screens itself is not bound in this
        // container; Instantiate injects whatever the template makes.
        EXPECT_EQ(made->GetComponentInChildren<Screens>()->_store.Get(),
                  &container.Resolve<Store>());
        EXPECT_EQ(&made->GetScene(), &engine.GetSceneManager().GetActiveScene())
            << "level content is not kept across scene unloads";
    }

    const ObjectTemplate needsUnbound{"needs",
                                      [](GameObject& root) { root.AddComponent<NeedsUnbound>(); }};
    EXPECT_THROW(container.Instantiate(needsUnbound), InvalidOperationError);
    // The tree whose injection failed has to be removed again, not left in the scene without its
    // reference.
    EXPECT_EQ(engine.FindObjectOfType<NeedsUnbound>(true), nullptr);
}

TEST_F(DiContainerTest, AChildContainerResolvesWhatItDoesNotBindFromItsParent) {
    // Held by pointer so that the test can destroy the parent while the child container is still
    // in use.
    auto game = std::make_unique<DiContainer>(engine);
    game->BindFromTemplate<Store>(storeTemplate);
    game->Build();
    Screens& levelScreens = world.Create("LevelCanvas").AddComponent<Screens>(journal);
    // Removes "Store.Awake" and the "store=empty" line that the level's Screens wrote on waking,
    // before any injection.
    journal.clear();

    DiContainer level(engine, game.get());
    level.BindFromScene<Screens>(levelScreens);
    level.Build();
    // Manager's Inject draws on both containers: Screens is bound in the level, Store is found
    // through the parent.
    level.Instantiate(managerTemplate);

    EXPECT_EQ(levelScreens._store.Get(), &game->Resolve<Store>());
    EXPECT_EQ(journal, (Journal{"Manager.Awake store=set screens=set"}));
    EXPECT_FALSE(game->HasBinding<Screens>()) << "a child's bindings stay in the child";

    // With the parent gone, the child has to report the loss by exception instead of reaching into
    // a destroyed container.
    game.reset();
    const std::string message = ErrorOf([&] { level.Resolve<Store>(); });
    EXPECT_NE(message.find("Store is not bound and the parent container no longer exists"),
              std::string::npos)
        << message;
}

TEST_F(DiContainerTest, ProgrammerErrorsSayHowToFixThem) {
    struct Case {
        const char* what;
        std::function<void(DiContainer&)> act;
        // A fragment of the message, found by substring search, so text around it may change
        // freely.
        const char* message;
    };
    const ObjectTemplate needsUnbound{"needs",
                                      [](GameObject& root) { root.AddComponent<NeedsUnbound>(); }};
    // Makes a root without components, whereas the next template has no function to run at all.
    // The two fail with different messages.
    const ObjectTemplate bare{"bare", [](GameObject&) {}};
    const ObjectTemplate unset{"unset", nullptr};
    const Case cases[] = {
        {"resolving an unbound class", [](DiContainer& c) { c.Resolve<Unbound>(); },
         "Resolve<Unbound>: Unbound is not bound: bind Unbound in an installer"},
        {"an injected class asking for an unbound one",
         [&](DiContainer& c) {
             c.BindFromTemplate<NeedsUnbound>(needsUnbound);
             c.Build();
         },
         "Unbound is not bound (asked by NeedsUnbound on 'needs'): bind Unbound in an installer"},
        {"resolving before Build",
         [&](DiContainer& c) {
             c.BindFromTemplate<Store>(storeTemplate);
             // A class that is bound but not yet made gets a different message from one that is
             // not bound, since the remedy differs.
             c.Resolve<Store>();
         },
         "Store is made when the container is built: call Build() first"},
        {"resolving an instance destroyed since",
         [&](DiContainer& c) {
             c.BindFromTemplate<Store>(storeTemplate);
             c.Build();
             Engine::DestroyImmediate(c.Resolve<Store>().GetGameObject());
             // The binding still exists but its object does not, so Resolve has to notice the
             // destruction instead of returning a dead reference.
             c.Resolve<Store>();
         },
         "the Store bound in the container no longer exists"},
        {"binding a class twice",
         [&](DiContainer& c) {
             c.BindFromTemplate<Store>(storeTemplate);
             // The second binding itself must throw, as this case never calls Build.
             c.BindFromTemplate<Store>(storeTemplate);
         },
         "Store is bound twice: bind each class once"},
        {"binding after Build",
         [&](DiContainer& c) {
             c.Build();
             c.BindFromTemplate<Store>(storeTemplate);
         },
         "the container is built already: make every binding before Build"},
        {"building twice",
         [](DiContainer& c) {
             c.Build();
             c.Build();
         },
         "built already: build it once"},
        {"a template without the bound class",
         [&](DiContainer& c) {
             c.BindFromTemplate<Store>(bare);
             // Binding runs no template, so the missing Store can come to light no earlier than
             // here.
             c.Build();
         },
         "the template 'bare' makes no Store: add a Store to it"},
        {"an installer without a template",
         [&](DiContainer& c) { c.BindFromTemplate<Store>(unset); },
         "the template 'unset' is empty"},
        {"a scene search finding nothing", [](DiContainer& c) { c.BindFromSceneSearch<Unbound>(); },
         "no Unbound in the loaded scenes: add one to the scene"},
    };
    for (const Case& c : cases) {
        // Each case gets its own container, so bindings and the built state do not carry over. The
        // engine is shared, which lets the checks after the loop find objects that a failed case
        // left behind.
        DiContainer fresh(engine);
        const std::string message = ErrorOf([&] { c.act(fresh); });
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
    EXPECT_EQ(engine.FindObjectOfType<NeedsUnbound>(true), nullptr);
    // The one case that makes a Store also destroys it, so a Store found here would be a leftover.
    EXPECT_EQ(engine.FindObjectOfType<Store>(true), nullptr) << "a template missing Store";
}

}  // namespace
