/*
 * Connects the engine's module interface to the PhysicsWorld that does the work. The constructor
 * builds the world from the settings asset or from defaults, and the static queries reach it
 * through Get, which throws when the current engine has no module. Simulate steps the world, which
 * records trigger pairs and contacts; DeliverContacts must follow it to call the hooks and
 * handlers and then clear the records. Game code run from there may destroy objects, so the
 * records are held as Refs and tested again before use.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/core/TypeId.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

namespace {

// Returns a pointer into an asset held by `keep`, so the caller must keep that vector alive while
// using it. Null means there is no asset; with several, the first one loaded is used.
const PhysicsSettings* FindSettings(GameEngine& engine, std::vector<Ref<PhysicsSettings>>& keep) {
    keep = engine.GetResources().LoadAll<PhysicsSettings>();
    if (keep.empty())
        return nullptr;
    if (keep.size() > 1)
        Log::Warning("Physics: {} PhysicsSettings assets found; using {}", keep.size(),
                     keep.front()->File());
    return keep.front().Get();
}

void DeliverTriggerEnter(Collider& self, Collider& other) {
    std::vector<GameObject*> targets{&self.GetGameObject()};
    // For a collider on a child of the rigidbody's object, both objects are told, the collider's
    // first. When they are the same object it is listed once, so its hooks do not run twice.
    if (Rigidbody* rb = self.AttachedRigidbody();
        rb != nullptr && &rb->GetGameObject() != targets[0])
        targets.push_back(&rb->GetGameObject());
    const Ref<Collider> otherRef(other);
    for (GameObject* object : targets) {
        // A copy of the list, as Refs: a hook may add or destroy components, which would upset a
        // walk over the object's own list.
        std::vector<Ref<Component>> components;
        for (const auto& c : object->Components())
            components.emplace_back(c.get());
        for (auto& ref : components) {
            // A hook may have destroyed or switched off either side on the way.
            if (!ref || !ref->IsActiveAndEnabled() || !otherRef)
                continue;
            try {
                ref->OnTriggerEnter(other);
            } catch (const std::exception& error) {
                Log::Error("{} ({}): exception in OnTriggerEnter: {}", ref->Name(),
                           TypeId::OfObject(*ref).FullName(), error.what());
            }
        }
    }
}

}  // namespace

detail::PhysicsWorld& detail::WorldOf(Physics& physics) {
    return *physics._world;
}

Physics::Physics() : Physics(GameEngine::Current()) {}

Physics::Physics(GameEngine& engine) {
    std::vector<Ref<PhysicsSettings>> keep;
    const PhysicsSettings* settings = FindSettings(engine, keep);
    // Stands in when no asset was found; like `keep`, it lives until the constructor ends, so
    // `use` stays valid while the world is built.
    const PhysicsSettings defaults;
    const PhysicsSettings& use = settings != nullptr ? *settings : defaults;
    _world = std::make_unique<detail::PhysicsWorld>(engine.GetTime().FixedDeltaTime(), use);
}

// Defined here because the header only declares PhysicsWorld, and unique_ptr needs the full type
// to delete it.
Physics::~Physics() = default;

Physics& Physics::Get() {
    Physics* physics = GameEngine::Current().GetModule<Physics>();
    if (physics == nullptr)
        throw InvalidOperationError(
            "the engine has no Physics module: add one with engine.AddModule<Physics>()");
    return *physics;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      LayerMask layerMask, RaycastHit& hit) {
    return Get()._world->RaycastClosest(origin, direction, maxDistance, layerMask, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, LayerMask layerMask) {
    std::vector<RaycastHit> hits;
    Get()._world->Raycast(origin, direction, maxDistance, layerMask, hits);
    return hits;
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                         float maxDistance, LayerMask layerMask, RaycastHit& hit) {
    return Get()._world->SphereCast(origin, radius, direction, maxDistance, layerMask, hit);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius,
                                              LayerMask layerMask) {
    return Get()._world->OverlapSphere(center, radius, layerMask);
}

glm::vec3 Physics::Gravity() {
    return Get()._world->Gravity();
}

void Physics::SetGravity(const glm::vec3& gravity) {
    Get()._world->SetGravity(gravity);
}

const PhysicsLayers& Physics::Layers() const {
    return _world->Layers();
}

void Physics::SetLayers(const PhysicsLayers& layers) {
    _world->SetLayers(layers);
}

std::size_t Physics::BodyCount() const {
    return _world->BodyCount();
}

std::size_t Physics::ColliderCount() const {
    return _world->ColliderCount();
}

void Physics::Simulate(float dt) {
    // No hook or handler runs during the step; what it finds waits for DeliverContacts.
    _world->Step(dt);
}

void Physics::DeliverContacts() {
    // Nothing a hook does adds to the lists while they are walked: the world fills them only in
    // its step.
    for (const auto& [a, b] : _world->Enters()) {
        if (a && b)
            DeliverTriggerEnter(*a, *b);
        // Tested again because the first delivery may have destroyed either collider. Each side
        // hears of the other, whichever of them is the trigger.
        if (a && b)
            DeliverTriggerEnter(*b, *a);
    }
    for (const detail::ContactRecord& record : _world->Contacts()) {
        // A handler may have destroyed or switched off a body reported later in the list.
        Rigidbody* self = record.self.Get();
        if (self == nullptr || !self->IsActiveAndEnabled())
            continue;
        // Only the receiving body is tested above. The other collider may have been destroyed by
        // an earlier handler, or have no rigidbody, so a handler can be given null for either.
        const Collision collision{record.other.Get(), record.otherBody.Get(), record.point,
                                  record.normal, record.impulse};
        try {
            self->OnCollision().Invoke(collision);
        } catch (const std::exception& error) {
            Log::Error("{} (Rigidbody): exception in a collision handler: {}", self->Name(),
                       error.what());
        }
    }
    // Comes after both loops, since they walk the world's own lists by reference.
    _world->ClearDelivered();
}

void Physics::OnGameObjectDestroyed(GameObject& object) {
    // Components leave the world in OnDisable; this catches any that did not get one.
    for (const auto& component : object.Components()) {
        // The cast to the base class covers box, sphere and capsule alike. Components that already
        // left in OnDisable are passed too, so Remove has to accept one that is no longer in the
        // world.
        if (auto* collider = dynamic_cast<Collider*>(component.get()))
            _world->Remove(*collider);
        else if (auto* rigidbody = dynamic_cast<Rigidbody*>(component.get()))
            _world->Remove(*rigidbody);
        else if (auto* joint = dynamic_cast<CharacterJoint*>(component.get()))
            _world->Remove(*joint);
    }
}

}  // namespace Engine
