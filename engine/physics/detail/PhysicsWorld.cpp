/*
 * Mirrors the engine's colliders, rigidbodies and joints in a Bullet world, advances it and writes
 * the resulting poses back to the transforms. Registration and changes mostly just mark entries
 * dirty; Flush then rebuilds colliders, bodies and joints in that order, since a body's shape is
 * made of its colliders' shapes and a joint needs its bodies in the world. Step flushes, pushes
 * poses moved by code, flushes again, simulates, writes back and collects contacts. The world owns
 * the entries while components hold plain pointers to them, and Bullet holds plain pointers too,
 * so an object leaves Bullet before its entry is freed.
 */
#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ContactDispatcher.h"

namespace Engine::detail {

namespace {
// A root has depth 0 and its grandchild 2. Flush sorts bodies by this so that parents are written
// before children.
int DepthOf(const Transform& transform) {
    int depth = 0;
    for (const Transform* t = transform.Parent(); t != nullptr; t = t->Parent())
        ++depth;
    return depth;
}
// The world pose of a collider's shape: its transform moved by its centre offset.
btTransform ColliderPose(const Collider& collider) {
    const Transform& t = collider.GetTransform();
    // The offset goes through the whole transform, scale included, but the pose carries no scale:
    // BuildShape puts that into the shape's size.
    return Pose(t.TransformPoint(collider.Center()), t.Rotation());
}

// A box thinner than Bullet's default margin would lose its shape; keep the margin inside it.
void FitMargin(btConvexInternalShape& shape, float smallestHalfExtent) {
    // The margin is a fifth of the smallest half extent, capped at 0.04: a half extent of 0.05
    // gives 0.01, and from 0.2 upwards the cap applies.
    shape.setMargin(std::min(0.04f, 0.2f * smallestHalfExtent));
}

// Scale is baked into the shape here, so a new scale takes effect when the collider is next
// rebuilt.
std::unique_ptr<btCollisionShape> BuildShape(const Collider& collider) {
    // A mirrored object has a negative scale, which would make negative sizes.
    const glm::vec3 s = glm::abs(collider.GetTransform().LossyScale());
    const float largest = std::max({s.x, s.y, s.z});
    constexpr float kSmallest = 1e-4f;
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        // A flat box still gets some thickness: size (2, 0, 1) at scale (1, 1, 3) gives half
        // extents (1, 0.0001, 1.5).
        const glm::vec3 half = glm::max(glm::abs(box->Size()) * s * 0.5f, glm::vec3(kSmallest));
        auto shape = std::make_unique<btBoxShape>(ToBt(half));
        FitMargin(*shape, std::min({half.x, half.y, half.z}));
        return shape;
    }
    // A sphere cannot stretch, so the largest axis scales it: radius 0.5 at scale (1, 2, 1)
    // becomes 1.
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider))
        return std::make_unique<btSphereShape>(std::max(sphere->Radius() * largest, kSmallest));
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const int axis = static_cast<int>(capsule->Direction());
        const float radius = std::max(capsule->Radius() * largest, kSmallest);
        // Bullet measures a capsule between the centres of its caps, the engine from end to end:
        // height 2 with radius 0.5 leaves 1. A capsule shorter than its two caps is clamped to 0
        // and becomes a sphere.
        const float height = std::max(capsule->Height() * s[axis] - 2.0f * radius, 0.0f);
        switch (capsule->Direction()) {
            case CapsuleCollider::Axis::X:
                return std::make_unique<btCapsuleShapeX>(radius, height);
            case CapsuleCollider::Axis::Z:
                return std::make_unique<btCapsuleShapeZ>(radius, height);
            case CapsuleCollider::Axis::Y:
                break;
        }
        return std::make_unique<btCapsuleShape>(radius, height);
    }
    throw InvalidOperationError(
        "a Collider must be a BoxCollider, SphereCollider or CapsuleCollider");
}

