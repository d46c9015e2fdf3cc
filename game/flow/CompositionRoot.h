#pragma once
// The composition root: makes the game's persistent objects through the container, in start-up
// order, and keeps the container for the whole run. The game manager's creation step runs inside
// Compose; its first run (which creates the first level) comes with the next frame.

#include <memory>

#include "engine/di/DiContainer.h"

namespace Game {

class CompositionRoot {
public:
    // Needs the game's templates registered (RegisterGameTemplates) and the configuration loaded.
    explicit CompositionRoot(Engine::GameEngine& engine);

    Engine::DiContainer& Container() { return *_container; }

private:
    std::unique_ptr<Engine::DiContainer> _container;
};

}  // namespace Game
