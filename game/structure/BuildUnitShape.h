#pragma once
// BuildUnitShape: the outline object of a build unit, shown as a hint on the first level until
// the first hit.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Game {

class BuildUnitShape : public Engine::Component {
public:
    void Activate() { GetGameObject().SetActive(true); }
    void Deactivate() { GetGameObject().SetActive(false); }
};

}  // namespace Game