// Removes in constant time by moving the last entry into the gap and correcting its index. The
// order of the list changes and the entry is destroyed, so callers use this only once nothing else
// points at it.
template <class Entry>
void SwapRemove(std::vector<std::unique_ptr<Entry>>& entries, Entry& entry) {
    const std::size_t i = entry.index;
    if (i + 1 != entries.size()) {
        std::swap(entries[i], entries.back());
        entries[i]->index = i;
    }
    entries.pop_back();
}

// A kinematic body that moves is awake, so that Bullet derives its velocity from the move and
// it wakes what it touches; Bullet puts it back to sleep once it has been still a while.
void WakeKinematic(btRigidBody& body) {
    // Bullet's activate() passes over kinematic bodies unless forced, so the state is set
    // directly. Clearing the timer gives the body its full time of stillness before it can sleep
    // again.
    if (body.getActivationState() != ACTIVE_TAG) {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
    }
}

// Keeps the order of the rest and does nothing when the item is absent, so callers need not check
// whether an entry was listed.
template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// ---- world -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(float fixedDeltaTime, const PhysicsSettings& settings)
    : _fixedDeltaTime(fixedDeltaTime > 0.0f ? fixedDeltaTime : 0.02f), _layers(settings.Layers()) {
    // Bullet keeps the broadphase margin in one global, read whenever a body's bounds are
    // re-filed: every world of the process has the one of the world made last.
    gDbvtMargin = settings.BroadphaseMargin();
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<ContactDispatcher>(_configuration.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(),
                                                       _solver.get(), _configuration.get());
    _world->setGravity(ToBt(settings.Gravity()));
    _world->getSolverInfo().m_numIterations = settings.SolverIterations();
    _world->getPairCache()->setOverlapFilterCallback(&_pairFilter);
}

PhysicsWorld::~PhysicsWorld() {
    // Constraints first, then bodies and objects, then the world that held them.
    for (auto& joint : _joints) {
        RemoveJointConstraint(*joint);
        // The components can outlive the world. With a null entry, a later Remove finds nothing to
        // do and cannot reach a freed entry.
        joint->joint->_entry = nullptr;
        joint->joint->_world = nullptr;
    }
    for (auto& body : _bodies) {
        // A body added but not yet flushed has never entered the Bullet world.
        if (body->inWorld)
            _world->removeRigidBody(body->body.get());
        body->rigidbody->_entry = nullptr;
        body->rigidbody->_world = nullptr;
    }
    for (auto& collider : _colliders) {
        if (collider->object)
            _world->removeCollisionObject(collider->object.get());
        collider->collider->_entry = nullptr;
        collider->collider->_world = nullptr;
    }
}

// ---- registration ------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
    // Adding twice is harmless. No shape is built here: Flush does that, once the collider is
    // marked.
    if (collider._entry != nullptr)
        return;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    // The ids only count up, so an overlap remembered from the last step cannot be mistaken for
    // one with a new collider placed at a freed address.
    entry->id = _nextId++;
    entry->index = _colliders.size();
    collider._entry = entry.get();
    collider._world = this;
    MarkDirty(*entry);
    _colliders.push_back(std::move(entry));
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderEntry* entry = collider._entry;
    if (entry == nullptr)
        return;
    // The compound and the collision object both point at the entry's shape, so both let go of it
    // before SwapRemove frees it.
    DetachFromBody(*entry);
    RemoveStandalone(*entry);
    Erase(_dirtyColliders, entry);
    collider._entry = nullptr;
    SwapRemove(_colliders, *entry);
}

