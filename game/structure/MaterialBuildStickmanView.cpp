#include "game/structure/MaterialBuildStickmanView.h"

#include <fmt/format.h>

#include "game/core/config/Configuration.h"
#include "game/structure/BuildStickmanGeneralConfig.h"

namespace Game {

namespace {

// Every slot of `renderer` in `material`. A renderer of several slots gets its whole list
// replaced and assigned back; one of fewer than two just its shared material.
void Recolour(Engine::MeshRenderer& renderer, Engine::Material& material) {
    std::vector<Engine::Ref<Engine::Material>> materials = renderer.SharedMaterials();
    if (materials.size() < 2) {
        renderer.SetSharedMaterial(Engine::Ref<Engine::Material>(material));
        return;
    }
    for (auto& slot : materials)
        slot = Engine::Ref<Engine::Material>(material);
    renderer.SetSharedMaterials(std::move(materials));
}

}  // namespace

void MaterialBuildStickmanView::OnInitedEnable() {
    for (std::size_t i = 0; i < _stickmanSMRList.size(); ++i)
        if (!_stickmanSMRList[i])
            FailMissing(fmt::format("_stickmanSMRList[{}]", i));
    subscriptions +=
        Model()->OnRagdollActivation.Add({this, &MaterialBuildStickmanView::OnRagdollActivation});
}

void MaterialBuildStickmanView::OnRagdollActivation() {
    Engine::Material* material =
        Configuration::Get<BuildStickmanGeneralConfig>().GetRagdollMaterial();
    if (material == nullptr)
        return;
    for (const Engine::Ref<Engine::MeshRenderer>& entry : _stickmanSMRList)
        if (Engine::MeshRenderer* renderer = entry.Get())
            Recolour(*renderer, *material);
}

}  // namespace Game
