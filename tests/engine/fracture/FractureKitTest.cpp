// The destruction kit on blocks of unit boxes through the real frame loop and Bullet: losing the
// path to the anchor, impacts, stress destruction, pieces destroyed on the way, and the order
// of activations.

#include <algorithm>

#include "tests/engine/fracture/FractureFixture.h"

namespace Testing {
namespace {

using Engine::FractureRigid;

bool Contains(const std::vector<std::string>& events, const std::string& event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}

TEST_F(FractureTest, TheBlockBondsTouchingPiecesAndAnchorsTheLowestRow) {
    Engine::FractureConnectivity& block = Block();
    const auto left = Column(block, "L", 0.0f, 3);
    const auto right = Column(block, "R", 1.02f, 2);  // a 2 cm gap: within the tolerance
    Column(block, "Far", 5.0f, 1);
    world.StepFrames(1);
    const Engine::SupportGraph& graph = block.Graph();
    ASSERT_EQ(graph.NodeCount(), 6) << "the block's own rigid is no piece";
    EXPECT_EQ(block.FixedPieceCount(), 6);
    EXPECT_EQ(left[0]->Connectivity(), &block);
    for (int node = 0; node < graph.NodeCount(); ++node) {
        const std::string name = block.NodePiece(node)->Name();
        EXPECT_EQ(graph.GetNode(node).support, name.back() == '0') << name;
    }
    // L0-L1, L1-L2, R0-R1, L0-R0, L1-R1; the far one stands alone on its anchor.
    EXPECT_EQ(graph.BondCount(), 5);
    for (int bond = 0; bond < graph.BondCount(); ++bond) {
        const auto& b = graph.GetBond(bond);
        EXPECT_NEAR(b.area, 1.0f, 0.03f) << bond;
    }
    EXPECT_TRUE(block.GetGameObject().GetComponent<Engine::Rigidbody>()->IsKinematic());
    EXPECT_TRUE(right[1]->Body()->IsKinematic()) << "fixed pieces are pinned";
}

TEST_F(FractureTest, AColumnLosesItsTopWhenItsMiddleIsActivated) {
    Engine::FractureConnectivity& block = Block();
    const auto column = Column(block, "C", 0.0f, 4);
    world.StepFrames(1);
    column[1]->Activate(true);
    // The middle piece first, then its block reports the two above it as one cluster, which the
    // listener activates (without reporting them again).
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"activated C1", "report C2 C3",
                                                         "activated C2", "activated C3"}));
    EXPECT_FALSE(column[0]->IsActivated());
    EXPECT_EQ(block.FixedPieceCount(), 1);
    EXPECT_EQ(block.FreePieceCount(), 3);
    EXPECT_FALSE(column[3]->Body()->IsKinematic()) << "the top is a free body now";
    EXPECT_TRUE(column[0]->Body()->IsKinematic());
    column[1]->Activate(true);
    EXPECT_EQ(recorder.events.size(), 4u) << "a second activation does nothing";
}

TEST_F(FractureTest, ActivatingWithoutACheckLeavesTheCutOffPiecesToTheNextCheck) {
    Engine::FractureConnectivity& block = Block();
    const auto left = Column(block, "L", 0.0f, 3);
    const auto right = Column(block, "R", 3.0f, 3);
    world.StepFrames(1);
    left[1]->Activate(false);
    EXPECT_EQ(recorder.reports, 0);
    right[1]->Activate(true);
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"activated L1", "activated R1", "report L2 | R2",
                                        "activated L2", "activated R2"}));
}

