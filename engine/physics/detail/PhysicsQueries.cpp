// The physics world's queries: ray casts and overlap spheres, and the lookups from Bullet's
// objects back to the engine's colliders and bodies that queries and contacts share.

#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/detail/BulletConvert.h"

namespace Engine::detail {

namespace {

// Keeps the closest hit, or, given a list, every hit.
struct RayCollector final : btCollisionWorld::RayResultCallback {
    // One accepted hit in Bullet's own terms, which HitOf turns into a RaycastHit. The fraction is
    // of the segment's length.
    struct Found {
        Collider* collider = nullptr;
        float fraction = 0.0f;
        btVector3 normal{0, 0, 0};
    };

    // The list decides the mode: null keeps the closest hit and shortens the ray as it goes,
    // otherwise each accepted hit is appended. The caller owns the list, which must outlive the
    // collector.
    RayCollector(const PhysicsWorld& world, LayerMask mask, std::vector<Found>* all)
        : world(world), mask(mask), all(all) {}

    // A coarse test per object, in place of Bullet's group and mask test. A compound passes when
    // one child's layer is in the mask, so addSingleResult must test the layer of the child that
    // was hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsWorld::MayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                      mask);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // For a compound, Bullet puts the child's index in m_triangleIndex. Without shape info the
        // index is -1, which ColliderAt accepts where the object stands for a single collider.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = world.ColliderAt(result.m_collisionObject, child);
        // Returning the fraction unchanged means a hit on an unwanted layer does not hide what
        // lies behind it.
        if (collider == nullptr || (Bit(collider->GetGameObject().Layer()) & mask) == 0)
            return m_closestHitFraction;
        if (all == nullptr && result.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        // Only the rotation is applied, since a normal has no position.
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        const Found hit{collider, result.m_hitFraction, normal};
        if (all != nullptr) {
            all->push_back(hit);
        } else {
            closest = hit;
            // Bullet skips what lies beyond this fraction: after a hit at 0.3, one at 0.6 is
            // refused. In list mode it stays at its initial value, so far hits are still reported.
            m_closestHitFraction = result.m_hitFraction;
        }
        m_collisionObject = result.m_collisionObject;
        return m_closestHitFraction;
    }

    const PhysicsWorld& world;
    LayerMask mask;
    std::vector<Found>* all;
    Found closest;
};

// The closest hit of a swept convex shape, with the same two-level layer test as RayCollector. It
// also keeps the contact point, which for a sweep does not lie on the path of the shape's centre.
struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const PhysicsWorld& world, LayerMask mask) : world(world), mask(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsWorld::MayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                      mask);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* found = world.ColliderAt(result.m_hitCollisionObject, child);
        if (found == nullptr || (Bit(found->GetGameObject().Layer()) & mask) == 0 ||
            result.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        collider = found;
        m_closestHitFraction = result.m_hitFraction;
        point = result.m_hitPointLocal;  // world space for a sweep
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          result.m_hitNormalLocal;
        return m_closestHitFraction;
    }

    const PhysicsWorld& world;
    LayerMask mask;
    Collider* collider = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
};

// A ray of the engine's queries as Bullet takes it: from the origin to an end point.
struct RaySegment {
    // The unit direction and length are kept beside the end points so that HitOf can turn a
    // fraction back into a distance without measuring the segment again.
    glm::vec3 unit{0.0f};
    float length = 0.0f;
    btVector3 from, to;
};

