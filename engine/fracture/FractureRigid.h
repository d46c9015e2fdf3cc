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
// piece's bounds for the graph are its colliders' world bounds at the time the block is built:
// the colliders that move with its Rigidbody, or, if it has none, every collider below it.
//
// Hits are the collisions (Rigidbody::OnCollision) of the piece's own body and of the kinematic
// bodies below it that belong to no other piece (a figure's limbs), as they are when the
// piece is switched on; only hits by dynamic bodies count. A FractureRigid on the block's own
// object is not a piece: it keeps its body kinematic (so the block never falls), hears no hits
// and never activates.

#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"

namespace Engine {

struct Collision;
class FractureConnectivity;
class Rigidbody;

class FractureRigid : public Component {
public:
    // Raised once, when the piece turns free, with the piece.
    CallbackList<FractureRigid&>& OnActivated() { return _onActivated; }

    // Turns the piece into a free body; does nothing if it already is. With `connectivityCheck`
    // the block recomputes its islands from the bonds this piece had and reports any that are
    // cut off (which the caller may then activate). In order: the graph drops the piece, then
    // OnActivated, then the report. Without the check the bonds still go, and the pieces they
    // held are found by the block's next check.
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

    // Whether this rigid sits on its block's own object (then it is no piece).
    bool IsBlockOwn() const;
    // Hears the collisions of the piece's own body and of the kinematic bodies it owns below.
    void Listen();
    void OnHit(const Collision& collision);

    CallbackList<FractureRigid&> _onActivated;
    Connections _hits;
    Ref<FractureConnectivity> _connectivity;
    bool _activated = false;
    float _mass = 1.0f;
    int _node = -1;
};

}  // namespace Engine
