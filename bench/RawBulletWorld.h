/*
 * Builds a second Bullet world from a snapshot of the engine's one, so that both can be advanced
 * side by side and compared. The constructor copies settings, then objects, then notes which
 * triggers ride on bodies, and copies the joints last, because a joint finds its two bodies
 * through the maps that the object pass fills. From then on the copy moves by its own simulation:
 * `Follow` takes things out but adds nothing and updates no poses, and `Step` places the carried
 * triggers before it simulates. Source pointers are kept to recognise objects later, so `Follow`
 * reads through one only after finding it in the source world.
 */
#pragma once
// A copy of the engine's Bullet world in plain Bullet: every body, static collider, trigger and
// joint, with its state, stepped without the engine. The whole-scenario benchmarks measure the
// engine's physics against it in the same process.
//
//     Bench::RawWorld raw(bulletWorldOfTheEngine);
//     raw.Follow(bulletWorldOfTheEngine);   // after each engine frame: drop what the engine
//     dropped raw.Step();                           // one stepSimulation(0.02, 0, 0.02)

#include <btBulletDynamicsCommon.h>

#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/physics/detail/PhysicsWorld.h"

namespace Bench {

// Seconds per `Step`. It has to match the engine's fixed step, or the two worlds would cover
// different spans of time for the same number of steps.
inline constexpr float kStep = 0.02f;

// ---- the copy in plain Bullet ----------------------------------------------------------------

// The engine's pair rule, on owner indices instead of its entries: kinematic and static shapes
// never make contacts with each other, and a trigger pair needs a body on one side that is not
// the other side's own.
class PairRuleDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        // Bullet's own test goes first: it turns down pairs in which neither object is active and
        // pairs whose collision a joint has switched off.
        if (!btCollisionDispatcher::needsCollision(a, b))
            return false;
        // Both sides are solid here, so owners play no part; at least one side has to be a dynamic
        // body.
        if (a->hasContactResponse() && b->hasContactResponse())
            return !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
        // From here at least one side is a trigger. The index is the owner number `CopySurface`
        // stored, -1 for none. A sensor of owner 3 against a static collider (3, -1) passes;
        // against its own body (3, 3) or between two ownerless objects (-1, -1) it does not.
        const int ownerA = a->getUserIndex();
        const int ownerB = b->getUserIndex();
        return (ownerA >= 0 || ownerB >= 0) && ownerA != ownerB;
    }
};

// Shapes are copied, not shared: the engine frees a shape when its collider goes, and the copy
// must outlive that until the body leaves the copy too. `keep` owns what is made (a compound's
// children included, which the compound does not own).
inline btCollisionShape* CopyShape(const btCollisionShape& shape,
                                   std::vector<std::unique_ptr<btCollisionShape>>& keep) {
    std::unique_ptr<btCollisionShape> copy;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            // The half extents are read with the margin included because the constructor expects
            // the outer size. `setMargin` then moves the inner box and leaves the outer size
            // alone: half extent 0.1 with margin 0.02 ends as an inner 0.08 and still 0.1 outside.
            auto made = std::make_unique<btBoxShape>(box.getHalfExtentsWithMargin());
            made->setMargin(box.getMargin());
            copy = std::move(made);
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            copy = std::make_unique<btSphereShape>(
                static_cast<const btSphereShape&>(shape).getRadius());
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const btScalar radius = capsule.getRadius();
            // Bullet's capsule height is the cylinder without its caps, and the constructors take
            // it whole while the getter gives half. A radius of 0.05 and a half height of 0.13
            // give 0.26 here, a capsule 0.36 from end to end.
            const btScalar height = 2 * capsule.getHalfHeight();
            if (capsule.getUpAxis() == 0)
                copy = std::make_unique<btCapsuleShapeX>(radius, height);
            else if (capsule.getUpAxis() == 2)
                copy = std::make_unique<btCapsuleShapeZ>(radius, height);
            else
                copy = std::make_unique<btCapsuleShape>(radius, height);
            break;
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            // Children are copied by recursion and land in `keep` ahead of their compound, which
            // only points at them.
            auto made = std::make_unique<btCompoundShape>();
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                made->addChildShape(compound.getChildTransform(i),
                                    CopyShape(*compound.getChildShape(i), keep));
            made->setMargin(compound.getMargin());
            copy = std::move(made);
            break;
        }
        default:
            // An unknown type stops the whole copy: a world lacking one shape would do different
            // work and make the comparison meaningless.
            throw std::runtime_error(
                fmt::format("no copy for Bullet shape type {}", shape.getShapeType()));
    }
    // The engine puts a collider's scale into the shape's sizes and never scales a shape.
    if (shape.getLocalScaling() != btVector3(1, 1, 1))
        throw std::runtime_error("a scaled Bullet shape: not copied");
    // Growth of `keep` moves the owning pointers, not the shapes, so the raw pointer returned here
    // stays good as more shapes are added.
    keep.push_back(std::move(copy));
    return keep.back().get();
}