// False for a ray with no direction or no length, or one that is not finite. `reach` is how far
// the world extends from the origin (PhysicsWorld::Reach).
bool MakeSegment(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 float reach, RaySegment& segment) {
    const float length2 = glm::dot(direction, direction);
    // The negated comparisons also reject NaN, and one infinite or NaN component makes the sum of
    // the three non-finite. An infinite maxDistance passes, because the next step cuts it to the
    // reach.
    if (!(length2 > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(length2) ||
        !std::isfinite(origin.x + origin.y + origin.z))
        return false;
    segment.length = std::min(maxDistance, reach);
    // The direction may have any length: (0, 0, 4) has a squared length of 16 and becomes (0, 0,
    // 1), so maxDistance is in world units and not in multiples of the direction.
    segment.unit = direction / std::sqrt(length2);
    segment.from = ToBt(origin);
    segment.to = ToBt(origin + segment.unit * segment.length);
    return true;
}

// The point is worked out along the ray from the fraction: 0.25 of a segment 40 long gives a
// distance of 10 and a point 10 units from the origin.
RaycastHit HitOf(const RayCollector::Found& found, const glm::vec3& origin,
                 const RaySegment& segment) {
    RaycastHit hit;
    hit.collider = found.collider;
    hit.distance = found.fraction * segment.length;
    hit.point = origin + segment.unit * hit.distance;
    hit.normal = glm::normalize(ToGlm(found.normal));
    hit.rigidbody = found.collider->AttachedRigidbody();
    return hit;
}

// Gathers the colliders that touch the query object, each once, whatever the number of contact
// points.
struct SphereCollector final : btCollisionWorld::ContactResultCallback {
    SphereCollector(const PhysicsWorld& world, const btCollisionObject& query, LayerMask mask)
        : world(world), query(query), mask(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsWorld::MayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                      mask);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                             int indexA, const btCollisionObjectWrapper* b, int,
                             int indexB) override {
        // A positive distance is a gap between the shapes, while zero or less is touching or
        // overlapping.
        if (point.getDistance() > 0.0f)
            return 0;
        // The query may be on either side of the reported pair, so it is told by its address, and
        // the child index is taken from the opposite side.
        const bool queryIsA = a->getCollisionObject() == &query;
        const btCollisionObject* other =
            queryIsA ? b->getCollisionObject() : a->getCollisionObject();
        Collider* collider = world.ColliderAt(other, queryIsA ? indexB : indexA);
        if (collider == nullptr || (Bit(collider->GetGameObject().Layer()) & mask) == 0)
            return 0;
        // Several contact points can name the same collider. The linear search keeps the order in
        // which they were found.
        if (std::find(found.begin(), found.end(), collider) == found.end())
            found.push_back(collider);
        return 0;
    }

    const PhysicsWorld& world;
    const btCollisionObject& query;
    LayerMask mask;
    std::vector<Collider*> found;
};

}  // namespace

// The user pointer was stored as a Handle, so it is read back as one before its kind selects the
// entry type. An object without a handle, such as the one OverlapSphere queries with, gives null.
Collider* PhysicsWorld::ColliderAt(const btCollisionObject* object, int childIndex) const {
    const auto* handle = static_cast<const Handle*>(object->getUserPointer());
    if (handle == nullptr)
        return nullptr;
    if (handle->kind == Handle::Kind::Collider)
        return static_cast<const ColliderEntry*>(handle)->collider;
    const auto* body = static_cast<const BodyEntry*>(handle);
    // When the lone collider's shape is used directly there are no children, so the index means
    // nothing and is ignored.
    if (body->solids.size() == 1 && body->body->getCollisionShape() != body->compound.get())
        return body->solids.front()->collider;
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= body->solids.size())
        return nullptr;
    // The index fits because RebuildBody adds the children in the order of solids. Between a
    // removal and that rebuild the two can differ: taking A from A, B, C leaves C, B in the
    // compound but B, C in solids. Queries therefore flush first.
    return body->solids[static_cast<std::size_t>(childIndex)]->collider;
}

// Gives the body for its own object and for a trigger it carries, and null for a static collider.
BodyEntry* PhysicsWorld::OwnerBody(const btCollisionObject* object) {
    auto* handle = static_cast<Handle*>(object->getUserPointer());
    if (handle == nullptr)
        return nullptr;
    if (handle->kind == Handle::Kind::Body)
        return static_cast<BodyEntry*>(handle);
    return static_cast<ColliderEntry*>(handle)->body;
}

