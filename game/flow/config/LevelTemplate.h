#pragma once
// LevelTemplate: marks the root object of a level template. It has no fields and no behaviour;
// the level system names level templates by their registered template name.

#include "engine/core/Component.h"

namespace Game {

class LevelTemplate : public Engine::Component {};

}  // namespace Game
