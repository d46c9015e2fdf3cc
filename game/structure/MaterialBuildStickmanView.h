#pragma once
// MaterialBuildStickmanView: on the ragdoll transition every mesh slot of the figure's renderers
// takes the configured ragdoll material, so a freed figure reads at a glance.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "game/structure/BuildStickmanView.h"

namespace Game {

class MaterialBuildStickmanView : public BuildStickmanView {
public:
    void SetStickmanSMRList(std::vector<Engine::Ref<Engine::MeshRenderer>> renderers) {
        _stickmanSMRList = std::move(renderers);
    }
    const std::vector<Engine::Ref<Engine::MeshRenderer>>& StickmanSMRList() const {
        return _stickmanSMRList;
    }

protected:
    void OnInitedEnable() override;

private:
    void OnRagdollActivation();

    std::vector<Engine::Ref<Engine::MeshRenderer>> _stickmanSMRList;
};

}  // namespace Game
