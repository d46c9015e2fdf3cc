#pragma once
// The Bullet side of the physics module. Included only by engine/physics/*.cpp (and by the
// collapse benchmark, which copies the world into plain Bullet): nothing else sees Bullet.
//
// Every collider, rigidbody and joint that is live (enabled, object active) has an entry here.
// A rigidbody is one btRigidBody whose shape is a compound of the solid colliders attached to
// it, in `solids` order (the compound's child index is the index in `solids`), or, for a single
// collider at the body's origin, that collider's shape itself. A static
// collider, and a trigger (attached or not), is a btCollisionObject of its own; an attached
// trigger is moved with its body before each step. Changes mark entries dirty; Flush() brings
// Bullet up to date, and runs before every step, query and velocity or force call.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/ContactDispatcher.h"

namespace Engine::detail {

struct BodyEntry;

// Stored in btCollisionObject::getUserPointer of everything in the world.
struct Handle {
    enum class Kind { Body, Collider };
    explicit Handle(Kind k) : kind(k) {}
    Kind kind;
};

struct ColliderEntry : Handle {
    ColliderEntry() : Handle(Kind::Collider) {}
    Collider* collider = nullptr;
    // Never reused, so an overlap that is left and entered again (or a collider that comes
    // back) is a new pair.
    std::uint64_t id = 0;
    std::size_t index = 0;
    std::unique_ptr<btCollisionShape> shape;
    // Static colliders and triggers only.
    std::unique_ptr<btCollisionObject> object;
    BodyEntry* body = nullptr;
    // An attached trigger's pose relative to its body.
    btTransform offset = btTransform::getIdentity();
    int layer = 0;
    bool dirty = false;
    // A static collider's last pose, to notice code moving it.
    glm::vec3 lastPosition{0.0f};
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct JointEntry {
    CharacterJoint* joint = nullptr;
    std::size_t index = 0;
    std::unique_ptr<btConeTwistConstraint> constraint;
    BodyEntry* bodyA = nullptr;
    BodyEntry* bodyB = nullptr;
};

struct BodyEntry : Handle {
    BodyEntry() : Handle(Kind::Body) {}
    Rigidbody* rigidbody = nullptr;
    std::size_t index = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> solids;
    std::vector<ColliderEntry*> triggers;
    int layer = 0;
    int depth = 0;
    bool dirty = false;
    bool inWorld = false;
    // A kinematic move is under way this step: the transform takes the target after it.
    bool moving = false;
    // Its rigidbody may have collision handlers (see PhysicsWorld::Listen).
    bool listens = false;
    // Its transform changed in this step's write-back (its own pose, or a body's above it).
    bool moved = false;
    // The nearest body above it in the hierarchy, whose writes move it too.
    BodyEntry* parentBody = nullptr;
    // The transform's pose as this module last left it; any other pose means code moved it.
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A solid contact of the last step, for a body that listens to its collisions.
struct ContactRecord {
    Ref<Rigidbody> self;
    Ref<Collider> other;
    Ref<Rigidbody> otherBody;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float impulse = 0.0f;
};

// Two colliders overlapping, by entry id (smaller first).
struct OverlapKey {
    std::uint64_t a;
    std::uint64_t b;
    auto operator<=>(const OverlapKey&) const = default;
};

// A trigger overlap seen in this step, with its colliders, so a new one needs no lookup by id.
struct OverlapSeen {
    OverlapKey key;
    Collider* a;
    Collider* b;
};

class PhysicsWorld {
public:
    PhysicsWorld(float fixedDeltaTime, const PhysicsSettings& settings);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Registration, from the components' OnEnable / OnDisable.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& rigidbody);
    void Remove(Rigidbody& rigidbody);
    void Add(CharacterJoint& joint);
    void Remove(CharacterJoint& joint);
    void MarkDirty(ColliderEntry& entry);
    void MarkDirty(BodyEntry& entry);
    void MarkJointsDirty() { _jointsDirty = true; }
    // The body's contacts are looked at from now on (its rigidbody asked for collisions).
    void Listen(BodyEntry& entry);

    void Flush();
    void Step(float dt);
    // The overlaps that began in the last step, for delivery.
    const std::vector<std::pair<Ref<Collider>, Ref<Collider>>>& Enters() const { return _enters; }
    // The solid contacts of the last step for bodies with collision handlers, in the order
    // Bullet keeps its contact manifolds (so the same run reports in the same order).
    const std::vector<ContactRecord>& Contacts() const { return _contacts; }
    // After delivery: both lists empty (keeping their room for the next step).
    void ClearDelivered();