void PhysicsWorld::Add(Rigidbody& rigidbody) {
    if (rigidbody._entry != nullptr)
        return;
    auto entry = std::make_unique<BodyEntry>();
    entry->rigidbody = &rigidbody;
    entry->index = _bodies.size();
    // The body starts with an empty compound and outside the Bullet world. RebuildBody fills in
    // its shape, mass and pose and adds it.
    entry->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody._mass, nullptr, entry->compound.get());
    entry->body = std::make_unique<btRigidBody>(info);
    // The cast to Handle matters: the pointer passes through void*, and ColliderAt and OwnerBody
    // read it back as a Handle.
    entry->body->setUserPointer(static_cast<Handle*>(entry.get()));
    // Remove saves the velocities into the component, so a body taken out and added again carries
    // on with its motion.
    entry->body->setLinearVelocity(ToBt(rigidbody._velocity));
    entry->body->setAngularVelocity(ToBt(rigidbody._angularVelocity));
    rigidbody._entry = entry.get();
    rigidbody._world = this;
    MarkDirty(*entry);
    // Colliders below it that belonged to a body further up, or were static, now move with it.
    for (Collider* collider : rigidbody.GetGameObject().GetComponentsInChildren<Collider>())
        if (collider->_entry != nullptr)
            MarkDirty(*collider->_entry);
    // Collisions may have been asked for before the entry existed, so the request is honoured now.
    if (rigidbody._collisionsAsked)
        Listen(*entry);
    _bodies.push_back(std::move(entry));
    _orderDirty = true;
    _jointsDirty = true;
}

// Lists the entry once, however often it is called. Manifolds made before the body listened are
// not tracked yet, hence the rescan.
void PhysicsWorld::Listen(BodyEntry& entry) {
    if (entry.listens)
        return;
    entry.listens = true;
    _listening.push_back(&entry);
    _dispatcher->RescanListened();
}

void PhysicsWorld::Remove(Rigidbody& rigidbody) {
    BodyEntry* entry = rigidbody._entry;
    if (entry == nullptr)
        return;
    // Constraints refer to the Bullet body, so they go first. The joint entries stay, and Flush
    // tries them again once joints are marked dirty.
    for (auto& joint : _joints)
        if (joint->bodyA == entry || joint->bodyB == entry)
            RemoveJointConstraint(*joint);
    rigidbody._velocity = ToGlm(entry->body->getLinearVelocity());
    rigidbody._angularVelocity = ToGlm(entry->body->getAngularVelocity());
    // The link is cleared at once because the entry is about to be freed. The next Flush attaches
    // each collider to a body further up, or makes it static.
    for (ColliderEntry* collider : entry->solids) {
        collider->body = nullptr;
        MarkDirty(*collider);
    }
    for (ColliderEntry* trigger : entry->triggers) {
        trigger->body = nullptr;
        MarkDirty(*trigger);
    }
    if (entry->inWorld)
        _world->removeRigidBody(entry->body.get());
    Erase(_dirtyBodies, entry);
    Erase(_writeOrder, entry);
    Erase(_listening, entry);
    // The write order is rebuilt only in Flush, so links to the entry are cut here before it is
    // freed.
    for (BodyEntry* other : _writeOrder)
        if (other->parentBody == entry)
            other->parentBody = nullptr;
    // A body below it may now belong under one further up.
    _orderDirty = true;
    rigidbody._entry = nullptr;
    SwapRemove(_bodies, *entry);
    _jointsDirty = true;
}

void PhysicsWorld::Add(CharacterJoint& joint) {
    if (joint._entry != nullptr)
        return;
    auto entry = std::make_unique<JointEntry>();
    entry->joint = &joint;
    entry->index = _joints.size();
    joint._entry = entry.get();
    joint._world = this;
    _joints.push_back(std::move(entry));
    _jointsDirty = true;
}

void PhysicsWorld::Remove(CharacterJoint& joint) {
    JointEntry* entry = joint._entry;
    if (entry == nullptr)
        return;
    RemoveJointConstraint(*entry);
    joint._entry = nullptr;
    SwapRemove(_joints, *entry);
}

void PhysicsWorld::MarkDirty(ColliderEntry& entry) {
    // The flag keeps an entry in the list at most once, so one Flush pass rebuilds it once however
    // many changes marked it.
    if (!entry.dirty) {
        entry.dirty = true;
        _dirtyColliders.push_back(&entry);
    }
}

void PhysicsWorld::MarkDirty(BodyEntry& entry) {
    if (!entry.dirty) {
        entry.dirty = true;
        _dirtyBodies.push_back(&entry);
    }
}

// ---- bringing Bullet up to date ----------------------------------------------------------

