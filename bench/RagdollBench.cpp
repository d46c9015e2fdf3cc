// Ragdoll piles: what the engine's physics module costs per physics step over raw Bullet.
//
// N figures of seven jointed limbs (pelvis, chest, head, two upper arms, two thighs: boxes, a
// sphere and capsules joined by cone-twist joints, as the game's target figures are) are dropped
// as a pile onto a static ground and stepped for a few seconds at the fixed step of 0.02 s:
//   engine  through GameEngine::Step (one frame is one physics step), the limbs children of a
//           figure root as the game builds them;
//   bullet  the same bodies, shapes, masses, damping and joints in a btDiscreteDynamicsWorld
//           of the same set-up, stepped with stepSimulation.
// Both run in this process, one after the other, and report the mean and 99th percentile of the
// milliseconds of CPU time per step and the ratio engine / bullet.
//
//   stickfling_ragdoll_bench [--steps 250] [--repeat 3] [counts...]   (counts default 50 100 200)
//
// With --repeat, each side runs that many times, in turns, and the fastest mean (with its p99)
// is kept, which takes out most of the noise of a shared machine.

#include <btBulletDynamicsCommon.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bench/BenchStats.h"
#include "engine/core/GameEngine.h"
#include "engine/physics/Physics.h"

namespace {

// ---- the figure --------------------------------------------------------------------------

enum class Shape { Box, Sphere, CapsuleX, CapsuleY };

struct Limb {
    const char* name;
    Shape shape;
    glm::vec3 size;    // box: edges; sphere: x = radius; capsule: x = radius, y = end-to-end height
    glm::vec3 offset;  // from the figure's root, metres
    float mass;
};

struct Joint {
    int limb;          // the joint sits on this limb...
    int connected;     // ...and holds it to this one
    glm::vec3 anchor;  // in the limb's local space
    glm::vec3 axis;
    float swing1, swing2, twist;  // degrees
};

const Limb kLimbs[] = {
    {"Pelvis", Shape::Box, {0.32f, 0.2f, 0.2f}, {0, 1.0f, 0}, 3.0f},
    {"Chest", Shape::Box, {0.36f, 0.38f, 0.22f}, {0, 1.3f, 0}, 4.0f},
    {"Head", Shape::Sphere, {0.12f, 0, 0}, {0, 1.62f, 0}, 1.5f},
    {"ArmL", Shape::CapsuleX, {0.05f, 0.36f, 0}, {-0.36f, 1.42f, 0}, 1.0f},
    {"ArmR", Shape::CapsuleX, {0.05f, 0.36f, 0}, {0.36f, 1.42f, 0}, 1.0f},
    {"ThighL", Shape::CapsuleY, {0.065f, 0.46f, 0}, {-0.1f, 0.67f, 0}, 2.0f},
    {"ThighR", Shape::CapsuleY, {0.065f, 0.46f, 0}, {0.1f, 0.67f, 0}, 2.0f},
};
constexpr int kLimbCount = static_cast<int>(sizeof(kLimbs) / sizeof(kLimbs[0]));

const Joint kJoints[] = {
    {1, 0, {0, -0.19f, 0}, {0, 1, 0}, 30, 30, 20}, {2, 1, {0, -0.12f, 0}, {0, 1, 0}, 40, 40, 40},
    {3, 1, {0.18f, 0, 0}, {1, 0, 0}, 80, 80, 30},  {4, 1, {-0.18f, 0, 0}, {1, 0, 0}, 80, 80, 30},
    {5, 0, {0, 0.23f, 0}, {0, 1, 0}, 60, 40, 20},  {6, 0, {0, 0.23f, 0}, {0, 1, 0}, 60, 40, 20},
};

// Where figure i of a pile starts: layers of 5 x 5, a little jittered, turned about y.
struct Placement {
    glm::vec3 position;
    glm::quat rotation;
};

std::vector<Placement> Pile(int count) {
    std::uint32_t state = 20261223u;
    auto unit = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<Placement> pile;
    for (int i = 0; i < count; ++i) {
        const int layer = i / 25;
        const int row = (i % 25) / 5;
        const int column = i % 5;
        const glm::vec3 position((column - 2) * 0.7f + 0.2f * unit(), 0.1f + layer * 1.9f,
                                 (row - 2) * 0.7f + 0.2f * unit());
        const glm::quat rotation = glm::angleAxis(6.2832f * unit(), glm::vec3(0, 1, 0)) *
                                   glm::angleAxis(0.3f * (unit() - 0.5f), glm::vec3(1, 0, 0));
        pile.push_back({position, rotation});
    }
    return pile;
}

// ---- timing ------------------------------------------------------------------------------

struct Timing : Bench::Summary {
    int awake = 0;  // bodies still awake after the last step, to show both did the same work
};

Timing Summarise(std::vector<double> ms, int awake) {
    Timing t;
    static_cast<Bench::Summary&>(t) = Bench::Summarise(std::move(ms));
    t.awake = awake;
    return t;
}

// ---- through the engine ------------------------------------------------------------------

Timing RunEngine(int count, int steps) {
    Engine::EngineOptions options;
    options.contentDir = "/nonexistent";  // the module's defaults: every layer collides
    options.fixedFrameTime = 0.02f;
    options.fixedDeltaTime = 0.02f;
    Engine::GameEngine engine(options);
    engine.AddModule<Engine::Physics>();

    Engine::GameObject& ground = engine.CreateGameObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<Engine::BoxCollider>().SetSize({40, 1, 40});

    std::vector<Engine::Rigidbody*> bodies;
    for (const Placement& place : Pile(count)) {
        Engine::GameObject& figure = engine.CreateGameObject("Figure");
        figure.GetTransform().SetPositionAndRotation(place.position, place.rotation);
        Engine::Rigidbody* limbs[kLimbCount];
        for (int p = 0; p < kLimbCount; ++p) {
            const Limb& limb = kLimbs[p];
            Engine::GameObject& object = engine.CreateGameObject(limb.name, &figure.GetTransform());
            object.GetTransform().SetLocalPosition(limb.offset);
            switch (limb.shape) {
                case Shape::Box:
                    object.AddComponent<Engine::BoxCollider>().SetSize(limb.size);
                    break;
                case Shape::Sphere:
                    object.AddComponent<Engine::SphereCollider>().SetRadius(limb.size.x);
                    break;
                case Shape::CapsuleX:
                case Shape::CapsuleY: {
                    auto& capsule = object.AddComponent<Engine::CapsuleCollider>();
                    capsule.SetRadius(limb.size.x);
                    capsule.SetHeight(limb.size.y);
                    capsule.SetDirection(limb.shape == Shape::CapsuleX
                                             ? Engine::CapsuleCollider::Axis::X
                                             : Engine::CapsuleCollider::Axis::Y);
                    break;
                }
            }
            auto& body = object.AddComponent<Engine::Rigidbody>();
            body.SetMass(limb.mass);
            limbs[p] = &body;
            bodies.push_back(&body);
        }
        for (const Joint& j : kJoints) {
            auto& joint = limbs[j.limb]->GetGameObject().AddComponent<Engine::CharacterJoint>();
            joint.SetAnchor(j.anchor);
            joint.SetAxis(j.axis);
            joint.SetSwingAxis(std::abs(j.axis.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
            joint.SetSwing1Limit(j.swing1);
            joint.SetSwing2Limit(j.swing2);
            joint.SetTwistLimit(j.twist);
            joint.SetConnectedBody(limbs[j.connected]);
        }
    }
    engine.Step();  // Start and the first build of the world, outside the measurement
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        const double from = Bench::CpuMilliseconds();
        engine.Step();
        ms.push_back(Bench::CpuMilliseconds() - from);
    }
    int awake = 0;
    for (const Engine::Rigidbody* body : bodies)
        awake += body->IsSleeping() ? 0 : 1;
    return Summarise(std::move(ms), awake);
}

// ---- raw Bullet --------------------------------------------------------------------------

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// The shapes as the engine's colliders make them (margins inside thin boxes, capsule heights
// without their caps).
std::unique_ptr<btCollisionShape> MakeShape(const Limb& limb) {
    switch (limb.shape) {
        case Shape::Box: {
            const glm::vec3 half = 0.5f * limb.size;
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case Shape::Sphere:
            return std::make_unique<btSphereShape>(limb.size.x);
        case Shape::CapsuleX:
            return std::make_unique<btCapsuleShapeX>(limb.size.x, limb.size.y - 2 * limb.size.x);
        case Shape::CapsuleY:
            return std::make_unique<btCapsuleShape>(limb.size.x, limb.size.y - 2 * limb.size.x);
    }
    return nullptr;
}

Timing RunBullet(int count, int steps) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));

