#pragma once
// OnActivationView: turns the destruction kit's decisions into the figure's ragdoll transition.
// Its FractureRigid (the figure's piece, on the same object) is looked up when the view first
// runs. The transition runs at most once, whether the kit frees the piece or the model asks for
// it (the level is won); connectivity reports make every piece of each cut-off cluster free.

#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/fracture/FractureConnectivity.h"
#include "engine/fracture/FractureRigid.h"
#include "game/structure/BuildStickmanView.h"

namespace Game {

class OnActivationView : public BuildStickmanView {
public:
    Engine::FractureRigid* FractureRigid() const { return _fractureRigid.Get(); }

    void Start() override;

private:
    void OnPieceActivated(Engine::FractureRigid& rigid);
    void OnConnectivityReport(Engine::FractureConnectivity& connectivity,
                              const std::vector<Engine::FractureShard>& shards,
                              const std::vector<Engine::FractureCluster>& clusters);
    void RagdollTransition();

    Engine::Ref<Engine::FractureRigid> _fractureRigid;
    Engine::Ref<BuildStickmanModel> _boundModel;
    // Made when the view first runs, for its whole life (not only while it is switched on).
    Engine::Connection _pieceActivated;
    Engine::Connections _startSubscriptions;
};

}  // namespace Game