Rigidbody* PhysicsWorld::FindAttachedRigidbody(const Collider& collider) {
    // The search starts at the collider's own object and passes over rigidbodies that are inactive
    // or disabled, so the nearest active one wins.
    for (const Transform* t = &collider.GetTransform(); t != nullptr; t = t->Parent())
        if (Rigidbody* rb = t->GetGameObject().GetComponent<Rigidbody>();
            rb != nullptr && rb->IsActiveAndEnabled())
            return rb;
    return nullptr;
}

void PhysicsWorld::Flush() {
    // Rebuilding one thing may mark another (a collider changes body); loop until settled.
    while (!_dirtyColliders.empty() || !_dirtyBodies.empty()) {
        // The list is swapped out because a rebuild can add to the member list while this one is
        // walked. Colliders go first: a new solid marks its body, which is then rebuilt in the
        // same pass.
        std::vector<ColliderEntry*> colliders;
        colliders.swap(_dirtyColliders);
        for (ColliderEntry* entry : colliders)
            RebuildCollider(*entry);
        std::vector<BodyEntry*> bodies;
        bodies.swap(_dirtyBodies);
        for (BodyEntry* entry : bodies)
            RebuildBody(*entry);
    }
    if (_orderDirty) {
        _orderDirty = false;
        _writeOrder.clear();
        for (auto& body : _bodies)
            _writeOrder.push_back(body.get());
        std::stable_sort(
            _writeOrder.begin(), _writeOrder.end(),
            [](const BodyEntry* a, const BodyEntry* b) { return a->depth < b->depth; });
        for (BodyEntry* body : _writeOrder) {
            body->parentBody = nullptr;
            // Climbs to the nearest ancestor whose Rigidbody is registered here; one without an
            // entry is passed over.
            for (const Transform* t = body->rigidbody->GetTransform().Parent();
                 t != nullptr && body->parentBody == nullptr; t = t->Parent())
                if (const Rigidbody* above = t->GetGameObject().GetComponent<Rigidbody>())
                    body->parentBody = above->_entry;
        }
    }
    if (_jointsDirty) {
        _jointsDirty = false;
        // A joint whose bodies are not ready stays without a constraint and is tried again
        // whenever joints are next marked dirty.
        for (auto& joint : _joints)
            if (!joint->constraint)
                TryCreateJoint(*joint);
    }
}

void PhysicsWorld::DetachFromBody(ColliderEntry& entry) {
    BodyEntry* body = entry.body;
    if (body == nullptr)
        return;
    // Only solids are children of the compound; a carried trigger has its own collision object.
    if (std::find(body->solids.begin(), body->solids.end(), &entry) != body->solids.end()) {
        // The compound must never point at a shape that is about to go.
        body->compound->removeChildShape(entry.shape.get());
        // A lone solid may serve as the body's shape directly. The compound takes its place, so
        // that Bullet is not left with a freed shape before the rebuild.
        if (body->body->getCollisionShape() == entry.shape.get())
            body->body->setCollisionShape(body->compound.get());
        Erase(body->solids, &entry);
        MarkDirty(*body);
    }
    Erase(body->triggers, &entry);
    entry.body = nullptr;
}

void PhysicsWorld::RemoveStandalone(ColliderEntry& entry) {
    if (entry.object) {
        // The flag on the object tells whether it was counted as a trigger when it was made. The
        // collider's own setting may have changed since, and asking it would upset the count.
        if (!entry.object->hasContactResponse())
            --_triggerCount;
        _world->removeCollisionObject(entry.object.get());
        entry.object.reset();
    }
}

