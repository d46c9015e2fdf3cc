/*
 * Swaps the materials of a loaded stickman for see-through twins and puts its own back when it is
 * thrown, when another is loaded or when the view is disabled. OnLoad saves each renderer's slots
 * in _solid before replacing them; Restore hands them back and empties the record, so a second
 * call changes nothing.
 */
#include "game/throwing/PlayerGhostView.h"

#include <memory>

#include "engine/core/GameEngine.h"
#include "engine/render/MeshRenderer.h"
#include "game/merge/PowerBadge.h"
#include "game/throwing/BaseThrowStickmanController.h"

namespace Game {

Engine::Ref<Engine::Material> PlayerGhostView::GhostOf(Engine::ResourceStore& store,
                                                       const Engine::Material& material) {
    // The name is the lookup's only key: materials of the same name share the twin made first.
    const std::string name = material.Name() + " (ghost)";
    if (Engine::Ref<Engine::Material> known = store.Load<Engine::Material>(name))
        return known;
    glm::vec4 color = material.Color();
    // Scales the material's own alpha, so 0.5 becomes 0.2.
    color.a *= kGhostAlpha;
    return store.Add(name, std::make_unique<Engine::Material>(color));
}

void PlayerGhostView::OnInitedEnable() {
    PlayerModel& model = *Model();
    subscriptions += model.OnLoad.Add({this, &PlayerGhostView::OnLoad});
    subscriptions += model.OnShooted.Add({this, &PlayerGhostView::OnShooted});
}

void PlayerGhostView::OnInitedDisable() {
    Restore();
}

void PlayerGhostView::OnLoad(BaseThrowStickmanController& stickman) {
    // Must come before the slots are read: if the same stickman were loaded twice, its twins would
    // be saved as its solid materials.
    Restore();
    _ghost = stickman;
    Engine::ResourceStore& store = GetEngine().GetResources();
    for (Engine::MeshRenderer* renderer :
         stickman.GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        std::vector<Engine::Ref<Engine::Material>> ghosts = renderer->SharedMaterials();
        // _solid gets its own copy of the list before the loop below overwrites the slots. Empty
        // slots stay empty, which keeps the positions matching.
        _solid.push_back({Engine::Ref<Engine::MeshRenderer>(*renderer), ghosts});
        for (Engine::Ref<Engine::Material>& slot : ghosts)
            if (slot)
                slot = GhostOf(store, *slot);
        renderer->SetSharedMaterials(std::move(ghosts));
    }
}

void PlayerGhostView::OnShooted(BaseThrowStickmanController& stickman) {
    if (_ghost.Get() == &stickman)
        Restore();
    // The badge belongs to the rig's view of it; in flight the body is what counts.
    if (auto* badge = stickman.GetGameObject().GetComponentInChildren<PowerBadge>())
        badge->GetGameObject().SetActive(false);
}

void PlayerGhostView::Restore() {
    // A renderer that is gone by now is skipped.
    for (Slots& slots : _solid)
        if (Engine::MeshRenderer* renderer = slots.renderer.Get())
            renderer->SetSharedMaterials(std::move(slots.materials));
    _solid.clear();
    _ghost.Reset();
}

}  // namespace Game
