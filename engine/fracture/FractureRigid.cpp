/*
 * Keeps a piece pinned and listening until something frees it, then hands the change on.
 * Collisions reach OnHit, which passes them to the block, or applies the default threshold itself
 * when no block is found; a hard enough hit ends in Activate. _activated is a one-way switch that
 * the life cycle and hit paths respect, and _node is the piece's place in the block's graph,
 * written by the block.
 */
#include "engine/fracture/FractureRigid.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/fracture/FractureConnectivity.h"
#include "engine/physics/Physics.h"

namespace Engine {

namespace {

// The nearest FractureRigid on the object of `transform` or above it.
FractureRigid* OwningPiece(const Transform& transform) {
    for (const Transform* t = &transform; t != nullptr; t = t->Parent())
        if (auto* piece = t->GetGameObject().GetComponent<FractureRigid>())
            return piece;
    return nullptr;
}

}  // namespace

// The comparison also turns away NaN. The block hands the mass to its graph in Rebuild, so a later
// change counts from the next build.
void FractureRigid::SetMass(float mass) {
    if (!(mass > 0.0f))
        throw InvalidOperationError("FractureRigid::SetMass: give a mass above 0 (got " +
                                    std::to_string(mass) + ")");
    _mass = mass;
}

Rigidbody* FractureRigid::Body() const {
    return GetComponent<Rigidbody>();
}

bool FractureRigid::IsBlockOwn() const {
    return GetComponent<FractureConnectivity>() != nullptr;
}

void FractureRigid::Awake() {
    if (_activated)
        return;
    if (Rigidbody* body = Body())
        body->SetIsKinematic(true);
}

void FractureRigid::OnEnable() {
    Listen();
}

void FractureRigid::OnDisable() {
    _hits.DisconnectAll();
}

void FractureRigid::OnDestroy() {
    // An activated piece has already left the graph but keeps its number, so the flag is what
    // stops a second removal.
    if (_activated || _node < 0)
        return;
    if (FractureConnectivity* block = _connectivity.Get())
        block->PieceGone(_node);
}

void FractureRigid::Listen() {
    // Existing connections mean the piece already listens; connecting again would handle one hit
    // twice.
    if (_activated || IsBlockOwn() || !_hits.IsEmpty())
        return;
    Rigidbody* own = Body();
    if (own != nullptr) {
        own->SetIsKinematic(true);
        _hits += own->OnCollision().Add({this, &FractureRigid::OnHit});
    }
    // The piece's own body is skipped because it was connected above.
    for (Rigidbody* body : GetGameObject().GetComponentsInChildren<Rigidbody>())
        if (body != own && body->IsKinematic() && OwningPiece(body->GetTransform()) == this)
            _hits += body->OnCollision().Add({this, &FractureRigid::OnHit});
}

void FractureRigid::OnHit(const Collision& collision) {
    if (_activated || !IsActiveAndEnabled())
        return;
    if (collision.rigidbody == nullptr || collision.rigidbody->IsKinematic())
        return;
    FractureConnectivity* block = _connectivity.Get();
    if (block == nullptr) {
        // Not built into a block yet: the nearest block's threshold still applies.
        for (const Transform* t = GetTransform().Parent(); t != nullptr && block == nullptr;
             t = t->Parent())
            block = t->GetGameObject().GetComponent<FractureConnectivity>();
    }
    if (block != nullptr)
        block->HandleImpact(*this, collision);
    else if (collision.impulse > FractureSettings{}.impactThreshold)
        Activate(true);
}

void FractureRigid::Activate(bool connectivityCheck) {
    if (_activated || IsBlockOwn())
        return;
    // Set before any callback, so that a handler or report listener that activates this piece
    // again returns at once.
    _activated = true;
    _hits.DisconnectAll();
    if (Rigidbody* body = Body())
        body->SetIsKinematic(false);
    // The graph forgets the piece before anyone hears of it, so a handler sees the block as it
    // now stands.
    if (FractureConnectivity* block = _connectivity.Get(); block != nullptr && _node >= 0)
        block->RemovePiece(_node);
    _onActivated.Invoke(*this);
    // A handler may have destroyed the block.
    if (FractureConnectivity* block = _connectivity.Get(); block != nullptr && connectivityCheck)
        block->CheckConnectivity();
}

}  // namespace Engine