void PhysicsWorld::RebuildCollider(ColliderEntry& entry) {
    entry.dirty = false;
    Collider& collider = *entry.collider;
    // Assigning the new shape frees the old one, so both possible users of it are dropped first.
    DetachFromBody(entry);
    RemoveStandalone(entry);
    entry.shape = BuildShape(collider);
    // Cached so that PushPoses can notice a change of layer.
    entry.layer = collider.GetGameObject().Layer();

    Rigidbody* rigidbody = FindAttachedRigidbody(collider);
    BodyEntry* body = rigidbody != nullptr ? rigidbody->_entry : nullptr;
    entry.body = body;
    // A solid on a body gets no collision object of its own: it becomes part of the body's shape.
    // Triggers and solids without a body go on to get one below.
    if (body != nullptr && !collider.IsTrigger()) {
        body->solids.push_back(&entry);
        MarkDirty(*body);
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(entry.shape.get());
    object->setUserPointer(static_cast<Handle*>(&entry));
    int flags = object->getCollisionFlags();
    if (collider.IsTrigger()) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        ++_triggerCount;
    }
    const btTransform pose = ColliderPose(collider);
    if (body != nullptr) {
        // Carried by its body; always awake so that it notices what it moves into.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object->forceActivationState(DISABLE_DEACTIVATION);
        body->triggers.push_back(&entry);
        const Transform& bodyTransform = body->rigidbody->GetTransform();
        // The pose relative to the body, which PushPoses multiplies back. Without rotation, a body
        // at x = 5 and a trigger at x = 7 give an offset of 2, so with the body at 9 the trigger
        // is at 11.
        entry.offset = Pose(bodyTransform.Position(), bodyTransform.Rotation()).inverse() * pose;
    } else {
        // Static and asleep, so that bodies asleep on it cost nothing.
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        object->forceActivationState(ISLAND_SLEEPING);
        entry.lastPosition = collider.GetTransform().Position();
        entry.lastRotation = collider.GetTransform().Rotation();
    }
    object->setCollisionFlags(flags);
    object->setWorldTransform(pose);
    _world->addCollisionObject(object.get(), Group(entry.layer),
                               static_cast<int>(_layers.CollisionMask(entry.layer)));
    entry.object = std::move(object);
}

float PhysicsWorld::DampingFor(float drag) const {
    // Bullet keeps (1 - damping)^dt of the speed per step; the game's drag keeps 1 / (1 + drag dt).
    if (drag <= 0.0f)
        return 0.0f;
    // With drag 1 and a step of 0.02, a step keeps 1 / 1.02, about 0.980. Raised to the power 50
    // that is about 0.371 kept per second, so the damping is about 0.629, and Bullet's own formula
    // gives 0.980 per step again.
    const float kept = 1.0f / (1.0f + drag * _fixedDeltaTime);
    return std::clamp(1.0f - std::pow(kept, 1.0f / _fixedDeltaTime), 0.0f, 1.0f);
}

void PhysicsWorld::ApplyMass(BodyEntry& entry) {
    Rigidbody& rb = *entry.rigidbody;
    btRigidBody& body = *entry.body;
    if (rb._isKinematic) {
        // A mass of 0 makes Bullet flag the body as static, so the flags are corrected after this
        // call and not before it.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // Kinematic, not static: Bullet then derives its velocity from its moves.
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        if (!entry.solids.empty())
            body.getCollisionShape()->calculateLocalInertia(rb._mass, inertia);
        else
            inertia.setValue(0.1f * rb._mass, 0.1f * rb._mass, 0.1f * rb._mass);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(rb._mass, inertia);
    }
    // The world-space inertia is derived from the values just set, so it is refreshed after both
    // branches.
    body.updateInertiaTensor();
}

