#pragma once
// Toast: a short notice over the game ("Board full"): shown, it pops in, stays a moment and
// shrinks away, then hides its object again. The notice is the object it sits on and that
// object's children; the object starts hidden.
//
// Time is scaled game time. Showing it again while it is up starts its stay over.

#include "engine/core/Component.h"

namespace Game {

class Toast final : public Engine::Component {
public:
    static constexpr float PopIn = 0.12f;
    static constexpr float Stay = 1.1f;
    static constexpr float PopOut = 0.18f;

    void Show();
    void Hide();
    bool IsShown() const;

    void Update() override;

private:
    void SetScale(float scale);

    float _time = 0.0f;
};

}  // namespace Game
