/*
 * Collects bindings, turns them into live, injected components in one Build, and answers Resolve
 * from them. Build makes the template bindings in order, injecting each tree inside the wire
 * callback given to the engine's Instantiate, and then injects the scene-bound components. Each
 * Inject calls back into the container, which looks a class up here first and then in its parents.
 * _injecting names the component being served for error messages, and _injectedAtBuild lets
 * InjectGameObject and InjectScene skip what Build has done.
 */
#include "engine/di/DiContainer.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Scene.h"

namespace Engine {

namespace {
// Names the component being injected for the duration of one Inject call, nesting included.
class InjectingScope {
public:
    // Remembering the previous component makes nesting work: if the Inject of one component
    // instantiates a tree, the slot names the inner components in turn and then the outer one
    // again. The destructor restores it when Inject throws, too.
    InjectingScope(const Component*& slot, const Component& component)
        : _slot(slot), _previous(slot) {
        _slot = &component;
    }
    ~InjectingScope() { _slot = _previous; }
    InjectingScope(const InjectingScope&) = delete;
    InjectingScope& operator=(const InjectingScope&) = delete;

private:
    const Component*& _slot;
    const Component* _previous;
};

// Components of a tree, parents first, held by Ref so an Inject that destroys something cannot
// leave a dangling entry behind.
std::vector<Ref<Component>> ComponentsOf(GameObject& root) {
    std::vector<Ref<Component>> components;
    for (Component* c : root.GetComponentsInChildren<Component>(true))
        components.emplace_back(c);
    return components;
}
}  // namespace

void DiContainer::AddBinding(Binding binding) {
    const std::string name = binding.contract.Name();
    // A set find pointer is what marks a template binding throughout this class; scene bindings
    // leave it null.
    const char* call = binding.find != nullptr ? "BindFromTemplate" : "BindFromScene";
    if (_built)
        throw InvalidOperationError(
            fmt::format("{0}<{1}>: the container is built already: make every binding before Build",
                        call, name));
    const DiContainer* owner = nullptr;
    // Only a binding held by this container counts as a duplicate. One found in a parent is
    // allowed, and the new binding then hides it.
    if (FindBinding(binding.contract, &owner) != nullptr && owner == this)
        throw InvalidOperationError(
            fmt::format("{0}<{1}>: {1} is bound twice: bind each class once", call, name));
    if (binding.find != nullptr && !binding.source)
        throw InvalidOperationError(fmt::format(
            "{0}<{1}>: the template '{2}' is empty: give the installer a template that makes a {1}",
            call, name, binding.source.name));
    _bindings.push_back(std::move(binding));
}

const DiContainer::Binding* DiContainer::FindBinding(TypeId contract,
                                                     const DiContainer** owner) const {
    auto it = std::find_if(_bindings.begin(), _bindings.end(),
                           [&](const Binding& b) { return b.contract == contract; });
    if (it != _bindings.end()) {
        if (owner != nullptr)
            *owner = this;
        return &*it;
    }
    // A parent that has been destroyed reads as empty here, so the search ends with nullptr as if
    // there were none.
    return _parent ? _parent->FindBinding(contract, owner) : nullptr;
}

// _built is set before the work starts and is not reset by a throw, so a Build that failed cannot
// be run again.
void DiContainer::Build() {
    if (_built)
        throw InvalidOperationError("Build: the container is built already: build it once");
    // From here on no binding can be added, so the references into _bindings below stay valid
    // while the objects being made run their Awake.
    _built = true;
    for (Binding& binding : _bindings)
        if (binding.find != nullptr)
            Make(binding);
    for (Binding& binding : _bindings) {
        // The instance may be empty by now if the scene component was destroyed while the
        // templates were being made; it is skipped here, and Resolve reports it when asked.
        if (binding.find != nullptr || !binding.instance)
            continue;
        if (auto* injectable = dynamic_cast<Injectable*>(binding.instance.Get())) {
            InjectComponent(*binding.instance, *injectable);
            _injectedAtBuild.push_back(binding.instance);
        }
    }
}

// The callback holds a reference into _bindings, which relies on AddBinding refusing new entries
// once _built is set.
void DiContainer::Make(Binding& binding) {
    InstantiateParams params;
    params.wire = [this, &binding](GameObject& root) {
        try {
            Component* found = binding.find(root);
            if (found == nullptr)
                throw InvalidOperationError(fmt::format(
                    "BindFromTemplate<{0}>: the template '{1}' makes no {0}: add a {0} to it, or "
                    "bind {0} to another template",
                    binding.contract.Name(), binding.source.name));
            // Recorded before the injection, so the new tree may resolve its own binding.
            binding.instance = Ref<Component>(found);
            // Stays true after the instance is destroyed, which lets ResolveComponent tell "not
            // made yet" from "no longer exists".
            binding.made = true;
            _engine.DontDestroyOnLoad(root);
            InjectTree(root, &_injectedAtBuild);
        } catch (...) {
            // Nothing of the tree has woken yet: it goes without a trace.
            binding.instance.Reset();
            binding.made = false;
            _engine.DestroyImmediate(root);
            throw;
        }
    };
    _engine.Instantiate(binding.source, params);
}

// Returns the live instance or works out which of four failures applies: not bound, bound but not
// built, bound later than the class asking, or destroyed since.
Component& DiContainer::ResolveComponent(TypeId contract) const {
    const std::string name = contract.Name();
    const DiContainer* owner = nullptr;
    const Binding* binding = FindBinding(contract, &owner);
    if (binding == nullptr) {
        // A Ref that tests empty while its raw pointer is set once had a parent that is now gone;
        // without any parent both are null.
        const bool parentGone = !_parent && _parent.Raw() != nullptr;
        throw InvalidOperationError(fmt::format(
            "Resolve<{0}>: {0} is not bound{1}{2}: bind {0} in an installer", name, Requester(),
            parentGone ? " and the parent container no longer exists" : ""));
    }
    // Checked before the build state, so a scene-bound component can be resolved even before
    // Build.
    if (Component* instance = binding->instance.Get())
        return *instance;
    if (binding->find != nullptr && !binding->made) {
        // The build state that matters is that of the container holding the binding, which may be
        // a parent. If it is built and the copy is still unmade, the binding's turn in Build has
        // not been completed.
        if (!owner->_built)
            throw InvalidOperationError(fmt::format(
                "Resolve<{0}>: {0} is made when the container is built{1}: call Build() first",
                name, Requester()));
        throw InvalidOperationError(fmt::format(
            "Resolve<{0}>: {0} does not exist yet{1}: bind {0} before the classes that are "
            "injected with it (installers run in order)",
            name, Requester()));
    }
    throw InvalidOperationError(fmt::format(
        "Resolve<{0}>: the {0} bound in the container no longer exists{1}: a bound object must "
        "live as long as the objects injected with it",
        name, Requester()));
}

// The text starts with a space so the messages can append it directly after a word, as in "X is
// not bound (asked by Y on 'Z')".
std::string DiContainer::Requester() const {
    if (_injecting == nullptr)
        return {};
    return fmt::format(" (asked by {} on '{}')", TypeId::OfObject(*_injecting).Name(),
                       _injecting->Name());
}

void DiContainer::ThrowNotInScene(TypeId contract) {
    throw InvalidOperationError(fmt::format(
        "BindFromSceneSearch<{0}>: no {0} in the loaded scenes: add one to the scene, or bind {0} "
        "to a template",
        contract.Name()));
}

void DiContainer::InjectComponent(Component& component, Injectable& injectable) const {
    InjectingScope scope(_injecting, component);
    injectable.Inject(*this);
}

void DiContainer::InjectTree(GameObject& root, std::vector<Ref<Component>>* injected) const {
    // The list is taken before the first Inject runs, so components added by an Inject are not
    // visited in this pass.
    for (Ref<Component>& ref : ComponentsOf(root)) {
        // A component destroyed by an earlier Inject reads as null; the cast then gives null and
        // the entry is skipped.
        auto* injectable = dynamic_cast<Injectable*>(ref.Get());
        if (injectable == nullptr)
            continue;
        InjectComponent(*ref, *injectable);
        if (injected != nullptr)
            injected->push_back(ref);
    }
}

// Unlike InjectTree, this skips components listed in _injectedAtBuild. It records nothing itself,
// so calling it twice on a tree injects the other components twice.
void DiContainer::InjectGameObject(GameObject& root) const {
    for (Ref<Component>& ref : ComponentsOf(root)) {
        auto* injectable = dynamic_cast<Injectable*>(ref.Get());
        if (injectable == nullptr)
            continue;
        const bool done = std::any_of(_injectedAtBuild.begin(), _injectedAtBuild.end(),
                                      [&](const Ref<Component>& r) { return r == ref.Get(); });
        if (!done)
            InjectComponent(*ref, *injectable);
    }
}

void DiContainer::InjectScene(const Scene& scene) const {
    for (GameObject* root : scene.RootGameObjects())
        InjectGameObject(*root);
}

GameObject& DiContainer::Instantiate(const ObjectTemplate& objectTemplate,
                                     InstantiateParams params) const {
    // The caller's callback is taken out first because params.wire is replaced below. The new
    // callback captures it by reference, so it must run before this method returns.
    std::function<void(GameObject&)> callerWire = std::move(params.wire);
    params.wire = [this, &callerWire](GameObject& root) {
        try {
            // Injection comes first so the caller's callback can use the injected fields. With
            // nullptr nothing is recorded, so a later InjectGameObject on this tree would inject
            // it again.
            InjectTree(root, nullptr);
            if (callerWire)
                callerWire(root);
        } catch (...) {
            // A throw from the injection or from the caller's callback removes the whole new tree
            // before the error reaches the caller.
            _engine.DestroyImmediate(root);
            throw;
        }
    };
    return _engine.Instantiate(objectTemplate, params);
}

}  // namespace Engine