void PhysicsWorld::RebuildBody(BodyEntry& entry) {
    entry.dirty = false;
    Rigidbody& rb = *entry.rigidbody;
    btRigidBody& body = *entry.body;
    // Bullet files a body by its group, mask and kinematic state when it is added, so the body
    // comes out before these change and goes back in at the end.
    if (entry.inWorld) {
        _world->removeRigidBody(&body);
        entry.inWorld = false;
    }
    Transform& transform = rb.GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::quat rotation = transform.Rotation();
    const btTransform pose = Pose(position, rotation);
    const btTransform toLocal = pose.inverse();
    btCompoundShape& compound = *entry.compound;
    // Emptied and refilled in the order of solids, which ColliderAt relies on to turn a child
    // index into a collider. Taking the last child each time avoids moving the others.
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    for (ColliderEntry* child : entry.solids)
        compound.addChildShape(toLocal * ColliderPose(*child->collider), child->shape.get());
    // One collider at the body's origin is the body's shape itself: cheaper, and Bullet sweeps
    // only convex shapes for continuous collision detection.
    btCollisionShape* shape = &compound;
    if (entry.solids.size() == 1) {
        const btTransform& local = compound.getChildTransform(0);
        // A rotation's w of 1 or -1 both mean no rotation, since a quaternion and its negative are
        // the same turn. An offset or turned collider needs the compound to hold its local pose.
        if (local.getOrigin().length2() < 1e-12f &&
            std::abs(std::abs(local.getRotation().getW()) - 1.0f) < 1e-6f)
            shape = entry.solids.front()->shape.get();
    }
    body.setCollisionShape(shape);
    for (ColliderEntry* trigger : entry.triggers)
        trigger->offset = toLocal * ColliderPose(*trigger->collider);

    // The inertia is calculated from the body's shape, so this follows setCollisionShape.
    ApplyMass(entry);
    body.setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between the two transforms. Setting
    // both makes this a placement and not a movement.
    body.setInterpolationWorldTransform(pose);
    body.setDamping(DampingFor(rb._drag), DampingFor(rb._angularDrag));
    const int c = static_cast<int>(rb._constraints);
    // Bits 1, 2 and 4 stop turning about X, Y and Z: a value of 5 gives the factor (0, 1, 0), so
    // the body turns about Y only.
    body.setAngularFactor(
        btVector3((c & 1) ? 0.0f : 1.0f, (c & 2) ? 0.0f : 1.0f, (c & 4) ? 0.0f : 1.0f));
    if (rb._ccd) {
        btVector3 low, high;
        shape->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 half = (high - low) * 0.5f;
        // Sized by the thinnest side: half extents (0.1, 0.5, 0.5) turn sweeping on above 0.05 of
        // movement in a step, with a swept sphere of radius 0.09. The floor keeps both above zero,
        // as a zero threshold turns sweeping off.
        const float smallest = std::max(1e-3f, std::min({half.x(), half.y(), half.z()}));
        body.setCcdMotionThreshold(0.5f * smallest);
        body.setCcdSweptSphereRadius(0.9f * smallest);
    } else {
        body.setCcdMotionThreshold(0.0f);
    }
    if (rb._useGravity)
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);

    entry.layer = rb.GetGameObject().Layer();
    entry.depth = DepthOf(transform);
    _world->addRigidBody(&body, Group(entry.layer),
                         static_cast<int>(_layers.CollisionMask(entry.layer)));
    entry.inWorld = true;
    // The flag set above only stops Bullet from handing out the world's gravity. What the body was
    // given earlier would remain, so it is cleared here.
    if (!rb._useGravity)
        body.setGravity(btVector3(0, 0, 0));
    if (rb._isKinematic) {
        // Not kept awake for good: an awake kinematic body wakes every body that touches it,
        // every step, so a pile resting on a still one could never sleep, and Bullet would work
        // out the velocity and bounds of every standing piece each step for nothing. Bullet puts
        // it to sleep once it has been still a while; a move wakes it (WakeKinematic).
        WakeKinematic(body);
    } else {
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    // Recorded so that the next PushPoses does not take this pose for a move made by code.
    entry.writtenPosition = position;
    entry.writtenRotation = rotation;
    _orderDirty = true;
}

// ---- joints ------------------------------------------------------------------------------

void PhysicsWorld::RemoveJointConstraint(JointEntry& entry) {
    if (entry.constraint) {
        _world->removeConstraint(entry.constraint.get());
        entry.constraint.reset();
        // Lets the next Flush try the joint again if its entry remains, for example after one of
        // its bodies was removed.
        _jointsDirty = true;
    }
    entry.bodyA = entry.bodyB = nullptr;
}

