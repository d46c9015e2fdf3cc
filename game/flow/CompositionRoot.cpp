/*
 * Fills the container at start-up: it instantiates the persistent context object, lets each
 * installer found under it add bindings, and only then calls Build.
 */
#include "game/flow/CompositionRoot.h"

#include "engine/core/GameEngine.h"

namespace Game {

CompositionRoot::CompositionRoot(Engine::GameEngine& engine)
    : _container(std::make_unique<Engine::DiContainer>(engine)) {
    Engine::GameObject& context = engine.Instantiate("ProjectContext");
    engine.DontDestroyOnLoad(context);
    for (Engine::Installer* installer : context.GetComponentsInChildren<Engine::Installer>(true))
        installer->InstallBindings(*_container);
    _container->Build();
}

}  // namespace Game
