#pragma once
// VFXPlateView: the particle effects of one plate.
//
//   OnBusy                  busy effect on, unless the plate is a merge target
//   OnFree                  busy effect off, unless the plate is a merge target
//   OnMatchPossible         the plate becomes a merge target: match effect on, busy effect off
//   OnMatchingComplete      the plate is no longer a merge target: match effect off
//   OnMatch                 merge effect on
//   OnMatchPassivePossible  pair effect on
//   OnMatchPassiveDisable   pair effect off
//
// While the plate is a merge target (a drag is under way and the plate holds a stickman of the
// dragged kind) it shows only its match effect, whatever the dragged stickman does to the busy
// state on its way. Every "off" stops the effect and its child effects and clears their particles.
// The four effects are scene data; a missing one is a scene-setup error on enable.

#include "engine/core/Ref.h"
#include "engine/render/ParticleEffect.h"
#include "game/merge/board/PlateView.h"

namespace Game {

class VFXPlateView : public PlateView {
public:
    // Scene data.
    void SetEffects(Engine::ParticleEffect& busyPlate, Engine::ParticleEffect& matchPlate,
                    Engine::ParticleEffect& matchPassivePlate, Engine::ParticleEffect& merge);
    // The merge burst's colour (the new kind's, set at each merge); its particles alive take it
    // at once.
    void SetMergeColor(const glm::vec4& color);

protected:
    void OnInitedEnable() override;

private:
    void OnBusy();
    void OnFree();
    void OnMatchPossible();
    void OnMatchingComplete();
    void OnMatch();
    void OnMatchPassivePossible();
    void OnMatchPassiveDisable();

    static void Halt(const Engine::Ref<Engine::ParticleEffect>& effect);

    Engine::Ref<Engine::ParticleEffect> _busyPlate;
    Engine::Ref<Engine::ParticleEffect> _matchPlate;
    Engine::Ref<Engine::ParticleEffect> _matchPassivePlate;
    Engine::Ref<Engine::ParticleEffect> _merge;
    bool _isMatchingEnabled = false;
};

}  // namespace Game