    btBoxShape groundShape(btVector3(20, 0.5f, 20));
    groundShape.setMargin(0.04f);
    btCollisionObject ground;
    ground.setCollisionShape(&groundShape);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    ground.setCollisionFlags(ground.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    ground.forceActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(&ground);

    // The engine's angular drag of 0.05 per second, as Bullet damping.
    const float dt = 0.02f;
    const float angularDamping = 1.0f - std::pow(1.0f / (1.0f + 0.05f * dt), 1.0f / dt);

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btConeTwistConstraint>> joints;
    for (const Placement& place : Pile(count)) {
        const btTransform root(ToBt(place.rotation), ToBt(place.position));
        btRigidBody* limbs[kLimbCount];
        btTransform poses[kLimbCount];
        for (int p = 0; p < kLimbCount; ++p) {
            const Limb& limb = kLimbs[p];
            shapes.push_back(MakeShape(limb));
            btVector3 inertia(0, 0, 0);
            shapes.back()->calculateLocalInertia(limb.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(limb.mass, nullptr, shapes.back().get(),
                                                          inertia);
            bodies.push_back(std::make_unique<btRigidBody>(info));
            poses[p] = root * btTransform(btQuaternion::getIdentity(), ToBt(limb.offset));
            bodies.back()->setWorldTransform(poses[p]);
            bodies.back()->setDamping(0.0f, angularDamping);
            world.addRigidBody(bodies.back().get());
            limbs[p] = bodies.back().get();
        }
        for (const Joint& j : kJoints) {
            // The joint's frame in the world, as CharacterJoint builds it.
            const btTransform& pose = poses[j.limb];
            const btVector3 x = (pose.getBasis() * ToBt(j.axis)).normalized();
            btVector3 y = pose.getBasis() *
                          (std::abs(j.axis.y) > 0.5f ? btVector3(1, 0, 0) : btVector3(0, 1, 0));
            y = (y - x * x.dot(y)).normalized();
            const btVector3 z = x.cross(y);
            const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
            const btTransform frame(basis, pose * ToBt(j.anchor));
            btRigidBody& a = *limbs[j.limb];
            btRigidBody& b = *limbs[j.connected];
            joints.push_back(std::make_unique<btConeTwistConstraint>(
                a, b, a.getWorldTransform().inverse() * frame,
                b.getWorldTransform().inverse() * frame));
            const float toRadians = 3.14159265f / 180.0f;
            joints.back()->setLimit(j.swing1 * toRadians, j.swing2 * toRadians,
                                    j.twist * toRadians);
            world.addConstraint(joints.back().get(), true);
        }
    }
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        const double from = Bench::CpuMilliseconds();
        world.stepSimulation(dt, 0, dt);
        ms.push_back(Bench::CpuMilliseconds() - from);
    }
    int awake = 0;
    for (const auto& body : bodies)
        awake += body->getActivationState() == ISLAND_SLEEPING ? 0 : 1;
    for (auto& joint : joints)
        world.removeConstraint(joint.get());
    for (auto& body : bodies)
        world.removeRigidBody(body.get());
    world.removeCollisionObject(&ground);
    return Summarise(std::move(ms), awake);
}

// The two sides take turns, so that a change in the machine's load falls on both alike.
void Race(int count, int steps, int repeat, Timing& engine, Timing& bullet) {
    for (int i = 0; i < repeat; ++i) {
        const Timing b = RunBullet(count, steps);
        const Timing e = RunEngine(count, steps);
        if (i == 0 || b.mean < bullet.mean)
            bullet = b;
        if (i == 0 || e.mean < engine.mean)
            engine = e;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int steps = 250;
    int repeat = 3;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--steps" || arg == "--repeat") && i + 1 < argc) {
            (arg == "--steps" ? steps : repeat) = std::max(1, std::atoi(argv[++i]));
        } else if (std::atoi(arg.c_str()) > 0) {
            counts.push_back(std::atoi(arg.c_str()));
        } else {
            fmt::print(stderr, "usage: {} [--steps N] [--repeat N] [figure counts...]\n", argv[0]);
            return 2;
        }
    }
    if (counts.empty())
        counts = {50, 100, 200};
    fmt::print("{} physics steps of 0.02 s per run, best of {}; {} limbs and {} joints a figure\n",
               steps, repeat, kLimbCount, sizeof(kJoints) / sizeof(kJoints[0]));
    fmt::print("{:>8} {:>12} {:>12} {:>12} {:>12} {:>8} {:>8} {:>14}\n", "figures", "engine ms",
               "engine p99", "bullet ms", "bullet p99", "ratio", "p99 r", "awake e/b");
    for (int count : counts) {
        Timing engine, bullet;
        Race(count, steps, repeat, engine, bullet);
        fmt::print("{:>8} {:>12.3f} {:>12.3f} {:>12.3f} {:>12.3f} {:>8.3f} {:>8.3f} {:>8}/{}\n",
                   count, engine.mean, engine.p99, bullet.mean, bullet.p99,
                   engine.mean / bullet.mean, engine.p99 / bullet.p99, engine.awake, bullet.awake);
    }
    return 0;
}