TEST_F(FractureTest, AnImpactOverTheThresholdActivatesThePieceHitAndOneUnderItNothing) {
    struct Case {
        float speed;  // of a 1 kg ball: about its impulse in N·s when stopped
        bool activates;
    };
    const Case cases[] = {{3.0f, false}, {14.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        recorder.events.clear();
        Engine::FractureConnectivity& block = Block();
        const auto column = Column(block, "P", 0.0f, 3);
        world.StepFrames(1);
        Engine::Rigidbody& ball = Ball({-3, 1.5f, 0}, {0, 1.5f, 0}, c.speed);
        world.StepSeconds(1.5f);
        EXPECT_EQ(column[1]->IsActivated(), c.activates);
        EXPECT_FALSE(column[0]->IsActivated());
        if (c.activates) {
            EXPECT_EQ(recorder.events,
                      (std::vector<std::string>{"activated P1", "report P2", "activated P2"}));
        } else {
            EXPECT_TRUE(recorder.events.empty()) << recorder.events.front();
            EXPECT_EQ(block.FixedPieceCount(), 3);
            EXPECT_LT(ball.Velocity().x, 0.5f) << "the ball did hit the piece";
        }
        Engine::DestroyImmediate(ball.GetGameObject());
        Engine::DestroyImmediate(block.GetGameObject());
    }
}

TEST_F(FractureTest, HitsOnAFiguresLimbsCountAndDisabledPiecesIgnoreHits) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        Engine::FractureConnectivity& block = Block();
        Column(block, "Base", 0.0f, 1);
        // A figure: a root with a small interaction box and a kinematic limb beside it.
        FractureRigid& figure = Piece(block, "Figure", {0, 1.5f, 0});
        Engine::GameObject& arm = world.Create("Arm", &figure.GetTransform());
        arm.GetTransform().SetPosition({0, 2.2f, 0});
        arm.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
        arm.AddComponent<Engine::BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
        figure.SetEnabled(false);
        figure.SetEnabled(true);  // hears the arm from now on
        figure.SetEnabled(enabled);
        world.StepFrames(1);
        Ball({-3, 2.2f, 0}, {0, 2.2f, 0}, 20.0f);
        world.StepSeconds(1.0f);
        EXPECT_EQ(figure.IsActivated(), enabled);
        Engine::DestroyImmediate(block.GetGameObject());
        for (auto* ball : world.GetEngine().FindObjectsOfType<Engine::SphereCollider>())
            Engine::DestroyImmediate(ball->GetGameObject());
    }
}

TEST_F(FractureTest, StressDestructionBreaksTheMostLoadedPieceFirstAndStopsWhenTold) {
    // Weakened limits of 15 N/m² over the 1 m² faces: a piece carrying two (19.6 N) or more
    // gives way, one carrying only itself does not.
    Engine::FractureSettings settings;
    settings.compressionLimit = 1500.0f;
    settings.stressWeakening = 0.01f;
    settings.stressBreaksPerSecond = 4.0f;
    Engine::FractureConnectivity& block = Block(1.0f, &settings);
    const auto tall = Column(block, "T", 0.0f, 4);    // T1 carries three
    const auto short_ = Column(block, "S", 3.0f, 3);  // S1 carries two
    world.StepFrames(1);
    block.StartStressDestruction();
    EXPECT_TRUE(block.IsStressDestructionRunning());
    for (int frame = 0; frame < 100 && recorder.events.empty(); ++frame)
        world.StepFrames(1);
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.front(), "activated T1");
    EXPECT_TRUE(Contains(recorder.events, "report T2 T3"));
    EXPECT_FALSE(short_[1]->IsActivated()) << "one break at a time, at the configured rate";

    block.StopStressDestruction();
    const std::size_t heard = recorder.events.size();
    world.StepSeconds(2.0f);
    EXPECT_EQ(recorder.events.size(), heard) << "nothing breaks once stopped";

    block.StartStressDestruction();
    block.StartStressDestruction();  // restarts nothing
    world.StepSeconds(1.0f);
    EXPECT_TRUE(short_[1]->IsActivated());
    EXPECT_FALSE(short_[0]->IsActivated()) << "supports never give way";
    EXPECT_FALSE(tall[0]->IsActivated());
}

