#pragma once
// FractureRigid: one destructible piece of a block. While fixed it is part of the structure: its
// object's Rigidbody is kept kinematic and does not move. Activated, it becomes a free dynamic
// body (kinematic off), once; the activation notification is raised, and with a connectivity
// check the block's graph drops the piece's bonds and reports every group of pieces that lost
// its last path to an anchored piece (see FractureConnectivity).
//
// A piece activates by itself when a dynamic body hits it with more than the block's impact
// threshold (FractureSettings), while the piece is enabled. A disabled piece (SetEnabled(false))
// no longer drives its object: no impact activation, no kinematic pinning; Activate still works
// when called directly.
//
// Needs a Rigidbody on its object and a FractureConnectivity on an ancestor (the block). The
// piece's bounds for the graph are its colliders' world bounds at the time the block is built.

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"

namespace Engine {

class FractureConnectivity;
class Rigidbody;

class FractureRigid : public Component {
public:
    // Raised once, when the piece turns free, with the piece.
    CallbackList<FractureRigid&>& OnActivated() { return _onActivated; }

    // Turns the piece into a free body; does nothing if it already is. With `connectivityCheck`
    // the block recomputes its islands from the bonds this piece had and reports any that are
    // cut off (which the caller may then activate).
    void Activate(bool connectivityCheck);
    bool IsActivated() const { return _activated; }

    // Mass used by the stress solver (not the rigid body's). Default 1.
    float Mass() const { return _mass; }
    void SetMass(float mass);

    // The block this piece belongs to, or nullptr before the block was built or once it is gone.
    FractureConnectivity* Connectivity() const { return _connectivity.Get(); }
    Rigidbody* Body() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class FractureConnectivity;

    CallbackList<FractureRigid&> _onActivated;
    Ref<FractureConnectivity> _connectivity;
    bool _activated = false;
    float _mass = 1.0f;
    int _node = -1;
};

}  // namespace Engine