// The source world has to be filled before construction, and is needed again only during `Follow`;
// `Step` and the destructor touch nothing but the copies.
class RawWorld {
public:
    // Copies everything in `source` now: objects in the same order, with the same filter groups.
    explicit RawWorld(btDiscreteDynamicsWorld& source) {
        _world.setGravity(source.getGravity());
        // The solver and dispatch settings are copied by value, so a later change in the source
        // world does not reach this one.
        _world.getSolverInfo() = source.getSolverInfo();
        _world.getDispatchInfo() = source.getDispatchInfo();
        _world.setLatencyMotionStateInterpolation(source.getLatencyMotionStateInterpolation());
        _world.setApplySpeculativeContactRestitution(
            source.getApplySpeculativeContactRestitution());
        _world.setSynchronizeAllMotionStates(source.getSynchronizeAllMotionStates());

        std::unordered_map<const void*, int> owners;  // the engine's body entry -> owner index
        auto ownerOf = [&](const btCollisionObject& object) {
            const void* owner = Engine::detail::PhysicsWorld::OwnerBody(&object);
            if (owner == nullptr)
                return -1;
            // `emplace` leaves an existing entry as it is, so objects with the same owner share a
            // number: the first owner seen gets 0, the next new one 1, and a repeat of the first
            // gets 0 again.
            return owners.emplace(owner, static_cast<int>(owners.size())).first->second;
        };
        const btCollisionObjectArray& objects = source.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            CopyObject(*objects[i], ownerOf(*objects[i]));
        // A trigger on a body (a figure's sensor) goes where its body goes, as in the engine.
        for (std::size_t i = 0; i < _objects.size(); ++i) {
            const auto* handle =
                static_cast<const Engine::detail::Handle*>(_objects[i].source->getUserPointer());
            // The kind is checked before the downcast below, which is valid only for a collider's
            // handle.
            if (handle == nullptr || handle->kind != Engine::detail::Handle::Kind::Collider)
                continue;
            const auto& collider = *static_cast<const Engine::detail::ColliderEntry*>(handle);
            if (collider.body == nullptr || !collider.body->inWorld)
                continue;
            // This lookup needs its own pass after the copying, since a trigger may stand before
            // its body in the source array.
            const auto found = _bodyIndex.find(collider.body->body.get());
            if (found != _bodyIndex.end())
                _carried.push_back({i, found->second, collider.offset});
        }
        for (int i = 0; i < source.getNumConstraints(); ++i)
            CopyConstraint(*source.getConstraint(i));
    }

    // Joints go first because they refer to the bodies. The `live` flags skip what `Follow` has
    // already taken out, so nothing is removed twice.
    ~RawWorld() {
        for (Joint& joint : _joints)
            if (joint.live)
                _world.removeConstraint(joint.copy.get());
        for (Object& object : _objects)
            if (object.live)
                Remove(object);
    }

    // The Bullet world holds plain pointers to this object's members, which a copied or moved
    // instance would leave aimed at the old one.
    RawWorld(const RawWorld&) = delete;
    RawWorld& operator=(const RawWorld&) = delete;