TEST_F(FractureTest, PiecesDestroyedOnTheWayCrashNeitherReportsNorTheSolver) {
    Engine::FractureSettings settings;
    settings.compressionLimit = 1500.0f;
    settings.stressWeakening = 0.01f;
    Engine::FractureConnectivity& block = Block(1.0f, &settings);
    const auto a = Column(block, "A", 0.0f, 4);
    const auto b = Column(block, "B", 3.0f, 4);
    const auto c = Column(block, "C", 6.0f, 4);
    world.StepFrames(1);

    // A fixed piece destroyed: the pieces it held are reported at the block's next step.
    Engine::DestroyImmediate(a[1]->GetGameObject());
    EXPECT_EQ(recorder.reports, 0);
    world.StepFrames(1);
    EXPECT_TRUE(Contains(recorder.events, "report A2 A3"));

    // A listener that destroys what it is told of instead of activating it.
    recorder.events.clear();
    recorder.onReport = [](const std::vector<Engine::FractureCluster>& clusters) {
        for (const auto& cluster : clusters)
            for (const auto& shard : cluster.shards)
                if (shard.rigid)
                    Engine::DestroyImmediate(shard.rigid->GetGameObject());
    };
    b[1]->Activate(true);
    EXPECT_TRUE(Contains(recorder.events, "report B2 B3"));

    // The solver with pieces gone, and a piece destroyed while it is being activated.
    recorder.onReport = nullptr;
    const Engine::Connection destroying =
        c[2]->OnActivated().Add(Engine::Delegate<void(FractureRigid&)>::FromLambda(
            [](FractureRigid& piece) { Engine::DestroyImmediate(piece.GetGameObject()); }));
    block.StartStressDestruction();
    world.StepSeconds(2.0f);
    EXPECT_TRUE(c[1]->IsActivated());

    // The block itself destroyed from a report.
    recorder.onReport = [&](const std::vector<Engine::FractureCluster>&) {
        Engine::DestroyImmediate(block.GetGameObject());
    };
    Engine::FractureConnectivity& other = Block(1.0f, &settings);
    const auto d = Column(other, "D", 0.0f, 3);
    world.StepFrames(1);
    other.StartStressDestruction();
    d[1]->Activate(true);
    world.StepSeconds(0.5f);
    EXPECT_TRUE(Contains(recorder.events, "report D2"));
}

// A wall of 4 x 4 boxes hit at one corner by a heavy ball while it crumbles under stress.
std::vector<std::string> WallRun() {
    TestWorld world(OnePhysicsStepPerFrame());
    world.GetEngine().AddModule<Engine::Physics>();
    FractureRecorder recorder;
    Engine::GameObject& root = world.Create("Wall");
    auto& block = root.AddComponent<Engine::FractureConnectivity>();
    Engine::FractureSettings settings;
    settings.compressionLimit = 2000.0f;
    settings.stressWeakening = 0.01f;
    block.SetSettings(settings);
    auto& zone = root.AddComponent<Engine::FractureUnyielding>();
    zone.SetCenter({0, 0.45f, 0});
    zone.SetSize({20, 0.9f, 20});
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            Engine::GameObject& object = world.Create(
                "W" + std::to_string(row) + std::to_string(column), &root.GetTransform());
            object.GetTransform().SetPosition({column * 1.0f, 0.5f + row, 0});
            object.AddComponent<Engine::Rigidbody>();
            object.AddComponent<Engine::BoxCollider>();
            recorder.Watch(object.AddComponent<FractureRigid>());
        }
    }
    world.StepFrames(1);
    Engine::GameObject& ball = world.Create("Ball");
    ball.GetTransform().SetPosition({3, 3.5f, -4});
    ball.AddComponent<Engine::SphereCollider>().SetRadius(0.3f);
    auto& body = ball.AddComponent<Engine::Rigidbody>();
    body.SetMass(5.0f);
    body.SetVelocity({0, 0, 15});
    block.StartStressDestruction();
    world.StepSeconds(3.0f);
    return recorder.events;
}

TEST(FractureDeterminismTest, TheSameRunActivatesTheSamePiecesInTheSameOrder) {
    const std::vector<std::string> first = WallRun();
    ASSERT_GT(first.size(), 3u);
    EXPECT_NE(std::find(first.begin(), first.end(), "activated W33"), first.end())
        << "the corner that was hit";
    EXPECT_EQ(WallRun(), first);
}

}  // namespace
}  // namespace Testing
