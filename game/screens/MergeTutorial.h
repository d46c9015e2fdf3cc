#pragma once
// MergeTutorial: the merge hint of the menu screen (its graphics are the object it sits on and
// that object's children). Activate shows the object, Deactivate hides it.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Game {

class MergeTutorial final : public Engine::Component {
public:
    void Activate() { GetGameObject().SetActive(true); }
    void Deactivate() { GetGameObject().SetActive(false); }
};

}  // namespace Game
