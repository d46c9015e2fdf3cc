#pragma once
// BuildUnitView: the base of a build unit's views, bound to its model by the unit.

#include "game/core/framework/Initiable.h"
#include "game/structure/BuildUnitModel.h"

namespace Game {

class BuildUnitView : public Initiable<BuildUnitModel> {};

}  // namespace Game
