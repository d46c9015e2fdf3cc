#pragma once
// Blocks of unit boxes for the destruction kit's tests: a headless engine with physics whose
// frames are one physics step each, a block whose anchored zone covers its lowest row, and a
// recorder of activations and reports in the order they happen.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/fracture/FractureConnectivity.h"
#include "engine/fracture/FractureRigid.h"
#include "engine/fracture/FractureUnyielding.h"
#include "engine/physics/Physics.h"
#include "tests/support/TestWorld.h"

namespace Testing {

inline Engine::EngineOptions OnePhysicsStepPerFrame() {
    Engine::EngineOptions options;
    options.fixedFrameTime = 0.02f;
    options.fixedDeltaTime = 0.02f;
    return options;
}

// Hears what the kit does, in order: "activated <piece>" and "report <piece> <piece> | ...".
// With `activateClusters` it does what the game does with a report.
class FractureRecorder final : public Engine::Trackable {
public:
    explicit FractureRecorder(bool activateClusters = true) : _activateClusters(activateClusters) {
        _listening +=
            Engine::FractureConnectivity::OnReport().Add({this, &FractureRecorder::OnReport});
    }

    void Watch(Engine::FractureRigid& piece) {
        _listening += piece.OnActivated().Add({this, &FractureRecorder::OnActivated});
    }

    void OnActivated(Engine::FractureRigid& piece) {
        events.push_back("activated " + piece.Name());
    }

    void OnReport(Engine::FractureConnectivity&, const std::vector<Engine::FractureShard>&,
                  const std::vector<Engine::FractureCluster>& clusters) {
        std::string line = "report";
        for (const Engine::FractureCluster& cluster : clusters) {
            line += line == "report" ? "" : " |";
            for (const Engine::FractureShard& shard : cluster.shards)
                line += " " + (shard.rigid ? shard.rigid->Name() : std::string("<gone>"));
        }
        events.push_back(line);
        reports += 1;
        if (onReport)
            onReport(clusters);
        if (!_activateClusters)
            return;
        for (const Engine::FractureCluster& cluster : clusters)
            for (const Engine::FractureShard& shard : cluster.shards)
                if (shard.rigid)
                    shard.rigid->Activate(true);
    }

    std::vector<std::string> events;
    int reports = 0;
    std::function<void(const std::vector<Engine::FractureCluster>&)> onReport;

private:
    bool _activateClusters;
    Engine::Connections _listening;
};

class FractureTest : public ::testing::Test {
protected:
    FractureTest()
        : world(OnePhysicsStepPerFrame()),
          physics(world.GetEngine().AddModule<Engine::Physics>()) {}

    // A block at the origin, anchored where y < anchorTop, with its own kinematic rigid as the
    // game makes them. `settings` replaces the content's tuning.
    Engine::FractureConnectivity& Block(float anchorTop = 1.0f,
                                        const Engine::FractureSettings* settings = nullptr) {
        Engine::GameObject& root = world.Create("Block");
        auto& block = root.AddComponent<Engine::FractureConnectivity>();
        if (settings != nullptr)
            block.SetSettings(*settings);
        auto& zone = root.AddComponent<Engine::FractureUnyielding>();
        zone.SetCenter({0, (anchorTop - 0.1f) * 0.5f, 0});
        zone.SetSize({100, anchorTop - 0.1f, 100});
        root.AddComponent<Engine::Rigidbody>();
        root.AddComponent<Engine::FractureRigid>();
        return block;
    }

    // A unit box piece of `block`, centred at `position`.
    Engine::FractureRigid& Piece(Engine::FractureConnectivity& block, const std::string& name,
                                 const glm::vec3& position) {
        Engine::GameObject& object = world.Create(name, &block.GetTransform());
        object.GetTransform().SetPosition(position);
        object.AddComponent<Engine::Rigidbody>();
        object.AddComponent<Engine::BoxCollider>();
        auto& piece = object.AddComponent<Engine::FractureRigid>();
        recorder.Watch(piece);
        return piece;
    }

    // A column of unit boxes standing at x, from y = 0.5 (in the anchored zone) upwards.
    std::vector<Engine::FractureRigid*> Column(Engine::FractureConnectivity& block,
                                               const std::string& name, float x, int height) {
        std::vector<Engine::FractureRigid*> pieces;
        for (int i = 0; i < height; ++i)
            pieces.push_back(&Piece(block, name + std::to_string(i), {x, 0.5f + i, 0}));
        return pieces;
    }

    // A dynamic ball fired at `target` from `from` at `speed` m/s, without gravity.
    Engine::Rigidbody& Ball(const glm::vec3& from, const glm::vec3& target, float speed,
                            float mass = 1.0f) {
        Engine::GameObject& ball = world.Create("Ball");
        ball.GetTransform().SetPosition(from);
        ball.AddComponent<Engine::SphereCollider>().SetRadius(0.25f);
        auto& body = ball.AddComponent<Engine::Rigidbody>();
        body.SetMass(mass);
        body.SetUseGravity(false);
        body.SetVelocity(glm::normalize(target - from) * speed);
        return body;
    }

    TestWorld world;
    Engine::Physics& physics;
    FractureRecorder recorder;
};

}  // namespace Testing
