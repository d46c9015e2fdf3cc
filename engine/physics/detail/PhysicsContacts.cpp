// The physics world's contact phase: the trigger overlaps that began in a step and the solid
// contacts reported to bodies that listen for collisions. Every list here is a member kept
// from step to step, so a step allocates only when it meets more than any step before it.

#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ContactDispatcher.h"

namespace Engine::detail {

// ---- trigger overlaps ----------------------------------------------------------------------

void PhysicsWorld::CollectOverlaps() {
    if (_triggerCount == 0 && _overlaps.empty())
        return;
    std::vector<OverlapSeen>& now = _overlapsNow;
    now.clear();
    for (const btPersistentManifold* manifold : _dispatcher->TriggerManifolds()) {
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > 0.0f)
                continue;
            Collider* ca = ColliderAt(a, point.m_index0);
            Collider* cb = ColliderAt(b, point.m_index1);
            if (ca == nullptr || cb == nullptr)
                continue;
            const std::uint64_t ia = ca->_entry->id;
            const std::uint64_t ib = cb->_entry->id;
            now.push_back({{std::min(ia, ib), std::max(ia, ib)}, ca, cb});
        }
    }
    const auto byKey = [](const OverlapSeen& x, const OverlapSeen& y) { return x.key < y.key; };
    std::sort(now.begin(), now.end(), byKey);
    now.erase(
        std::unique(now.begin(), now.end(),
                    [](const OverlapSeen& x, const OverlapSeen& y) { return x.key == y.key; }),
        now.end());

    // New since the last step: in `now` and not in `_overlaps`, both sorted.
    auto old = _overlaps.begin();
    for (const OverlapSeen& seen : now) {
        while (old != _overlaps.end() && *old < seen.key)
            ++old;
        if (old == _overlaps.end() || seen.key < *old)
            _enters.emplace_back(seen.a, seen.b);
    }
    _overlaps.clear();
    for (const OverlapSeen& seen : now)
        _overlaps.push_back(seen.key);
}

// ---- solid contacts ------------------------------------------------------------------------
//
// Three stages. Each solid manifold with a listening side is summed up on its own (its total
// impulse, impulse-weighted point and normal, its strongest point); the sums are grouped by
// pair, since the manifolds of one pair (a compound's children each have their own) make one
// record per listening side; and each group becomes its records, in the order of the group's
// first manifold, so that a run reports in Bullet's manifold order and repeats.

bool PhysicsWorld::AnyCollisionHandler() const {
    for (const BodyEntry* entry : _listening)
        if (!entry->rigidbody->_onCollision.IsEmpty())
            return true;
    return false;
}

void PhysicsWorld::SumSolidManifolds() {
    _manifoldSums.clear();
    const auto hears = [](const BodyEntry* body) {
        return body != nullptr && body->listens && !body->rigidbody->_onCollision.IsEmpty();
    };
    for (const btPersistentManifold* manifold : _dispatcher->ListenedManifolds()) {
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        ManifoldSum sum;
        sum.a = a;
        sum.b = b;
        sum.order = manifold->m_index1a;
        sum.bodyA = OwnerBody(a);
        sum.bodyB = OwnerBody(b);
        sum.hearA = hears(sum.bodyA);
        sum.hearB = hears(sum.bodyB);
        if (!sum.hearA && !sum.hearB)
            continue;
        float strongestImpulse = 0.0f;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            const float applied = point.getAppliedImpulse();
            if (!(applied > 0.0f))
                continue;
            sum.impulse += applied;
            sum.weighted +=
                applied * 0.5f * (point.getPositionWorldOnA() + point.getPositionWorldOnB());
            sum.normal += applied * point.m_normalWorldOnB;
            if (applied > strongestImpulse) {
                strongestImpulse = applied;
                sum.strongestA = point.m_index0;
                sum.strongestB = point.m_index1;
                sum.hasStrongest = true;
            }
        }
        if (sum.hasStrongest)
            _manifoldSums.push_back(sum);
    }
}

void PhysicsWorld::GroupSumsByPair() {
    // By pair, then by manifold order within the pair: every key is unique, so the order is
    // fixed without a stable sort.
    std::sort(_manifoldSums.begin(), _manifoldSums.end(),
              [](const ManifoldSum& x, const ManifoldSum& y) {
                  if (x.a != y.a)
                      return std::less<const void*>()(x.a, y.a);
                  if (x.b != y.b)
                      return std::less<const void*>()(x.b, y.b);
                  return x.order < y.order;
              });
    _pairGroups.clear();
    for (std::size_t i = 0; i < _manifoldSums.size(); ++i) {
        const ManifoldSum& sum = _manifoldSums[i];
        if (_pairGroups.empty() || _manifoldSums[_pairGroups.back().first].a != sum.a ||
            _manifoldSums[_pairGroups.back().first].b != sum.b)
            _pairGroups.push_back({i, i});
        _pairGroups.back().last = i;
    }
    std::sort(_pairGroups.begin(), _pairGroups.end(),
              [this](const PairGroup& x, const PairGroup& y) {
                  return _manifoldSums[x.first].order < _manifoldSums[y.first].order;
              });
}

void PhysicsWorld::RecordPair(const PairGroup& group) {
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    const ManifoldSum& opening = _manifoldSums[group.first];
    // The records of the pair, for each listening side, made from its first manifold.
    std::size_t first = none;
    std::size_t second = none;
    const auto record = [&](BodyEntry& self, Collider* other, BodyEntry* otherBody) {
        ContactRecord made;
        made.self = self.rigidbody;
        made.other = other;
        made.otherBody = otherBody != nullptr ? otherBody->rigidbody : nullptr;
        _contacts.push_back(std::move(made));
        return _contacts.size() - 1;
    };
    if (opening.hearA)
        first = record(*opening.bodyA, ColliderAt(opening.b, opening.strongestB), opening.bodyB);
    if (opening.hearB)
        second = record(*opening.bodyB, ColliderAt(opening.a, opening.strongestA), opening.bodyA);

    float weight = 0.0f;  // impulse summed so far, for the weighted contact point
    float strongest = 0.0f;
    for (std::size_t i = group.first; i <= group.last; ++i) {
        const ManifoldSum& sum = _manifoldSums[i];
        const float total = weight + sum.impulse;
        for (std::size_t index : {first, second}) {
            if (index == none)
                continue;
            ContactRecord& made = _contacts[index];
            // The normal on B points from B towards A: A's record keeps it, B's turns it round.
            const glm::vec3 n = glm::normalize(ToGlm(sum.normal)) * (index == first ? 1.0f : -1.0f);
            made.point = (made.point * weight + ToGlm(sum.weighted)) / total;
            made.normal = glm::normalize(made.normal * weight + n * sum.impulse);
            made.impulse = total;
            // The other collider is the one of the pair's strongest manifold.
            if (sum.impulse > strongest) {
                Collider* other = index == first ? ColliderAt(sum.b, sum.strongestB)
                                                 : ColliderAt(sum.a, sum.strongestA);
                if (other != nullptr)
                    made.other = Ref<Collider>(other);
            }
        }
        strongest = std::max(strongest, sum.impulse);
        weight = total;
    }
}

void PhysicsWorld::CollectContacts() {
    if (!AnyCollisionHandler())
        return;
    SumSolidManifolds();
    GroupSumsByPair();
    for (const PairGroup& group : _pairGroups)
        RecordPair(group);
}

void PhysicsWorld::ClearDelivered() {
    _enters.clear();
    _contacts.clear();
}

}  // namespace Engine::detail