    // The closest hit, or false with `hit` emptied.
    bool RaycastClosest(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        LayerMask mask, RaycastHit& hit);
    // Every hit, nearest first.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 LayerMask mask, std::vector<RaycastHit>& hits);
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, LayerMask mask);
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                    float maxDistance, LayerMask mask, RaycastHit& hit);

    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);
    const PhysicsLayers& Layers() const { return _layers; }
    void SetLayers(const PhysicsLayers& layers);
    void ApplyMass(BodyEntry& entry);
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    // The Bullet world itself, for the benchmark that steps a copy of it without the engine.
    btDiscreteDynamicsWorld& BulletWorld() { return *_world; }

    std::size_t BodyCount() const { return _bodies.size(); }
    std::size_t ColliderCount() const { return _colliders.size(); }

    // Query helpers, also used by the callbacks.
    Collider* ColliderAt(const btCollisionObject* object, int childIndex) const;
    static bool MayMatch(const btCollisionObject* object, LayerMask mask);
    static BodyEntry* OwnerBody(const btCollisionObject* object);
    static Rigidbody* FindAttachedRigidbody(const Collider& collider);

private:
    // Metres from `origin` to just beyond everything in the world.
    float Reach(const glm::vec3& origin) const;
    void RebuildCollider(ColliderEntry& entry);
    void RemoveStandalone(ColliderEntry& entry);
    void DetachFromBody(ColliderEntry& entry);
    void RebuildBody(BodyEntry& entry);
    void RemoveJointConstraint(JointEntry& entry);
    void TryCreateJoint(JointEntry& entry);
    void PushPoses();
    void WriteBack();
    void CollectOverlaps();
    void CollectContacts();
    // The stages of CollectContacts (PhysicsContacts.cpp).
    struct ManifoldSum;
    struct PairGroup;
    bool AnyCollisionHandler() const;
    void SumSolidManifolds();
    void GroupSumsByPair();
    void RecordPair(const PairGroup& group);
    float DampingFor(float drag) const;

    float _fixedDeltaTime;
    PhysicsLayers _layers;
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    PairFilter _pairFilter;
    std::unique_ptr<ContactDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;

    std::vector<std::unique_ptr<ColliderEntry>> _colliders;
    std::vector<std::unique_ptr<BodyEntry>> _bodies;
    std::vector<std::unique_ptr<JointEntry>> _joints;
    std::vector<ColliderEntry*> _dirtyColliders;
    std::vector<BodyEntry*> _dirtyBodies;
    // Bodies parents first, so that a child's world pose is written after its parent's.
    std::vector<BodyEntry*> _writeOrder;
    bool _orderDirty = false;
    bool _jointsDirty = false;
    std::uint64_t _nextId = 1;

    std::vector<OverlapKey> _overlaps;
    // This step's overlaps; kept from step to step, as a collapse has hundreds in every one.
    std::vector<OverlapSeen> _overlapsNow;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> _enters;
    std::vector<ContactRecord> _contacts;
    // One solid manifold with a listening side: what its points add up to.
    struct ManifoldSum {
        const btCollisionObject* a = nullptr;
        const btCollisionObject* b = nullptr;
        int order = 0;  // its index among the step's manifolds
        BodyEntry* bodyA = nullptr;
        BodyEntry* bodyB = nullptr;
        bool hearA = false;
        bool hearB = false;
        float impulse = 0.0f;
        btVector3 weighted{0, 0, 0};  // impulse times contact point, summed
        btVector3 normal{0, 0, 0};    // impulse times normal on B, summed
        // The child shapes of the strongest point, on each side.
        int strongestA = -1;
        int strongestB = -1;
        bool hasStrongest = false;
    };
    // The manifolds of one pair: [first, last] in _manifoldSums once grouped.
    struct PairGroup {
        std::size_t first;
        std::size_t last;
    };
    std::vector<ManifoldSum> _manifoldSums;
    std::vector<PairGroup> _pairGroups;
    // Bodies whose rigidbodies asked for collisions; contacts are collected only while one of
    // them has a handler.
    std::vector<BodyEntry*> _listening;
    // Solid-and-trigger pairs are looked for only while a trigger is in the world.
    int _triggerCount = 0;
};

}  // namespace Engine::detail
