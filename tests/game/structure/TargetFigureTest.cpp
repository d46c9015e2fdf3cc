// The target figure: the ragdoll transition, punches, the ragdoll material, background contact
// and the checks of its object-template references.

#include <gtest/gtest.h>

#include "engine/core/GameEngine.h"
#include "engine/fracture/FractureRigid.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/TargetFigureTemplates.h"
#include "game/core/Background.h"
#include "game/core/config/Configuration.h"
#include "game/core/events/Events.h"
#include "game/flow/config/ConfigurationLoader.h"
#include "game/structure/BuildStickmanController.h"
#include "game/structure/BuildStickmanGeneralConfig.h"
#include "game/structure/MaterialBuildStickmanView.h"
#include "game/structure/OnActivationView.h"
#include "game/structure/PhysicsBuildStickmanView.h"
#include "tests/support/GameWorld.h"

using namespace Game;
using namespace Game::Events;

namespace {

// The shipped configuration on a headless engine with physics, and figures built on demand.
class TargetFigureTest : public testing::Test {
protected:
    // The game member is fully built before this body runs, so the configuration is loaded before
    // a figure can be made from it. Watching the event here is what gives CountRaised something to
    // count in the tests below.
    TargetFigureTest() {
        LoadConfiguration(game.GetEngine());
        game.Watch<LevelEvents::OnBuildStickmanTriggered>();
    }

    // Each call registers the builder again under the same name and instantiates it straight away,
    // so a figure gets the position passed in that call. The position is captured by value because
    // the reference may be bound to a temporary, such as the default argument, which is gone once
    // the call ends. The figure sits below the holder, so a test that wants to remove it destroys
    // the root. The returned reference is good until then.
    BuildStickmanController& Figure(const glm::vec3& position = {0.0f, 5.0f, 0.0f}) {
        Engine::GameEngine& engine = game.GetEngine();
        engine.GetTemplates().Register({"Figure", [position](Engine::GameObject& root) {
                                            BuildTargetFigure(root.GetTransform(), position, {});
                                        }});
        Engine::GameObject& holder = engine.Instantiate("Figure");
        game.World().StepFrames(1);  // the views' first run
        return *holder.GetComponentInChildren<BuildStickmanController>();
    }

    // The piece is looked up on the controller's own object and dereferenced unchecked, so the
    // figure must still have its FractureRigid.
    static Engine::FractureRigid& Piece(BuildStickmanController& figure) {
        return *figure.GetGameObject().GetComponent<Engine::FractureRigid>();
    }
    static PhysicsBuildStickmanView& Physics(BuildStickmanController& figure) {
        return *figure.GetGameObject().GetComponent<PhysicsBuildStickmanView>();
    }
    // Returns the configured material itself, so a test can compare slots by pointer: a copy with
    // equal properties would not match.
    static Engine::Material* RagdollMaterial() {
        return Game::Configuration::Get<Game::BuildStickmanGeneralConfig>().GetRagdollMaterial();
    }

