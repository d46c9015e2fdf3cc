#pragma once
// Background: marks scenery (the ground below and beyond the structure). A thrown stickman that
// touches it is spent, and a target figure that touches it is hidden.

#include "engine/core/Component.h"

namespace Game {

class Background final : public Engine::Component {};

}  // namespace Game
