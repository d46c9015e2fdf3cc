#include "engine/di/SceneContext.h"

#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Scene.h"

namespace Engine {

DiContainer& SceneContext::Container() const {
    if (!_container)
        throw InvalidOperationError(
            "SceneContext: the container is made in the context's Awake: use it from a later "
            "Awake, or inject the objects that need it");
    return *_container;
}

void SceneContext::Awake() {
    _container = std::make_unique<DiContainer>(GetEngine());
    Scene& scene = GetGameObject().GetScene();
    // Installers are collected before any of them runs, so one that adds objects to the scene
    // cannot change the list being walked.
    std::vector<Ref<Component>> installers;
    for (GameObject* root : scene.RootGameObjects())
        for (Component* c : root->GetComponentsInChildren<Component>(true))
            if (dynamic_cast<Installer*>(c) != nullptr)
                installers.emplace_back(c);
    for (Ref<Component>& ref : installers)
        if (auto* installer = dynamic_cast<Installer*>(ref.Get()))
            installer->InstallBindings(*_container);
    _container->Build();
    _container->InjectScene(scene);
}

}  // namespace Engine