    Testing::GameWorld game;
};

TEST_F(TargetFigureTest, StandsIntactAsOnePieceOfSixKinematicParts) {
    BuildStickmanController& figure = Figure();
    EXPECT_FALSE(figure.IsItActivated());
    const PhysicsBuildStickmanView& physics = Physics(figure);
    // This is an ASSERT because an empty list would let the loop below pass without checking a
    // part, and would make the unsigned size() - 1 further down wrap around.
    ASSERT_GE(physics.BodyParts().size(), 6u);
    for (const auto& part : physics.BodyParts()) {
        EXPECT_TRUE(part->IsKinematic());
        EXPECT_EQ(part->GetGameObject().Layer(), 13);
    }
    // The interaction collider is on while the figure stands. Freeing the figure switches it off,
    // which the ragdoll test checks.
    EXPECT_TRUE(physics.StickmanInteractionCollider()->Enabled());
    // Joints tie the parts into one piece: each part but one hangs on another, so six parts need
    // five joints.
    EXPECT_EQ(figure.GetGameObject().GetComponentsInChildren<Engine::CharacterJoint>().size(),
              physics.BodyParts().size() - 1);
}

// A figure can be freed by activating its piece or by the event that all stickmen are destroyed.
// The four ways cover each alone and both in either order, and the second trigger must change
// nothing: one event, one ragdoll.
TEST_F(TargetFigureTest, TurnsRagdollOnceWhicheverWayItIsFreed) {
    enum class Way { Kit, LevelWon, KitThenLevelWon, LevelWonThenKit };
    for (Way way : {Way::Kit, Way::LevelWon, Way::KitThenLevelWon, Way::LevelWonThenKit}) {
        SCOPED_TRACE(static_cast<int>(way));
        // The world is shared by all four ways, so the record is emptied for the expected count of
        // one to belong to this way alone.
        game.ClearRaised();
        BuildStickmanController& figure = Figure();
        // One renderer of three material slots beside those of one: every slot ends ragdoll.
        Engine::MeshRenderer& multi = *figure.GetGameObject()
                                           .GetComponent<MaterialBuildStickmanView>()
                                           ->StickmanSMRList()
                                           .front();
        // Filling three slots shows whether the ragdoll swap replaces each slot. A swap that set a
        // single material would leave one slot, and the size check of 3 below would fail.
        multi.SetSharedMaterials(
            {multi.SharedMaterial(), multi.SharedMaterial(), multi.SharedMaterial()});
        // The two activations stand on either side of the level event so that the order differs:
        // KitThenLevelWon activates here and then raises, while LevelWonThenKit skips this one,
        // raises, and activates afterwards.
        if (way != Way::LevelWon && way != Way::LevelWonThenKit)
            Piece(figure).Activate(true);
        if (way != Way::Kit)
            game.Raise(LevelEvents::OnAllStickmenDestruction());
        if (way == Way::LevelWonThenKit)
            Piece(figure).Activate(true);

        EXPECT_EQ(game.CountRaised("OnBuildStickmanTriggered"), 1);
        EXPECT_TRUE(figure.IsItActivated());
        // Checked for the level event alone too, where nobody called Activate: the figure switches
        // its piece off however it was freed.
        EXPECT_FALSE(Piece(figure).Enabled());
        const PhysicsBuildStickmanView& physics = Physics(figure);
        EXPECT_FALSE(physics.StickmanInteractionCollider()->Enabled());
        for (const auto& part : physics.BodyParts()) {
            EXPECT_FALSE(part->IsKinematic());
            EXPECT_EQ(part->GetGameObject().Layer(), PhysicsBuildStickmanView::kRagdollLayer);
        }
        const auto& renderers =
            figure.GetGameObject().GetComponent<MaterialBuildStickmanView>()->StickmanSMRList();
        // Without a renderer the loops below would compare nothing and pass.
        ASSERT_FALSE(renderers.empty());
        for (const auto& renderer : renderers)
            for (const auto& slot : renderer->SharedMaterials())
                EXPECT_EQ(slot.Get(), RagdollMaterial());
        EXPECT_EQ(multi.SharedMaterials().size(), 3u);
        // Destroying from the root takes the holder along, so no ragdoll is left where the next
        // figure is built.
        game.GetEngine().DestroyImmediate(figure.GetTransform().Root().GetGameObject());
    }
}

// The report is invoked by hand with one cluster holding the piece of a single figure. All three
// figures are alive to hear it, and each must free itself just when its own piece is listed.
TEST_F(TargetFigureTest, AConnectivityReportFreesEveryPieceOfItsClusters) {
    BuildStickmanController& reporter = Figure();
    BuildStickmanController& cut = Figure({2.0f, 5.0f, 0.0f});
    BuildStickmanController& standing = Figure({4.0f, 5.0f, 0.0f});
    std::vector<Engine::FractureCluster> clusters(1);
    clusters[0].shards.push_back({Engine::Ref<Engine::FractureRigid>(Piece(cut))});
    // An empty reference stands beside the valid one: going through the shards has to step over
    // it.
    clusters[0].shards.push_back({});  // a shard whose piece is gone
    Engine::FractureConnectivity& block =
        game.World().Create("Block").AddComponent<Engine::FractureConnectivity>();
    // The block is the source of the report. The figure named reporter is a bystander like
    // standing, since neither has its piece in the cluster.
    Engine::FractureConnectivity::OnReport().Invoke(block, clusters[0].shards, clusters);
    EXPECT_TRUE(cut.IsItActivated());
    EXPECT_FALSE(reporter.IsItActivated());
    EXPECT_FALSE(standing.IsItActivated());
    EXPECT_EQ(game.CountRaised("OnBuildStickmanTriggered"), 1);
}

// The two forces differ in sign alone, so the same direction must give a push along +X and then a
// pull along -X.
TEST_F(TargetFigureTest, APunchLandsATenthOfASecondLaterAndANegativeOnePulls) {
    for (float force : {2.0f, -2.0f}) {
        SCOPED_TRACE(force);
        BuildStickmanController& figure = Figure();
        // The figure is freed first because a kinematic body does not answer to forces.
        Piece(figure).Activate(true);
        Engine::Rigidbody& center = *Physics(figure).CenterBodyPart();
        figure.AddThrowForce({1.0f, 0.0f, 0.0f}, force);
        // 0.06 s is still short of the tenth of a second, and the further 0.1 s below brings the
        // total to 0.16 s, past it.
        game.World().StepSeconds(0.06f);
        // Only x is checked, as the freed figure is already falling along y.
        EXPECT_NEAR(center.Velocity().x, 0.0f, 1e-3f);
        game.World().StepSeconds(0.1f);
        // Multiplying by the force folds both signs into one check: at -2 a velocity of -0.3 gives
        // 0.6. With a force of 2 either way, the body must move faster than 0.05 in the direction
        // of the force.
        EXPECT_GT(center.Velocity().x * force, 0.1f) << center.Velocity().x;
        game.GetEngine().DestroyImmediate(figure.GetTransform().Root().GetGameObject());
    }
}

TEST_F(TargetFigureTest, APunchOnAFigureRemovedFirstGoesNowhere) {
    BuildStickmanController& figure = Figure();
    figure.AddThrowForce({0.0f, 0.0f, 1.0f}, 5.0f);
    // The punch is still pending here. Stepping 0.2 s carries the world past the moment it would
    // land, when its body no longer exists.
    game.GetEngine().DestroyImmediate(figure.GetTransform().Root().GetGameObject());
    game.World().StepSeconds(0.2f);
    EXPECT_EQ(game.Log().Count(Engine::LogLevel::Error), 0u);
}

TEST_F(TargetFigureTest, BackgroundHidesAFigureIntactOrRagdoll) {
    for (bool ragdoll : {false, true}) {
        SCOPED_TRACE(ragdoll);
        game.ClearRaised();
        // Its sensor reaches just below the ground's top.
        BuildStickmanController& figure = Figure({0.0f, 0.1f, 0.0f});
        if (ragdoll)
            Piece(figure).Activate(true);
        // The ground comes after the figure has been freed, so the contact finds it in the state
        // this case is about. Centred at -0.05 with a height of 0.1, its top lies at y = 0.
        Engine::GameObject& ground = game.World().Create("Ground");
        ground.SetLayer(14);
        ground.GetTransform().SetPosition({0.0f, -0.05f, 0.0f});
        ground.AddComponent<Engine::BoxCollider>().SetSize({4.0f, 0.1f, 4.0f});
        ground.AddComponent<Background>();
        game.World().StepSeconds(0.5f);
        EXPECT_FALSE(figure.GetGameObject().ActiveSelf());
        // Being hidden is not being freed: an intact figure goes away without turning ragdoll and
        // without raising the event.
        EXPECT_EQ(figure.IsItActivated(), ragdoll);
        EXPECT_EQ(game.CountRaised("OnBuildStickmanTriggered"), ragdoll ? 1 : 0);
        // A ground left behind could hide the next figure in the frame that Figure() steps, before
        // the test has freed it.
        game.GetEngine().DestroyImmediate(ground);
        game.GetEngine().DestroyImmediate(figure.GetTransform().Root().GetGameObject());
    }
}

// The box has the size of the ground above but neither the Background component nor its layer, so
// touching it must not hide the figure.
TEST_F(TargetFigureTest, OtherSceneryLeavesTheFigureStanding) {
    BuildStickmanController& figure = Figure({0.0f, 0.2f, 0.0f});
    game.World().Create("Platform").AddComponent<Engine::BoxCollider>().SetSize({4.0f, 0.1f, 4.0f});
    game.World().StepSeconds(0.3f);
    EXPECT_TRUE(figure.GetGameObject().ActiveSelf());
}

TEST_F(TargetFigureTest, AMissingReferenceSwitchesItsComponentOff) {
    // Each case pairs a way to damage a freshly built figure with the one component that is
    // expected to notice and switch itself off.
    struct Case {
        const char* name;
        std::function<void(Engine::GameObject& figure)> breakIt;
        std::function<Engine::Component*(Engine::GameObject& figure)> component;
    };
    const Case cases[] = {
        {"a view",
         [](Engine::GameObject& f) {
             auto& controller = *f.GetComponent<BuildStickmanController>();
             // This is a copy, changed and then set back. The empty entry is appended after valid
             // ones, so a check that looked just at the list's size or its first entry would miss
             // it.
             auto views = controller.Views();
             views.push_back({});
             controller.SetViews(views);
         },
         [](Engine::GameObject& f) -> Engine::Component* {
             return f.GetComponent<BuildStickmanController>();
         }},
        {"a body part",
         [](Engine::GameObject& f) {
             auto& physics = *f.GetComponent<PhysicsBuildStickmanView>();
             auto parts = physics.BodyParts();
             parts.push_back({});
             physics.SetBodyParts(parts);
         },
         [](Engine::GameObject& f) -> Engine::Component* {
             return f.GetComponent<PhysicsBuildStickmanView>();
         }},
        {"a renderer",
         [](Engine::GameObject& f) {
             auto& material = *f.GetComponent<MaterialBuildStickmanView>();
             auto renderers = material.StickmanSMRList();
             renderers.push_back({});
             material.SetStickmanSMRList(renderers);
         },
         [](Engine::GameObject& f) -> Engine::Component* {
             return f.GetComponent<MaterialBuildStickmanView>();
         }},
        {"the destructible piece",
         [](Engine::GameObject& f) {
             // Here no list is touched: the piece itself is destroyed, and the component expected
             // to go off is OnActivationView, not the controller.
             f.GetEngine().DestroyImmediate(*f.GetComponent<Engine::FractureRigid>());
         },
         [](Engine::GameObject& f) -> Engine::Component* {
             return f.GetComponent<OnActivationView>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.ClearRaised();
        // The log keeps the errors of earlier cases, so this case is measured against the count at
        // its start.
        const std::size_t errors = game.Log().Count(Engine::LogLevel::Error);
        Engine::GameEngine& engine = game.GetEngine();
        // The damage is done inside the builder, before the frame stepped below gives the
        // components their first run. Breaking the figure after that frame would come too late for
        // checks made then.
        engine.GetTemplates().Register(
            {"Broken", [&c](Engine::GameObject& root) {
                 c.breakIt(BuildTargetFigure(root.GetTransform(), {0.0f, 5.0f, 0.0f}, {}));
             }});
        Engine::GameObject& holder = engine.Instantiate("Broken");
        game.World().StepFrames(1);
        // In the first case the controller is itself the component switched off, and it must still
        // be found here.
        Engine::GameObject& figure =
            holder.GetComponentInChildren<BuildStickmanController>()->GetGameObject();
        EXPECT_FALSE(c.component(figure)->Enabled());
        EXPECT_GT(game.Log().Count(Engine::LogLevel::Error), errors);
        // Nothing is asserted after this: the event just has to pass through a figure with a
        // switched-off component without bringing the test down.
        game.Raise(LevelEvents::OnAllStickmenDestruction());
        engine.DestroyImmediate(holder);
    }
}

}  // namespace
