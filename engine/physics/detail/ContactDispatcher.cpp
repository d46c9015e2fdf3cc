/*
 * Decides which pairs Bullet tests for contact and keeps two lists of contact manifolds: those
 * with a trigger, and solid ones with a listening body. PairFilter drops pairs in the broadphase,
 * then needsCollision and NearCallback act on those left over. Manifolds are listed in
 * getNewManifold and taken out in releaseManifold. A listed manifold stores its place plus one, in
 * m_companionIdB for triggers and m_companionIdA for listened ones, so it can be removed without a
 * search; a change to a list must keep those numbers right.
 */
#include "engine/physics/detail/ContactDispatcher.h"

#include <algorithm>

#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine::detail {

namespace {

// Takes `manifold` out of `list` by its place (`slot` is place plus one, 0 for none).
void Untrack(std::vector<btPersistentManifold*>& list, int& slot,
             int btPersistentManifold::*field) {
    if (slot <= 0)
        return;
    const std::size_t at = static_cast<std::size_t>(slot - 1);
    slot = 0;
    // The last manifold fills the gap and its own number is updated: taking the first out of [m0,
    // m1, m2] gives [m2, m1], with m2's number going from 3 to 1.
    if (at + 1 != list.size()) {
        list[at] = list.back();
        list[at]->*field = static_cast<int>(at + 1);
    }
    list.pop_back();
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // Both sides must accept the other's group; one mask alone is not enough.
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0)
        return false;
    const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
    // Two solid objects that the solver cannot move need no contacts. With a trigger on either
    // side the pair stays, so static and kinematic objects can still be tested against it.
    return !(objectA->hasContactResponse() && objectB->hasContactResponse() &&
             objectA->isStaticOrKinematicObject() && objectB->isStaticOrKinematicObject());
}

ContactDispatcher::ContactDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
    setNearCallback(&ContactDispatcher::NearCallback);
}

void ContactDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
    const btBroadphaseProxy& a = *pair.m_pProxy0;
    const btBroadphaseProxy& b = *pair.m_pProxy1;
    if (TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // The boxes are apart but the broadphase still holds the pair. Old contact points are cleared
    // so that the solver does not go on using them; without an algorithm there are none.
    if (pair.m_algorithm == nullptr)
        return;
    btManifoldArray& manifolds = static_cast<ContactDispatcher&>(dispatcher)._apart;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i)
        if (manifolds[i]->getNumContacts() > 0)
            manifolds[i]->clearManifold();
}

bool ContactDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!btCollisionDispatcher::needsCollision(a, b))
        return false;
    const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
    if (!trigger)
        return !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
    BodyEntry* bodyA = PhysicsWorld::OwnerBody(a);
    BodyEntry* bodyB = PhysicsWorld::OwnerBody(b);
    // A trigger pair needs a rigidbody on at least one side, and colliders of the same body do not
    // trigger each other.
    return (bodyA != nullptr || bodyB != nullptr) && bodyA != bodyB;
}

bool ContactDispatcher::IsTrigger(const btPersistentManifold& manifold) {
    return !manifold.getBody0()->hasContactResponse() || !manifold.getBody1()->hasContactResponse();
}

bool ContactDispatcher::IsListened(const btPersistentManifold& manifold) {
    if (IsTrigger(manifold))
        return false;
    const BodyEntry* a = PhysicsWorld::OwnerBody(manifold.getBody0());
    const BodyEntry* b = PhysicsWorld::OwnerBody(manifold.getBody1());
    return (a != nullptr && a->listens) || (b != nullptr && b->listens);
}

void ContactDispatcher::Track(btPersistentManifold& manifold) {
    // The trigger test comes first, so a new manifold enters at most one list; a solid one that
    // nobody listens to enters neither and keeps both numbers at 0.
    if (IsTrigger(manifold)) {
        _triggers.push_back(&manifold);
        manifold.m_companionIdB = static_cast<int>(_triggers.size());
    } else if (IsListened(manifold)) {
        _listened.push_back(&manifold);
        manifold.m_companionIdA = static_cast<int>(_listened.size());
    }
}

btPersistentManifold* ContactDispatcher::getNewManifold(const btCollisionObject* a,
                                                        const btCollisionObject* b) {
    btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(a, b);
    // 0 means in no list, which Untrack relies on, so both numbers are set before Track.
    manifold->m_companionIdA = 0;
    manifold->m_companionIdB = 0;
    Track(*manifold);
    return manifold;
}

void ContactDispatcher::releaseManifold(btPersistentManifold* manifold) {
    // Untrack has to run before the base call, which frees the manifold and with it the numbers
    // read here.
    Untrack(_triggers, manifold->m_companionIdB, &btPersistentManifold::m_companionIdB);
    Untrack(_listened, manifold->m_companionIdA, &btPersistentManifold::m_companionIdA);
    btCollisionDispatcher::releaseManifold(manifold);
}

const std::vector<btPersistentManifold*>& ContactDispatcher::ListenedManifolds() {
    // Track looks at listens only when a manifold is made, so a body that starts listening later
    // needs this rebuild for its existing contacts to be seen.
    if (_rescan) {
        _rescan = false;
        for (btPersistentManifold* manifold : _listened)
            manifold->m_companionIdA = 0;
        _listened.clear();
        for (int i = 0; i < getNumManifolds(); ++i) {
            btPersistentManifold& manifold = *getManifoldByIndexInternal(i);
            // Manifolds still in _triggers are skipped, so that none ends up in both lists.
            if (manifold.m_companionIdB == 0 && IsListened(manifold)) {
                _listened.push_back(&manifold);
                manifold.m_companionIdA = static_cast<int>(_listened.size());
            }
        }
    }
    // Removals swap places; the dispatcher's own index gives back its order. Most steps remove
    // nothing, and the list is still in order.
    const auto byIndex = [](const btPersistentManifold* x, const btPersistentManifold* y) {
        return x->m_index1a < y->m_index1a;
    };
    if (!std::is_sorted(_listened.begin(), _listened.end(), byIndex)) {
        std::sort(_listened.begin(), _listened.end(), byIndex);
        // Sorting moves manifolds, so their numbers are written anew; with the old ones Untrack
        // would take out the wrong manifold. Dispatcher indices 0, 4, 2 become 0, 2, 4, numbered
        // 1, 2, 3.
        for (std::size_t i = 0; i < _listened.size(); ++i)
            _listened[i]->m_companionIdA = static_cast<int>(i + 1);
    }
    return _listened;
}

}  // namespace Engine::detail