    // Takes out what the engine no longer has (joints first, then their bodies).
    void Follow(btDiscreteDynamicsWorld& source) {
        // The addresses are gathered first so that membership can be tested without touching an
        // object the engine may have freed.
        std::unordered_set<const btTypedConstraint*> joints;
        for (int i = 0; i < source.getNumConstraints(); ++i)
            joints.insert(source.getConstraint(i));
        std::unordered_set<const btCollisionObject*> objects;
        const btCollisionObjectArray& array = source.getCollisionObjectArray();
        for (int i = 0; i < array.size(); ++i)
            objects.insert(array[i]);
        // An address the engine has reused for a new joint or object is told apart by its
        // bodies or its user pointer.
        for (Joint& joint : _joints) {
            if (!joint.live)
                continue;
            // The order of the tests matters: `joint.source` is read through only after its
            // address is found among the current joints. A joint also goes when either of its
            // bodies has left the source world.
            const bool kept = joints.contains(joint.source) && objects.contains(joint.bodyA) &&
                              &joint.source->getRigidBodyA() == joint.bodyA &&
                              &joint.source->getRigidBodyB() == joint.bodyB;
            if (!kept) {
                _world.removeConstraint(joint.copy.get());
                // The entry and its copy stay allocated until destruction; only the flag changes.
                joint.live = false;
            }
        }
        for (Object& object : _objects)
            if (object.live && !(objects.contains(object.source) &&
                                 object.source->getUserPointer() == object.sourceUser))
                Remove(object);
    }

    void Step() {
        // Bullet does not move these triggers itself, so each is set from its body's pose at the
        // start of the step. The skipped entries are those whose trigger or body has been taken
        // out.
        for (const Carried& carried : _carried) {
            Object& trigger = _objects[carried.trigger];
            const Object& body = _objects[carried.body];
            if (trigger.live && body.live)
                trigger.copy->setWorldTransform(body.copy->getWorldTransform() * carried.offset);
        }
        // With zero as the maximum of substeps Bullet runs exactly one step of the given length,
        // with no time left over for the next call.
        _world.stepSimulation(kStep, 0, kStep);
    }

    btDiscreteDynamicsWorld& World() { return _world; }
    int Joints() const { return _world.getNumConstraints(); }
    // Kinematic bodies count here as well; `Dynamic` leaves them out.
    int Bodies() const { return _world.getNonStaticRigidBodies().size(); }
    int Objects() const { return _world.getNumCollisionObjects(); }

private:
    // `source` and `sourceUser` together identify the original: an address found again with
    // another user pointer belongs to a new object.
    struct Object {
        const btCollisionObject* source = nullptr;
        const void* sourceUser = nullptr;
        std::unique_ptr<btCollisionObject> copy;
        bool live = true;
    };
    // `bodyA` and `bodyB` are the source world's bodies, not the copies, because `Follow` compares
    // them with the source joint.
    struct Joint {
        const btTypedConstraint* source = nullptr;
        const btRigidBody* bodyA = nullptr;
        const btRigidBody* bodyB = nullptr;
        std::unique_ptr<btTypedConstraint> copy;
        bool live = true;
    };
    // Indices stay valid because entries of `_objects` are marked dead rather than erased.
    struct Carried {
        std::size_t trigger;  // indices in _objects
        std::size_t body;
        btTransform offset;  // the trigger's pose in its body's space
    };

    // Has to run before the object joins the world, which sorts bodies into static and non-static
    // by these flags.
    static void CopySurface(const btCollisionObject& from, btCollisionObject& to, int owner) {
        // Overwrites the flags the constructor chose: Bullet marks a body of zero mass as static,
        // while the source may be kinematic.
        to.setCollisionFlags(from.getCollisionFlags());
        to.setWorldTransform(from.getWorldTransform());
        // Bullet derives a kinematic body's velocity from the difference between this pose and the
        // current one, so both have to be carried over.
        to.setInterpolationWorldTransform(from.getInterpolationWorldTransform());
        to.setInterpolationLinearVelocity(from.getInterpolationLinearVelocity());
        to.setInterpolationAngularVelocity(from.getInterpolationAngularVelocity());
        to.setFriction(from.getFriction());
        to.setRollingFriction(from.getRollingFriction());
        to.setSpinningFriction(from.getSpinningFriction());
        to.setRestitution(from.getRestitution());
        to.setContactProcessingThreshold(from.getContactProcessingThreshold());
        // The setter raises this flag itself, so calling it unguarded would switch contact
        // stiffness on for objects that do not use it.
        if (from.getCollisionFlags() & btCollisionObject::CF_HAS_CONTACT_STIFFNESS_DAMPING)
            to.setContactStiffnessAndDamping(from.getContactStiffness(), from.getContactDamping());
        for (int mode : {btCollisionObject::CF_ANISOTROPIC_FRICTION,
                         btCollisionObject::CF_ANISOTROPIC_ROLLING_FRICTION})
            if (from.hasAnisotropicFriction(mode))
                to.setAnisotropicFriction(from.getAnisotropicFriction(), mode);
        to.setCcdMotionThreshold(from.getCcdMotionThreshold());
        to.setCcdSweptSphereRadius(from.getCcdSweptSphereRadius());
        to.setHitFraction(from.getHitFraction());
        to.setUserIndex(owner);
    }

