/*
 * Turns the events of a plate's model into playing and stopping four particle effects. The view
 * subscribes once all four references are checked, and from then on each model event lands in one
 * small handler. The busy and match handlers share the flag _isMatchingEnabled, which decides
 * whether busy and free events may touch the busy effect. The pair and merge effects ignore that
 * flag.
 */
#include "game/merge/board/VFXPlateView.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"

namespace Game {

void VFXPlateView::SetEffects(Engine::ParticleEffect& busyPlate, Engine::ParticleEffect& matchPlate,
                              Engine::ParticleEffect& matchPassivePlate,
                              Engine::ParticleEffect& merge) {
    _busyPlate = busyPlate;
    _matchPlate = matchPlate;
    _matchPassivePlate = matchPassivePlate;
    _merge = merge;
}

void VFXPlateView::SetMergeColor(const glm::vec4& color) {
    if (Engine::ParticleEffect* merge = _merge.Get())
        merge->SetColor(color);
}

void VFXPlateView::OnInitedEnable() {
    const struct {
        const char* field;
        const Engine::Ref<Engine::ParticleEffect>& effect;
    } effects[] = {{"_busyPlate", _busyPlate},
                   {"_matchPlate", _matchPlate},
                   {"_matchPassivePlate", _matchPassivePlate},
                   {"_merge", _merge}};
    // The check runs before the first subscription, so a view with a missing effect throws without
    // leaving a handler on the model. The error names the first empty field in the order of the
    // table.
    for (const auto& entry : effects) {
        if (!entry.effect) {
            SetEnabled(false);
            throw Engine::InvalidOperationError(fmt::format(
                "VFXPlateView on '{}': {} is missing: set all four plate effects in the scene",
                GetGameObject().Name(), entry.field));
        }
    }
    PlateModel& model = *Model();
    subscriptions += model.OnBusy.Add({this, &VFXPlateView::OnBusy});
    subscriptions += model.OnFree.Add({this, &VFXPlateView::OnFree});
    subscriptions += model.OnMatchPossible.Add({this, &VFXPlateView::OnMatchPossible});
    subscriptions += model.OnMatchingComplete.Add({this, &VFXPlateView::OnMatchingComplete});
    subscriptions += model.OnMatch.Add({this, &VFXPlateView::OnMatch});
    subscriptions +=
        model.OnMatchPassivePossible.Add({this, &VFXPlateView::OnMatchPassivePossible});
    subscriptions += model.OnMatchPassiveDisable.Add({this, &VFXPlateView::OnMatchPassiveDisable});
}

void VFXPlateView::Halt(const Engine::Ref<Engine::ParticleEffect>& effect) {
    if (effect)
        effect->Stop(true, true);
}

void VFXPlateView::OnBusy() {
    if (!_isMatchingEnabled && _busyPlate)
        _busyPlate->Play();
}

void VFXPlateView::OnFree() {
    // A plate freed during a merge drag needs no stop here: OnMatchPossible has already halted the
    // busy effect.
    if (!_isMatchingEnabled)
        Halt(_busyPlate);
}

void VFXPlateView::OnMatchPossible() {
    // From here on OnBusy and OnFree do nothing, until OnMatchingComplete clears the flag.
    _isMatchingEnabled = true;
    if (_matchPlate)
        _matchPlate->Play();
    Halt(_busyPlate);
}

void VFXPlateView::OnMatchingComplete() {
    // The busy effect is not restarted here; it plays again at the next OnBusy.
    _isMatchingEnabled = false;
    Halt(_matchPlate);
}

void VFXPlateView::OnMatch() {
    if (_merge)
        _merge->Play();
}

void VFXPlateView::OnMatchPassivePossible() {
    if (_matchPassivePlate)
        _matchPassivePlate->Play();
}

void VFXPlateView::OnMatchPassiveDisable() {
    Halt(_matchPassivePlate);
}

}  // namespace Game
