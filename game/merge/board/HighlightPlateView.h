#pragma once
// HighlightPlateView: lights the plate while a dragged stickman is over it, so the player sees
// where a release would put it down: the plate's look takes the highlight material and goes back
// to its own when the stickman moves on, is put down or the view is switched off.
//
// The look and the highlight material are scene data; a missing one is a scene-setup error on
// enable.

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/merge/board/PlateView.h"

namespace Game {

class HighlightPlateView : public PlateView {
public:
    // Scene data.
    void SetLook(Engine::MeshRenderer& look, Engine::Ref<Engine::Material> highlight);

    bool IsLit() const { return _isLit; }

protected:
    void OnInitedEnable() override;
    void OnInitedDisable() override;

private:
    void OnHighlight(bool on);

    Engine::Ref<Engine::MeshRenderer> _look;
    Engine::Ref<Engine::Material> _highlight;
    Engine::Ref<Engine::Material> _normal;
    bool _isLit = false;
};

}  // namespace Game