// The layer is read from the game object at the time of the query, not from the entry's cached
// copy.
bool PhysicsWorld::MayMatch(const btCollisionObject* object, LayerMask mask) {
    const auto* handle = static_cast<const Handle*>(object->getUserPointer());
    if (handle == nullptr)
        return false;
    if (handle->kind == Handle::Kind::Collider)
        return (Bit(static_cast<const ColliderEntry*>(handle)->collider->GetGameObject().Layer()) &
                mask) != 0;
    for (const ColliderEntry* child : static_cast<const BodyEntry*>(handle)->solids)
        if ((Bit(child->collider->GetGameObject().Layer()) & mask) != 0)
            return true;
    return false;
}

// ---- queries -----------------------------------------------------------------------------

bool PhysicsWorld::RaycastClosest(const glm::vec3& origin, const glm::vec3& direction,
                                  float maxDistance, LayerMask mask, RaycastHit& hit) {
    hit = RaycastHit{};
    // Brought up to date first: the ray's end depends on the world's bounds.
    Flush();
    RaySegment segment;
    if (!MakeSegment(origin, direction, maxDistance, Reach(origin), segment))
        return false;
    RayCollector collector(*this, mask, nullptr);
    _world->rayTest(segment.from, segment.to, collector);
    if (collector.closest.collider == nullptr)
        return false;
    hit = HitOf(collector.closest, origin, segment);
    return true;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           LayerMask mask, std::vector<RaycastHit>& hits) {
    hits.clear();
    // Applies pending rebuilds only. A Transform moved by code without a mark reaches Bullet in
    // PushPoses, at the next Step.
    Flush();
    RaySegment segment;
    if (!MakeSegment(origin, direction, maxDistance, Reach(origin), segment))
        return false;
    std::vector<RayCollector::Found> found;
    RayCollector collector(*this, mask, &found);
    _world->rayTest(segment.from, segment.to, collector);
    for (const RayCollector::Found& one : found)
        hits.push_back(HitOf(one, origin, segment));
    // Bullet reports hits in the order it visits objects, not by distance. Equal distances stay in
    // that order.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return !hits.empty();
}

float PhysicsWorld::Reach(const glm::vec3& origin) const {
    // An unlimited query ends just beyond everything in the world: Bullet needs an end point,
    // and the tighter it is, the more exact the hit distance.
    btVector3 low, high;
    _broadphase->getBroadphaseAabb(low, high);
    float reach = 0.0f;
    // The bits of the counter pick low or high on each axis: corner 5, binary 101, is high x, low
    // y, high z.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p((corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
                          (corner & 4) ? high.z() : low.z());
        reach = std::max(reach, glm::length(p - origin));
    }
    // The extra unit keeps the end point past the farthest corner and the length above zero. With
    // bounds from -10 to 10 on each axis and the origin at the centre, the reach is about 17.32 +
    // 1 = 18.32.
    return reach + 1.0f;
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, LayerMask mask, RaycastHit& hit) {
    hit = RaycastHit{};
    const float length2 = glm::dot(direction, direction);
    // The guards of MakeSegment, and a radius above zero; NaN fails these as well.
    if (!(length2 > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(length2) ||
        !std::isfinite(origin.x + origin.y + origin.z) || !(radius > 0.0f))
        return false;
    Flush();
    const float length = std::min(maxDistance, Reach(origin));
    const glm::vec3 unit = direction / std::sqrt(length2);
    const btSphereShape shape(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
    SweepCollector collector(*this, mask);
    _world->convexSweepTest(&shape, from, to, collector);
    if (collector.collider == nullptr)
        return false;
    hit.collider = collector.collider;
    // This is how far the sphere's centre travels, not how far the contact point is: a sphere of
    // radius 0.5 sent straight at a wall 10 units away stops at about 9.5.
    hit.distance = collector.m_closestHitFraction * length;
    hit.point = ToGlm(collector.point);
    hit.normal = glm::normalize(ToGlm(collector.normal));
    hit.rigidbody = collector.collider->AttachedRigidbody();
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   LayerMask mask) {
    Flush();
    // A zero or negative radius becomes a tiny sphere, so the call acts as a point test.
    btSphereShape shape(std::max(radius, 1e-4f));
    // The query object lives only for this call and is never added to the world.
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    SphereCollector collector(*this, query, mask);
    _world->contactTest(&query, collector);
    return collector.found;
}

}  // namespace Engine::detail
