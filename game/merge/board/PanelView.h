#pragma once
// PanelView: the base of the merge board's views, bound to the board's model by its
// PanelController. A view adds its handlers to the model while active and removes them while
// inactive, so a view on a switched-off object misses what the board does meanwhile.

#include "game/core/framework/Initiable.h"
#include "game/merge/board/PanelModel.h"

namespace Game {

class PanelView : public Initiable<PanelModel> {};

}  // namespace Game
