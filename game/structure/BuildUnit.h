#pragma once
// BuildUnit: one destructible block of the target structure: the destruction kit's block (its
// own FractureRigid, the FractureConnectivity that runs the block's support graph and stress
// destruction, the FractureUnyielding anchored zone) and the target figures standing in it.
//
// On the bus: when the throw phase starts it reports its number of figures
// (OtherEvents::OnDeactivatedRagdollsCount); each hit starts the kit's stress destruction (and
// the first one hides the outline hint); the level flow stops it again; on the first level the
// outline hint is shown until that first hit.
//
// Set-up happens the first time the unit is enabled: views bound in list order, entries of the
// figure list that no longer exist dropped, the four bus subscriptions made (removed when the
// unit is destroyed). A missing view or kit component switches the unit off and throws.
//
// The authoring operations (SetStickmans ... UpdateFractureUnyieldingComponent) are for the
// level builder, before the level runs.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/fracture/FractureConnectivity.h"
#include "engine/fracture/FractureRigid.h"
#include "engine/fracture/FractureUnyielding.h"
#include "game/core/events/LevelEvents.h"
#include "game/structure/BuildUnitModel.h"
#include "game/structure/BuildUnitView.h"

namespace Game {

class BuildUnit : public Engine::Component {
public:
    // A copy of the figure list.
    std::vector<Engine::Ref<Engine::GameObject>> GetBuildingStickmen() const {
        return _buildingStickmans;
    }
    BuildUnitModel& Model() { return _model; }
    Engine::FractureConnectivity* FractureConnectivity() const {
        return _fractureConnectivity.Get();
    }
    Engine::FractureUnyielding* FractureUnyielding() const { return _fractureUnyielding.Get(); }

    // Object-template data.
    void SetViews(std::vector<Engine::Ref<BuildUnitView>> views) { _views = std::move(views); }
    void SetFractureComponents(Engine::FractureRigid* rigid,
                               Engine::FractureConnectivity* connectivity,
                               Engine::FractureUnyielding* unyielding);

    // Authoring. Replaces the figure list.
    void SetStickmans(std::vector<Engine::Ref<Engine::GameObject>> stickmans) {
        _buildingStickmans = std::move(stickmans);
    }
    // Makes each figure a child of `newParent` (world pose kept), in order, then appends them.
    void AddToBuildingStickmen(const std::vector<Engine::GameObject*>& stickmen,
                               Engine::Transform& newParent);
    // Keeps only the entries that exist, in order, writing each kept one to the log.
    void CleanBuildingStickmen();
    // The anchored zone: centre at the world point `bottomPos` (taken into the unit's local
    // space), size `scalingValues`.
    void SetBottomPoint(const glm::vec3& bottomPos, const glm::vec3& scalingValues);
    // Places the anchored zone under the figures: at the lowest figure's height, spanning their
    // X and Z extent, 1 high. Needs at least one figure (throws InvalidOperationError).
    void UpdateFractureUnyieldingComponent();

    void OnEnable() override;

private:
    void DropMissingStickmen();
    void OnEnterCompleteProccessLevelEvent(
        const Events::LevelEvents::OnEnterCompleteProccessLevelEvent& record);
    void OnStartStressDestruction(const Events::LevelEvents::OnStartStressDestruction& record);
    void OnStopStressDestruction(const Events::LevelEvents::OnStopStressDestruction& record);
    void OnBuildShapeOutlineEnabled(const Events::LevelEvents::OnBuildShapeOutlineEnabled& record);

    BuildUnitModel _model;
    std::vector<Engine::Ref<BuildUnitView>> _views;
    Engine::Ref<Engine::FractureRigid> _fractureRigid;
    Engine::Ref<Engine::FractureConnectivity> _fractureConnectivity;
    Engine::Ref<Engine::FractureUnyielding> _fractureUnyielding;
    std::vector<Engine::Ref<Engine::GameObject>> _buildingStickmans;
    bool _isItInit = false;
    Engine::Connections _subscriptions;
};

}  // namespace Game
