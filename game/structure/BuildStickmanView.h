#pragma once
// BuildStickmanView: the base of a target figure's views, bound to its model by the controller.

#include "game/core/framework/Initiable.h"
#include "game/structure/BuildStickmanModel.h"

namespace Game {

class BuildStickmanView : public Initiable<BuildStickmanModel> {
protected:
    // A missing object-template reference: the view switches itself off and throws.
    [[noreturn]] void FailMissing(const std::string& field);
};

}  // namespace Game
