#include "game/structure/OnActivationView.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "game/core/audio/GameSounds.h"

namespace Game {

void OnActivationView::Start() {
    Engine::FractureRigid* rigid = GetGameObject().GetComponent<Engine::FractureRigid>();
    if (rigid == nullptr)
        FailMissing("a FractureRigid on the view's own object");
    _fractureRigid = Engine::Ref<Engine::FractureRigid>(*rigid);
    _boundModel = Engine::Ref<BuildStickmanModel>(*Model());
    _pieceActivated = rigid->OnActivated().Add({this, &OnActivationView::OnPieceActivated});
    _startSubscriptions += Engine::FractureConnectivity::OnReport().Add(
        {this, &OnActivationView::OnConnectivityReport});
    _startSubscriptions +=
        _boundModel->OnActivation.Add({this, &OnActivationView::RagdollTransition});
}

void OnActivationView::OnPieceActivated(Engine::FractureRigid&) {
    RagdollTransition();
}

void OnActivationView::OnConnectivityReport(Engine::FractureConnectivity&,
                                            const std::vector<Engine::FractureShard>&,
                                            const std::vector<Engine::FractureCluster>& clusters) {
    // Activating a piece may make the kit report again from inside this loop and change its own
    // lists, so the pieces are taken first; Activate on a piece already free does nothing.
    std::vector<Engine::Ref<Engine::FractureRigid>> pieces;
    for (const Engine::FractureCluster& cluster : clusters)
        for (const Engine::FractureShard& shard : cluster.shards)
            pieces.push_back(shard.rigid);
    for (const Engine::Ref<Engine::FractureRigid>& piece : pieces)
        if (Engine::FractureRigid* rigid = piece.Get())
            rigid->Activate(true);
}

void OnActivationView::RagdollTransition() {
    BuildStickmanModel* model = _boundModel.Get();
    if (model == nullptr || model->IsItActivated)
        return;
    _pieceActivated.Disconnect();
    if (Engine::FractureRigid* rigid = _fractureRigid.Get())
        rigid->SetEnabled(false);
    // The mixer folds a collapse's many crumbles into a rumble (GameSounds).
    Engine::Audio::Play(GameSounds::Crumble, {.volume = 0.6f});
    model->CallRagdollActivationEvent();
}

}  // namespace Game
