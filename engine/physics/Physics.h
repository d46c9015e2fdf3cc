#pragma once
// Physics: rigid bodies, colliders, joints, layers, ray casts, sphere casts, overlap spheres and
// trigger contacts, over Bullet. This page is the module's manual; game code includes this
// header only and never sees Bullet.
//
// Set-up
//   engine.AddModule<Physics>();   one per engine, before the objects that use it wake. It
//   reads the PhysicsSettings asset of content/config if there is one (layer names, the pairs
//   of layers that do not collide, gravity); without it every layer collides and gravity is
//   (0, -9.81, 0) m/s². Components below do nothing while their engine has no Physics.
//
// The parts (each in its own header, all included here)
//   Rigidbody         a dynamic or kinematic body: mass, forces, velocity, sleeping, CCD
//   BoxCollider, SphereCollider, CapsuleCollider   shapes; solid or trigger; static when no
//                     Rigidbody is on their object or a parent
//   CharacterJoint    a limited ball joint between two rigidbodies, for ragdolls
//   PhysicsLayers     layer names and the collision matrix (PhysicsSettings fills it)
//
// One fixed step (the engine's fixed step, 0.02 s by default), in order:
//   FixedUpdate of the components; then here:
//   1. components added, removed or changed since the last step join, leave or are rebuilt;
//   2. kinematic bodies take their pose (the transform's, or their MovePosition target),
//      dynamic bodies whose transform code moved are teleported, static colliders follow
//      their transforms;
//   3. one Bullet step of exactly the fixed step;
//   4. dynamic bodies that are awake write their pose to their transforms (parents first);
//      kinematic bodies that were moved take their target;
//   5. trigger overlaps are collected; then, in the contact phase, OnTriggerEnter(other) goes
//      to every live component of each object of a pair that did not overlap the step before
//      (the collider's object, and its rigidbody's object if that is another one), through a
//      guard that logs an exception with the object and hook names. An overlap that lasts
//      reports once; leaving and entering again reports again; so does a collider that is
//      disabled and enabled while overlapping. A trigger pair needs a rigidbody on at least
//      one side: two static colliders never report.
//   6. then, still in the contact phase, each body with collision handlers hears of the solid
//      contacts of the step that took an impulse: one Collision per pair (Rigidbody.h), in a
//      fixed order, through the same kind of guard.
//
// Queries see the bodies where the last step left them, with colliders added, removed or
// changed since then included (a static collider moved by code counts from the next step).
// They take a layer mask (bit n = layer n, of the collider's own object), not the collision
// matrix, and // they hit triggers. A ray that starts inside a collider does not hit it. Colliders
// found are valid within the call; keep a Ref across frames.
//
// Ownership: the module owns the Bullet world and everything in it; components own their
// settings. A component that leaves the world (disabled, object deactivated or destroyed)
// takes its body, shape or joint with it at once, so stepping after DestroyImmediate is safe.
// Cost: awake dynamic bodies decide it, growing faster than their number (piles of ragdolls);
// sleeping bodies, kinematic bodies and static colliders cost little; a ray cast a few µs.

#include <cmath>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameEngine.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

class Physics;
namespace detail {
class PhysicsWorld;
PhysicsWorld& WorldOf(Physics& physics);
}  // namespace detail

struct RaycastHit {
    Collider* collider = nullptr;
    // World space: where the ray met the surface, and the surface normal there.
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    // Metres from the ray's origin.
    float distance = 0.0f;
    // The collider's attached rigidbody, or nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;
};

class Physics final : public EngineModule {
public:
    // For the current engine (GameEngine::Current()), or for `engine`.
    Physics();
    explicit Physics(GameEngine& engine);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The current engine's module (GameEngine::Current()); InvalidOperationError when it has
    // none. Every query below acts on it: there is one engine, with one world, at a time.
    static Physics& Get();

    // ---- queries, one call each ----------------------------------------------------------
    // The closest collider that the ray from `origin` along `direction` (need not be unit
    // length) meets within `maxDistance` metres (INFINITY: no limit) on a layer of `layerMask`.
    // False, with `hit` emptied, when it meets none (or the ray has no direction or length).
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        LayerMask layerMask, RaycastHit& hit);
    // Every collider the ray meets, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = INFINITY,
                                              LayerMask layerMask = AllLayers);
    // The first collider that a sphere of `radius` metres, moved from `origin` along
    // `direction` (need not be unit length) up to `maxDistance` metres (INFINITY: no limit),
    // meets on a layer of `layerMask`. `hit.point` is where they touch, `hit.normal` the surface
    // normal there and `hit.distance` how far the sphere's centre had moved; the centre is then
    // at origin + unit direction * distance. A collider the sphere overlaps at `origin` may or
    // may not count: start clear of surfaces.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           float maxDistance, LayerMask layerMask, RaycastHit& hit);
    // Every collider touching or inside the sphere, each once, in the order found.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                LayerMask layerMask = AllLayers);
    // Metres per second squared; every component finite.
    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);

    // ---- the module itself ---------------------------------------------------------------
    const PhysicsLayers& Layers() const;
    // Takes effect for every collider at the next step or query.
    void SetLayers(const PhysicsLayers& layers);

    // Number of bodies and colliders in the world now; for tests and diagnostics.
    std::size_t BodyCount() const;
    std::size_t ColliderCount() const;

    // EngineModule.
    void Simulate(float dt) override;
    void DeliverContacts() override;
    void OnGameObjectDestroyed(GameObject& object) override;

private:
    // The engine's own components and benchmarks reach the Bullet side through detail::WorldOf.
    friend detail::PhysicsWorld& detail::WorldOf(Physics& physics);

    std::unique_ptr<detail::PhysicsWorld> _world;
};

}  // namespace Engine
