#pragma once
// A headless engine with a Physics module whose frames are exactly one fixed step long, so a
// test can count physics steps in frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "tests/support/TestWorld.h"

namespace Testing {

inline Engine::EngineOptions OneStepPerFrame() {
    Engine::EngineOptions options;
    options.fixedFrameTime = 0.02f;
    options.fixedDeltaTime = 0.02f;
    return options;
}

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest()
        : world(OneStepPerFrame()), physics(world.GetEngine().AddModule<Engine::Physics>()) {}

    Engine::GameObject& Box(const std::string& name, const glm::vec3& position,
                            const glm::vec3& size = glm::vec3(1.0f)) {
        Engine::GameObject& object = world.Create(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<Engine::BoxCollider>().SetSize(size);
        return object;
    }
    Engine::GameObject& Sphere(const std::string& name, const glm::vec3& position,
                               float radius = 0.5f) {
        Engine::GameObject& object = world.Create(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<Engine::SphereCollider>().SetRadius(radius);
        return object;
    }
    // A thick static floor whose top is at y = 0.
    Engine::GameObject& Ground() { return Box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }

    TestWorld world;
    Engine::Physics& physics;
};

// Records the trigger contacts its object receives.
class TriggerRecorder final : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider& other) override { entered.push_back(other.Name()); }
    std::vector<std::string> entered;
};

}  // namespace Testing