void PhysicsWorld::TryCreateJoint(JointEntry& entry) {
    CharacterJoint& joint = *entry.joint;
    Rigidbody* own = joint.GetGameObject().GetComponent<Rigidbody>();
    BodyEntry* a = own != nullptr ? own->_entry : nullptr;
    Rigidbody* connected = joint.ConnectedBody();
    BodyEntry* b = connected != nullptr ? connected->_entry : nullptr;
    // Returns without an error when the joint's own body, or a named connected body, is not in the
    // world yet. No connected body at all is valid and ties the joint to the world. A body cannot
    // be joined to itself.
    if (a == nullptr || !a->inWorld || (connected != nullptr && (b == nullptr || !b->inWorld)) ||
        a == b)
        return;

    const Transform& t = joint.GetTransform();
    const glm::vec3 x = glm::normalize(t.TransformDirection(joint.Axis()));
    glm::vec3 y = t.TransformDirection(joint.SwingAxis());
    // Takes out the part of the swing axis that lies along the twist axis, leaving the two at
    // right angles.
    y = y - x * glm::dot(x, y);
    // Parallel axes leave nothing, so a world axis is used: Y, or X when the twist axis is itself
    // close to Y. For x = (0, 1, 0) this gives y = (1, 0, 0) and z = (0, 0, -1).
    if (glm::dot(y, y) < 1e-8f)
        y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) - x * x.y : glm::vec3(1, 0, 0) - x * x.x;
    y = glm::normalize(y);
    const glm::vec3 z = glm::cross(x, y);
    // The constructor takes its numbers row by row, so the three axes end up as columns.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    const btTransform frame(basis, ToBt(t.TransformPoint(joint.Anchor())));

    btRigidBody& bodyA = *a->body;
    btRigidBody& bodyB = b != nullptr ? *b->body : btTypedConstraint::getFixedBody();
    // One world frame is expressed in each body's space, so the bodies' pose at this moment is the
    // joint's rest pose. The fixed body sits at the world origin, so its frame is the world frame.
    const btTransform frameA = bodyA.getWorldTransform().inverse() * frame;
    const btTransform frameB = b != nullptr ? bodyB.getWorldTransform().inverse() * frame : frame;
    entry.constraint = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, frameA, frameB);
    const float toRadians = static_cast<float>(M_PI) / 180.0f;
    entry.constraint->setLimit(joint.Swing1Limit() * toRadians, joint.Swing2Limit() * toRadians,
                               joint.TwistLimit() * toRadians);
    // The second argument turns off collisions between the two linked bodies.
    _world->addConstraint(entry.constraint.get(), true);
    entry.bodyA = a;
    entry.bodyB = b;
}

// ---- the step ----------------------------------------------------------------------------

void PhysicsWorld::PushPoses() {
    for (auto& owned : _bodies) {
        BodyEntry& entry = *owned;
        Rigidbody& rb = *entry.rigidbody;
        Transform& transform = rb.GetTransform();
        // Bullet takes the layer's group and mask only when a body is added. The body is marked,
        // and the second Flush in Step adds it again at its current transform.
        if (rb.GetGameObject().Layer() != entry.layer) {
            MarkDirty(entry);
            continue;
        }
        const glm::vec3 position = transform.Position();
        const glm::quat rotation = transform.Rotation();
        // An exact comparison works because WriteBack stores what the transform returned, not
        // Bullet's own numbers, so rounding in the transform does not look like a move.
        const bool movedByCode =
            position != entry.writtenPosition || rotation != entry.writtenRotation;
        btRigidBody& body = *entry.body;
        if (rb._movePosition || rb._moveRotation) {
            // A requested move wins over an edited transform, and the half not requested comes
            // from the transform.
            const btTransform target =
                Pose(rb._movePosition.value_or(position), rb._moveRotation.value_or(rotation));
            rb._movePosition.reset();
            rb._moveRotation.reset();
            body.setWorldTransform(target);
            // The interpolation transform is left behind on purpose: a move of 0.1 in a step of
            // 0.02 becomes a velocity of 5. A dynamic body is placed at the target instead.
            if (rb._isKinematic) {
                // The step sweeps it from where it was, so it pushes what is in the way.
                entry.moving = true;
                WakeKinematic(body);
            } else {
                body.setInterpolationWorldTransform(target);
                body.activate(true);
            }
        } else if (movedByCode) {
            const btTransform target = Pose(position, rotation);
            body.setWorldTransform(target);
            body.setInterpolationWorldTransform(target);
            if (rb._isKinematic)
                WakeKinematic(body);
            else
                body.activate(true);
            // A kinematic body placed this way is not marked as moving and so is not written back.
            // Without this record it would count as moved again in each step.
            entry.writtenPosition = position;
            entry.writtenRotation = rotation;
        }
    }
    for (auto& owned : _colliders) {
        ColliderEntry& entry = *owned;
        if (entry.collider->GetGameObject().Layer() != entry.layer) {
            MarkDirty(entry);
            continue;
        }
        // Solids on a body have no object and move with the body. A carried trigger follows the
        // body's Bullet transform, which already includes a move requested for this step.
        if (!entry.object)
            continue;
        if (entry.body != nullptr) {
            entry.object->setWorldTransform(entry.body->body->getWorldTransform() * entry.offset);
            continue;
        }
        const Transform& transform = entry.collider->GetTransform();
        const glm::vec3 position = transform.Position();
        const glm::quat rotation = transform.Rotation();
        if (position != entry.lastPosition || rotation != entry.lastRotation) {
            entry.lastPosition = position;
            entry.lastRotation = rotation;
            entry.object->setWorldTransform(ColliderPose(*entry.collider));
            _world->updateSingleAabb(entry.object.get());
        }
    }
}

