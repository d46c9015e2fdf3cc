#pragma once

#include "game/core/framework/ModelBase.h"

namespace Game {

// The level controller's model: it holds nothing.
class LevelModel : public ModelBase {};

}  // namespace Game
