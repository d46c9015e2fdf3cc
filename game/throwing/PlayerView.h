#pragma once
// PlayerView: the base of the throwing rig's views, bound to the rig's model by its controller.
// Each view subscribes to the model while it is enabled.

#include "game/core/framework/Initiable.h"
#include "game/throwing/PlayerModel.h"

namespace Game {

class PlayerView : public Initiable<PlayerModel> {
protected:
    // A missing object-template reference: the view switches itself off and throws.
    [[noreturn]] void FailMissing(const char* field);
};

}  // namespace Game
