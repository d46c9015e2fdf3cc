#pragma once
// PlateView: the base of a plate's views, bound to the plate's model by its PlateController.

#include "game/core/framework/Initiable.h"
#include "game/merge/board/PlateModel.h"

namespace Game {

class PlateView : public Initiable<PlateModel> {};

}  // namespace Game
