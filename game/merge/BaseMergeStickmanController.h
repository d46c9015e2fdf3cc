#pragma once
// BaseMergeStickmanController: the base of the six merge stickman classes. The class of a
// merge stickman is its kind: the merge rules, the inventory, the events and the throwing rig
// carry it as a TypeId. The behaviour (dragging, dropping, merging) arrives with the board.

#include "engine/core/Component.h"

namespace Game {

class BaseMergeStickmanController : public Engine::Component {
public:
    ~BaseMergeStickmanController() override = default;
};

}  // namespace Game
