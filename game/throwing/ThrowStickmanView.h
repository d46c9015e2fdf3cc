#pragma once
// ThrowStickmanView: the base of a thrown stickman's views, bound to its model by the controller.
// Each view subscribes to the model while it is enabled.

#include "game/core/framework/Initiable.h"
#include "game/throwing/ThrowStickmanModel.h"

namespace Game {

class ThrowStickmanView : public Initiable<ThrowStickmanModel> {
protected:
    // A missing object-template reference: the view switches itself off and throws.
    [[noreturn]] void FailMissing(const char* field);
};

}  // namespace Game
