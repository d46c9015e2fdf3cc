#pragma once
// The physics world's dispatcher: Bullet's, with the engine's pair rule, keeping apart the
// contact manifolds the contact phase reads (trigger pairs, and solid pairs where a body listens
// for collisions), so that the phase never walks every manifold of the step: a pile of ragdolls
// has tens of thousands of them.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace Engine::detail {

// The broadphase's pair rule: the layer matrix, and no pair of two solid shapes that are both
// static or kinematic, which can never push each other. Such pairs never enter the pair cache,
// whose every removal walks all of it: a standing structure is made of them. A body that turns
// dynamic is added to the world again, and its pairs are found then.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

class ContactDispatcher final : public btCollisionDispatcher {
public:
    explicit ContactDispatcher(btCollisionConfiguration* configuration);

    // Which pairs that pass the layer matrix reach the narrow phase: kinematic and static shapes
    // never make contacts with each other; a trigger pair needs a body on one side, and a body
    // never triggers on its own colliders.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

    btPersistentManifold* getNewManifold(const btCollisionObject* a,
                                         const btCollisionObject* b) override;
    void releaseManifold(btPersistentManifold* manifold) override;

    // Manifolds with a trigger on one side, in no particular order.
    const std::vector<btPersistentManifold*>& TriggerManifolds() const { return _triggers; }
    // Solid manifolds with a body that listens for collisions, in the dispatcher's own order.
    const std::vector<btPersistentManifold*>& ListenedManifolds();
    // A body began to listen: the manifolds it has already are picked up at the next read.
    void RescanListened() { _rescan = true; }

private:
    // Bullet's near callback behind a test of the pair's own bounds (each already grown by the
    // contact threshold): the broadphase keeps a pair while its padded bounds overlap, and in a
    // pile most pairs so kept are apart. A pair apart has no contact, as the narrow phase would
    // find; its manifolds are emptied, as the narrow phase would empty them.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    static bool IsTrigger(const btPersistentManifold& manifold);
    static bool IsListened(const btPersistentManifold& manifold);
    void Track(btPersistentManifold& manifold);

    // Each tracked manifold keeps its place in its list, plus one, in a field the single-threaded
    // world leaves unused (m_companionIdB for triggers, m_companionIdA for listened ones).
    std::vector<btPersistentManifold*> _triggers;
    std::vector<btPersistentManifold*> _listened;
    bool _rescan = false;
    btManifoldArray _apart;
};

}  // namespace Engine::detail
