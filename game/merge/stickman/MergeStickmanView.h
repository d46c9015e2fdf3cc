#pragma once
// MergeStickmanView: the base of a merge stickman's views, bound to its model by the
// controller. Each view subscribes to the model when it becomes active; its connections are
// dropped when it becomes inactive.

#include "game/core/framework/Initiable.h"
#include "game/merge/stickman/MergeStickmanModel.h"

namespace Game {

class MergeStickmanView : public Initiable<MergeStickmanModel> {
protected:
    // A missing object-template reference: the view switches itself off and throws.
    [[noreturn]] void FailMissing(const char* field);
};

}  // namespace Game