    void CopyObject(const btCollisionObject& from, int owner) {
        btCollisionShape* shape = CopyShape(*from.getCollisionShape(), _shapes);
        // The filter group and mask live in the broadphase proxy, which an object has only while
        // it is in a world.
        const btBroadphaseProxy& proxy = *from.getBroadphaseHandle();
        Object object{&from, from.getUserPointer(), nullptr, true};
        if (const btRigidBody* body = btRigidBody::upcast(&from)) {
            const btScalar inverseMass = body->getInvMass();
            const btVector3 inverseInertia = body->getInvInertiaDiagLocal();
            // Bullet stores inverses but its constructor takes mass and inertia. An inverse of 0.5
            // becomes 2, and 0 stays 0, Bullet's mark for an immovable body or a locked axis.
            auto invert = [](btScalar v) { return v != 0 ? 1 / v : btScalar(0); };
            btRigidBody::btRigidBodyConstructionInfo info(
                invert(inverseMass), nullptr, shape,
                btVector3(invert(inverseInertia.x()), invert(inverseInertia.y()),
                          invert(inverseInertia.z())));
            // No motion state is passed, so the starting pose comes from this field.
            info.m_startWorldTransform = body->getWorldTransform();
            info.m_linearDamping = body->getLinearDamping();
            info.m_angularDamping = body->getAngularDamping();
            info.m_linearSleepingThreshold = body->getLinearSleepingThreshold();
            info.m_angularSleepingThreshold = body->getAngularSleepingThreshold();
            auto copy = std::make_unique<btRigidBody>(info);
            CopySurface(from, *copy, owner);
            copy->setFlags(body->getFlags());
            copy->setLinearFactor(body->getLinearFactor());
            copy->setAngularFactor(body->getAngularFactor());
            copy->setLinearVelocity(body->getLinearVelocity());
            copy->setAngularVelocity(body->getAngularVelocity());
            _world.addRigidBody(copy.get(), proxy.m_collisionFilterGroup,
                                proxy.m_collisionFilterMask);
            // After joining: the world hands its gravity to each body it takes.
            copy->setGravity(body->getGravity());
            // Set after joining, because adding a static body puts it to sleep. The forced setter
            // also gets past the guard that protects a body whose deactivation is disabled.
            copy->forceActivationState(body->getActivationState());
            copy->setDeactivationTime(body->getDeactivationTime());
            _bodies.emplace(body, copy.get());
            // The size is this object's index to be, as its entry is pushed at the end of the
            // method.
            _bodyIndex.emplace(body, _objects.size());
            object.copy = std::move(copy);
        } else {
            auto copy = std::make_unique<btCollisionObject>();
            copy->setCollisionShape(shape);
            CopySurface(from, *copy, owner);
            _world.addCollisionObject(copy.get(), proxy.m_collisionFilterGroup,
                                      proxy.m_collisionFilterMask);
            copy->forceActivationState(from.getActivationState());
            copy->setDeactivationTime(from.getDeactivationTime());
            object.copy = std::move(copy);
        }
        _objects.push_back(std::move(object));
    }

    btRigidBody& CopyOf(const btRigidBody& body) {
        if (&body == &btTypedConstraint::getFixedBody())
            return btTypedConstraint::getFixedBody();
        const auto found = _bodies.find(&body);
        // Reached when a joint's body was not among the copied objects; the exception ends the
        // construction.
        if (found == _bodies.end())
            throw std::runtime_error("a joint holds a body that is not in the world");
        return *found->second;
    }

