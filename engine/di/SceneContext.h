#pragma once
// SceneContext: the composition root of a scene. In its Awake it runs the InstallBindings of
// every Installer component of its own scene, in scene order (roots in creation order, each
// depth first, components in the order they were added; inactive objects included), builds the
// container, and then injects every other Injectable component of the scene.
//
// Put it on the first root object that a scene builder makes: the objects of a scene being
// built wake only once the builder returns, roots in creation order, so the context's Awake
// runs first and the rest of the scene is injected before its own Awake. The container lives
// as long as the context; objects that call it later (to instantiate level content) keep a
// Ref<const DiContainer>, which reads empty once the context is gone.
//
// A failure (a missing binding, an installer that throws) is a programmer error: it is logged
// by the engine's hook guard with the fix, and the scene goes on without the missing objects.

#include <memory>

#include "engine/core/Component.h"
#include "engine/di/DiContainer.h"

namespace Engine {

class SceneContext : public Component {
public:
    // The container; only after Awake.
    DiContainer& Container() const;

    void Awake() override;

private:
    std::unique_ptr<DiContainer> _container;
};

}  // namespace Engine
