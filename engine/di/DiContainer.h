#pragma once
// DiContainer: the container of the composition root. It binds single instances of component
// classes, each made from a template or taken from the loaded scenes, creates every one of them
// when it is built (never on first request), and fills the fields that classes mark as injected.
//
// Set-up: bind, directly or through Installers (see SceneContext), then Build() once.
//     container.BindFromTemplate<StorageManager>(storageManagerTemplate);
//     container.BindFromScene<LevelController>(levelController);
//     container.Build();
//
// Injection: a component that wants references implements Injectable and resolves its fields
// in Inject. For an object the container makes (a template binding, or Instantiate), Inject
// runs after the template is built and before any Awake of the new tree:
//     void Inject(const Engine::DiContainer& container) override {
//         _storageManager = container.Resolve<StorageManager>();
//     }
//
// Order: Build makes the template bindings in binding order, so an object can be injected with
// everything bound before it (stores first, the game manager last); scene-bound components are
// injected once every template binding exists. Resolving something that is bound later, or not
// bound at all, throws InvalidOperationError naming both classes and the fix.
//
// A container may have a parent: what it does not bind itself it resolves from the parent, so
// the content of one level can bind its own controllers over the game's persistent objects.
//
// Ownership: the container only refers to its instances (through Refs). Template-made objects
// are moved to the persistent scene (DontDestroyOnLoad) and live for the whole run; scene-bound
// ones live as long as their scene. An object that calls the container later keeps a
// Ref<const DiContainer>, which reads empty once the container is gone.

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameEngine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeId.h"

namespace Engine {

class DiContainer;
class Scene;

// A component whose references are filled by the container.
class Injectable {
public:
    virtual ~Injectable() = default;
    virtual void Inject(const DiContainer& container) = 0;
};

// A contributor of bindings, such as one installer component per bound class.
class Installer {
public:
    virtual ~Installer() = default;
    virtual void InstallBindings(DiContainer& container) = 0;
};

template <class T>
concept Bindable = std::is_base_of_v<Component, T>;

class DiContainer : public Trackable {
public:
    explicit DiContainer(GameEngine& engine, const DiContainer* parent = nullptr)
        : _engine(engine), _parent(parent) {}
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    // Binds T to the T component (on the root or a child) of a copy of `objectTemplate`, made at
    // Build. Each class is bound once, and only before Build.
    template <Bindable T>
    void BindFromTemplate(const ObjectTemplate& objectTemplate) {
        AddBinding(
            Binding{.contract = TypeOf<T>(), .source = objectTemplate, .find = &FindInTree<T>});
    }
    // Binds T to a component that already exists in a loaded scene.
    template <Bindable T>
    void BindFromScene(T& existing) {
        AddBinding(Binding{.contract = TypeOf<T>(), .instance = Ref<Component>(existing)});
    }
    // Binds T to the first T found in the loaded scenes (inactive objects included), searched
    // now; finding none is an error.
    template <Bindable T>
    void BindFromSceneSearch() {
        T* found = _engine.FindObjectOfType<T>(true);
        if (found == nullptr)
            ThrowNotInScene(TypeOf<T>());
        BindFromScene<T>(*found);
    }

    // Makes every template binding in binding order, each tree injected before its Awake, then
    // injects the scene-bound components. Once only.
    void Build();
    bool IsBuilt() const { return _built; }

    // The single instance bound to T, here or in a parent. Unbound, not made yet or destroyed:
    // InvalidOperationError.
    template <Bindable T>
    T& Resolve() const {
        return *dynamic_cast<T*>(&ResolveComponent(TypeOf<T>()));
    }
    template <Bindable T>
    bool HasBinding() const {
        return FindBinding(TypeOf<T>()) != nullptr;
    }
    const DiContainer* Parent() const { return _parent.Get(); }

    // Instantiates any template (level content, say) with every Injectable component of the new
    // tree injected before its Awake; `params.wire`, if given, runs after the injection.
    GameObject& Instantiate(const ObjectTemplate& objectTemplate,
                            InstantiateParams params = {}) const;
    // Injects every Injectable component of an existing tree, parents first, inactive objects
    // included, except those Build injected already.
    void InjectGameObject(GameObject& root) const;
    // Injects every Injectable component of a scene that Build has not injected already.
    void InjectScene(const Scene& scene) const;

private:
    struct Binding {
        TypeId contract;
        ObjectTemplate source;  // empty for scene bindings
        Component* (*find)(GameObject& root) = nullptr;
        Ref<Component> instance;
        bool made = false;  // the template copy was made (it may be gone since)
    };

    template <class T>
    static Component* FindInTree(GameObject& root) {
        return root.GetComponentInChildren<T>(true);
    }

    void AddBinding(Binding binding);
    // Here first, then up the parents; `owner` receives the container that holds it.
    const Binding* FindBinding(TypeId contract, const DiContainer** owner = nullptr) const;
    Component& ResolveComponent(TypeId contract) const;
    void Make(Binding& binding);
    void InjectTree(GameObject& root, std::vector<Ref<Component>>* injected) const;
    void InjectComponent(Component& component, Injectable& injectable) const;
    // "while injecting X on 'object'", or empty outside any Inject.
    std::string Requester() const;
    [[noreturn]] static void ThrowNotInScene(TypeId contract);

    GameEngine& _engine;
    Ref<const DiContainer> _parent;
    std::vector<Binding> _bindings;
    // What Build injected, so that a later scene-wide injection does not inject it again.
    std::vector<Ref<Component>> _injectedAtBuild;
    // The component whose Inject is running, for error messages.
    mutable const Component* _injecting = nullptr;
    bool _built = false;
};

}  // namespace Engine