    // The engine's joints are all cone-twist joints (CharacterJoint); each is copied with its
    // frames, limits and solver settings.
    void CopyConstraint(const btTypedConstraint& from) {
        if (from.getConstraintType() != CONETWIST_CONSTRAINT_TYPE)
            throw std::runtime_error(
                fmt::format("no copy for Bullet constraint type {}", from.getConstraintType()));
        const auto& cone = static_cast<const btConeTwistConstraint&>(from);
        if (cone.isMotorEnabled() || cone.getFlags() != 0)
            throw std::runtime_error("a joint uses a motor or its own ERP/CFM: not copied");
        const btRigidBody& a = cone.getRigidBodyA();
        const btRigidBody& b = cone.getRigidBodyB();
        // The frames are relative to each body, so they fit the copies unchanged.
        auto copy = std::make_unique<btConeTwistConstraint>(CopyOf(a), CopyOf(b), cone.getAFrame(),
                                                            cone.getBFrame());
        copy->setLimit(cone.getSwingSpan1(), cone.getSwingSpan2(), cone.getTwistSpan(),
                       cone.getLimitSoftness(), cone.getBiasFactor(), cone.getRelaxationFactor());
        copy->setDamping(cone.getDamping());
        // The cast is there because Bullet's getter is not const; the source joint is only read.
        copy->setFixThresh(const_cast<btConeTwistConstraint&>(cone).getFixThresh());
        copy->setAngularOnly(cone.getAngularOnly());
        copy->setBreakingImpulseThreshold(cone.getBreakingImpulseThreshold());
        copy->setEnabled(cone.isEnabled());
        copy->setOverrideNumSolverIterations(cone.getOverrideNumSolverIterations());
        // Added with its bodies' collision between each other switched off, as the engine does.
        const bool apart = !a.checkCollideWithOverride(&b);
        // `apart` is true when the source body has the other on its list of ignored objects; the
        // flag makes the world switch off collision for the copied pair too.
        _world.addConstraint(copy.get(), apart);
        _joints.push_back({&from, &a, &b, std::move(copy), true});
    }

    // The caller checks `live` first. A rigid body needs its own removal call, which also drops it
    // from the list of non-static bodies that the counts use.
    void Remove(Object& object) {
        if (btRigidBody* body = btRigidBody::upcast(object.copy.get()))
            _world.removeRigidBody(body);
        else
            _world.removeCollisionObject(object.copy.get());
        object.live = false;
    }

    // Declared before the world, so that they outlive it (its destructor still looks at them).
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<Object> _objects;
    std::vector<Joint> _joints;
    // Both maps are keyed by the source body: this one gives a joint its copied body, the next
    // gives a carried trigger its body's place in `_objects`.
    std::unordered_map<const btRigidBody*, btRigidBody*> _bodies;
    std::unordered_map<const btRigidBody*, std::size_t> _bodyIndex;
    std::vector<Carried> _carried;
    // The world is built from pointers to these four, so they come before it: they are constructed
    // earlier and destroyed later.
    btDefaultCollisionConfiguration _configuration;
    PairRuleDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_configuration};
};

// A body that merely wants to sleep still counts as awake; Bullet's `isActive` turns false once it
// sleeps or its simulation is disabled. Kinematic bodies are left out, so the result never exceeds
// `Dynamic` for the same world.
inline int Awake(const btDiscreteDynamicsWorld& world) {
    int awake = 0;
    const auto& bodies = world.getNonStaticRigidBodies();
    for (int i = 0; i < bodies.size(); ++i)
        awake += bodies[i]->isKinematicObject() || !bodies[i]->isActive() ? 0 : 1;
    return awake;
}

// Counts sleeping bodies too, and takes either the engine's world or the copy, so the two can be
// compared.
inline int Dynamic(const btDiscreteDynamicsWorld& world) {
    int dynamic = 0;
    const auto& bodies = world.getNonStaticRigidBodies();
    for (int i = 0; i < bodies.size(); ++i)
        dynamic += bodies[i]->isKinematicObject() ? 0 : 1;
    return dynamic;
}

}  // namespace Bench