void PhysicsWorld::WriteBack() {
    // Parents come first, so a body knows whether a body above it moved before its own turn.
    for (BodyEntry* entry : _writeOrder) {
        Rigidbody& rb = *entry->rigidbody;
        const btRigidBody& body = *entry->body;
        // A kinematic body is written only after a requested move, a dynamic one only while awake,
        // so resting bodies leave their transforms alone.
        const bool write = rb._isKinematic ? entry->moving : body.isActive();
        entry->moving = false;
        // A parent's move carries down the chain even through a body that is not written itself,
        // so its recorded pose is read again below.
        entry->moved = write || (entry->parentBody != nullptr && entry->parentBody->moved);
        if (!write)
            continue;
        const btTransform& pose = body.getWorldTransform();
        rb.GetTransform().SetPositionAndRotation(ToGlm(pose.getOrigin()),
                                                 ToGlm(pose.getRotation()));
    }
    // Read back after every write, since a parent's write moves its children's transforms too;
    // a body that nothing moved (asleep, or kinematic and still) keeps what it had.
    for (BodyEntry* entry : _writeOrder) {
        if (!entry->moved)
            continue;
        const Transform& transform = entry->rigidbody->GetTransform();
        entry->writtenPosition = transform.Position();
        entry->writtenRotation = transform.Rotation();
    }
}

void PhysicsWorld::Step(float dt) {
    // New entries need their Bullet objects before poses are pushed, and PushPoses can mark more
    // through changed layers, hence the second Flush. Contacts are collected after the simulation,
    // which fills the manifolds they read.
    Flush();
    PushPoses();
    Flush();
    // maxSubSteps 0: exactly one internal step of dt.
    _world->stepSimulation(dt, 0, dt);
    WriteBack();
    CollectOverlaps();
    CollectContacts();
}

// ---- settings ----------------------------------------------------------------------------

glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(_world->getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    _world->setGravity(ToBt(gravity));
    // Bullet gives the new gravity to awake bodies only; sleeping ones must not keep the old.
    for (auto& body : _bodies) {
        if (!body->rigidbody->_useGravity || body->rigidbody->_isKinematic)
            continue;
        body->body->setGravity(ToBt(gravity));
        body->body->activate(true);
    }
}

void PhysicsWorld::SetLayers(const PhysicsLayers& layers) {
    // Groups and masks are fixed when an object is added, so all that is in the world is marked
    // for adding again. A collider without an object is covered by its body or already waits for
    // its first build.
    _layers = layers;
    for (auto& body : _bodies)
        MarkDirty(*body);
    for (auto& collider : _colliders)
        if (collider->object)
            MarkDirty(*collider);
}

}  // namespace Engine::detail
