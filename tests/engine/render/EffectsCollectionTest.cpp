// What the front end collects of lines, particle effects and animator poses, on the null back
// end: ribbons facing the camera at their width, particles that burst and fall, poses that move
// the drawn matrices and never the transforms.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/GlmExpect.h"
#include "tests/support/TestWorld.h"

using Engine::Animator;
using Engine::LineRenderer;
using Engine::MeshRenderer;
using Engine::ParticleEffect;
using Engine::RenderFrame;

namespace {

// Compares entry by entry with an absolute tolerance, so eps is in the matrix's own units, for
// scale and translation alike. glm stores columns first: a[c][r] is column c, row r.
bool SameMatrix(const glm::mat4& a, const glm::mat4& b, float eps = 1e-5f) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > eps)
                return false;
    return true;
}

// Sets up a world with a null renderer, one main camera and one material. A test builds its
// objects, steps frames if time has to pass, then calls Collect and examines the returned frame,
// with no window or graphics device involved.
class EffectsCollectionTest : public testing::Test {
protected:
    // The initializer calls engine(), which reaches into _world, so _world must already be
    // constructed at that point.
    EffectsCollectionTest() : _renderer(engine().AddModule<Engine::NullRenderer>(engine())) {
        auto& camera = _world.Create("Main Camera").AddComponent<Engine::Camera>();
        camera.SetIsMain(true);
        camera.SetScreenSize({160, 284});
        // Looking along +Z at the origin, so a line in the XY plane is seen face on.
        camera.GetTransform().SetPosition({0, 0, -6});
        // The store takes over the material, and the test keeps a Ref to it, so all the bodies can
        // share this one.
        _material = engine().GetResources().Add(
            "Red", std::make_unique<Engine::Material>(glm::vec4(1, 0, 0, 1)));
    }
    Engine::GameEngine& engine() { return _world.GetEngine(); }

    // Returns the line itself, so a test can switch it off in the same statement or change its
    // points later.
    LineRenderer& Line(std::vector<glm::vec3> points, float width) {
        auto& line = _world.Create("Line").AddComponent<LineRenderer>();
        line.SetPositions(std::move(points));
        line.SetWidth(width);
        return line;
    }
    // A null parent makes a root object. The position is local, so a body under a scaled figure
    // lands further away than the number says.
    MeshRenderer& Body(Engine::Transform* parent, const glm::vec3& localPosition) {
        auto& object = _world.Create("Body", parent);
        object.GetTransform().SetLocalPosition(localPosition);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(Mesh(Engine::PrimitiveType::Capsule));
        renderer.SetSharedMaterial(_material);
        return renderer;
    }
    // The store hands out one shared mesh per primitive type, so all the capsules made by Body use
    // the same one.
    Engine::Ref<Engine::Mesh> Mesh(Engine::PrimitiveType type) {
        return Engine::Mesh::Primitive(engine().GetResources(), type);
    }
    // Every model matrix collected, in collection order.
    std::vector<glm::mat4> Models() const {
        // Joins the batches end to end, so tests do not depend on how bodies are grouped. Those
        // that read fixed places in the list do depend on the collection order: head, hand,
        // bystander for the pose test.
        std::vector<glm::mat4> models;
        for (const Engine::RenderBatch& batch : _renderer.Collect().batches)
            models.insert(models.end(), batch.models.begin(), batch.models.end());
        return models;
    }

    // Must stay declared before _renderer. Members are constructed in the order of declaration,
    // and the renderer is made through this world's engine.
    Testing::TestWorld _world;
    Engine::NullRenderer& _renderer;
    Engine::Ref<Engine::Material> _material;
};

TEST_F(EffectsCollectionTest, LinesAreCountedOnlyWhileTheyHaveSomethingToDraw) {
    // Of the seven lines set up here only this one may be drawn; each of the others lacks one
    // thing, be it points, width, length, or being switched on.
    LineRenderer& drawn = Line({{0, 0, 0}, {1, 0, 0}}, 0.05f);
    LineRenderer& cleared = Line({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}, 0.05f);
    cleared.SetPositionCount(0);
    Line({{0, 0, 0}}, 0.05f);                        // one point
    Line({{0, 0, 0}, {1, 0, 0}}, 0.0f);              // no width
    Line({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, 0.05f);  // every point the same
    Line({{0, 0, 0}, {1, 0, 0}}, 0.05f).SetEnabled(false);
    Line({{0, 0, 0}, {1, 0, 0}}, 0.05f).GetGameObject().SetActive(false);

    // The statistics describe a frame that has run, so one is stepped before they are read.
    // Collect builds its result when called, and other tests use it without stepping at all.
    _world.StepFrames(1);
    const RenderFrame frame = _renderer.Collect();
    EXPECT_EQ(_renderer.LastFrameStats().lines, 1);
    EXPECT_EQ(frame.lineVertices.size(), 6u) << "one segment: two triangles";

    // The two lines swap roles, which shows that a cleared line can be filled again. Three points
    // make two segments, hence 12 vertices, yet still count as one line.
    drawn.SetPositionCount(0);
    cleared.SetPositions({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}});
    _world.StepFrames(1);
    EXPECT_EQ(_renderer.LastFrameStats().lines, 1);
    EXPECT_EQ(_renderer.Collect().lineVertices.size(), 12u);
}

TEST_F(EffectsCollectionTest, ABandIsARibbonOfItsWidthFacingTheCameraInItsColour) {
    // Has to match the camera position set in the fixture, since the ribbon is turned towards it.
    const glm::vec3 eye(0, 0, -6);
    LineRenderer& band = Line({{-1, 0.5f, 0}, {1, 0.5f, 0}}, 0.05f);
    band.SetColor({0.2f, 0.1f, 0.05f, 0.8f});
    const RenderFrame frame = _renderer.Collect();
    ASSERT_EQ(frame.lineVertices.size(), 6u);
    for (const Engine::LineVertex& v : frame.lineVertices)
        EXPECT_EQ(v.color, band.Color());
    // Corners: left and right of the first point, then of the second (see the arc below).
    const glm::vec3 ends[2] = {{-1, 0.5f, 0}, {1, 0.5f, 0}};
    // Each segment is six vertices. Index 0 is the left and 1 the right corner of the first point,
    // 2 is the right and 5 the left corner of the second. Indices 3 and 4 belong to the second
    // triangle and are not needed here.
    const glm::vec3 edges[2][2] = {
        {frame.lineVertices[0].position, frame.lineVertices[1].position},
        {frame.lineVertices[5].position, frame.lineVertices[2].position}};
    for (int end = 0; end < 2; ++end) {
        SCOPED_TRACE(end);
        // The vector from the left to the right corner carries the whole claim: its length is the
        // width, its middle is the line's own point, and its direction is square to both the line
        // and the view.
        const glm::vec3 across = edges[end][1] - edges[end][0];
        EXPECT_NEAR(glm::length(across), 0.05f, 1e-5f);
        Testing::ExpectNear(0.5f * (edges[end][0] + edges[end][1]), ends[end], 1e-5f);
        // Square to the line and to the view of it: seen face on from the camera.
        EXPECT_NEAR(glm::dot(across, glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
        // The direction to the eye differs at each end. From the first it is (1, -0.5, -6) before
        // scaling, so the ribbon tilts slightly out of the XY plane to face the camera.
        EXPECT_NEAR(glm::dot(across, glm::normalize(eye - ends[end])), 0.0f, 1e-5f);
    }
}

TEST_F(EffectsCollectionTest, AManyPointArcIsOneUnbrokenRibbonOfEvenWidth) {
    std::vector<glm::vec3> arc;
    for (int i = 0; i < 60; ++i) {
        // Dividing by 59 rather than 60 puts the last of the 60 points exactly at pi: a half
        // circle of radius 2 with 59 segments.
        const float a = glm::pi<float>() * static_cast<float>(i) / 59.0f;
        arc.push_back({2.0f * std::cos(a), 2.0f * std::sin(a), 0.0f});
    }
    Line(arc, 0.1f);
    const RenderFrame frame = _renderer.Collect();
    ASSERT_EQ(frame.lineVertices.size(), 59u * 6u);
    for (std::size_t segment = 0; segment < 59; ++segment) {
        const Engine::LineVertex* quad = &frame.lineVertices[segment * 6];
        // The corners are left i, right i, right i+1, left i+1: each edge pair spans the width,
        // and each segment starts on the edge the one before it ended on.
        EXPECT_NEAR(glm::distance(quad[0].position, quad[1].position), 0.1f, 1e-3f);
        // The first segment has none before it to join. For the rest, left corner 0 must meet the
        // earlier quad's 5 and right corner 1 its 2; a gap or a twist would separate them.
        if (segment > 0) {
            const Engine::LineVertex* before = &frame.lineVertices[(segment - 1) * 6];
            Testing::ExpectNear(quad[0].position, before[5].position, 1e-6f);
            Testing::ExpectNear(quad[1].position, before[2].position, 1e-6f);
        }
        // The corners lie half the width, 0.05, to either side of the radius 2 circle, and the
        // extra 0.001 allows for the joins between segments.
        for (int corner = 0; corner < 6; ++corner)
            EXPECT_NEAR(glm::length(quad[corner].position), 2.0f, 0.05f + 1e-3f);
    }
}

TEST_F(EffectsCollectionTest, DashesKeepTheirLengthAlongTheLineAcrossItsPoints) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
    };
    // All three cases cover the same two metres along x, so the dashes must come out the same
    // however the points divide the line.
    const Case cases[] = {
        {"one segment", {{0, 0, 0}, {2, 0, 0}}},
        // The dash from 1.0 to 1.1 straddles the middle point.
        {"a point inside a dash", {{0, 0, 0}, {1.05f, 0, 0}, {2, 0, 0}}},
        {"many points", {{0, 0, 0}, {0.3f, 0, 0}, {0.33f, 0, 0}, {1.5f, 0, 0}, {2, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineRenderer& dotted = Line(c.points, 0.05f);
        dotted.SetDashes(0.1f, 0.1f);
        const RenderFrame frame = _renderer.Collect();
        ASSERT_EQ(frame.lineVertices.size() % 6, 0u);
        float drawn = 0.0f;
        // A dash with a line point inside it may be drawn as more than one quad. So the number of
        // quads is not checked, only that each piece stays inside one dash and that the pieces add
        // up.
        for (std::size_t q = 0; q < frame.lineVertices.size(); q += 6) {
            float lo = 1e9f, hi = -1e9f;
            for (std::size_t i = q; i < q + 6; ++i) {
                lo = std::min(lo, frame.lineVertices[i].position.x);
                hi = std::max(hi, frame.lineVertices[i].position.x);
            }
            // Inside one dash: [0.2 k, 0.2 k + 0.1].
            const float k = std::floor(lo / 0.2f + 1e-4f);
            EXPECT_GE(lo, 0.2f * k - 1e-4f);
            EXPECT_LE(hi, 0.2f * k + 0.1f + 1e-4f) << "a piece from " << lo << " to " << hi;
            drawn += hi - lo;
        }
        EXPECT_NEAR(drawn, 1.0f, 1e-3f) << "ten dashes of 0.1 over two metres";
        // The line has to go before the next case, or its vertices would be collected together
        // with those of the next one.
        engine().DestroyImmediate(dotted.GetGameObject());
    }
}

TEST_F(EffectsCollectionTest, ABurstSpreadsFromTheEffectThenFallsShrinksAndFades) {
    auto& object = _world.Create("Puff");
    object.GetTransform().SetPosition({1, 2, 3});
    auto& puff = object.AddComponent<ParticleEffect>();
    // With no steady emission the burst is the only source, so the count stays at 24. The one
    // second lifetime outlasts the single frame and the 0.8 seconds stepped below, so none of them
    // dies before the last comparison.
    puff.SetEmissionRate(0.0f);
    puff.SetBurstCount(24);
    puff.SetDuration(0.1f);
    puff.SetLifetime(1.0f);
    puff.SetSpread(1.0f);
    puff.SetStartSpeed(2.0f);
    puff.SetGravity(4.0f);
    puff.SetColor({1.0f, 0.6f, 0.1f, 1.0f});
    puff.Play();
    EXPECT_EQ(puff.ParticleCount(), 24) << "a burst comes out at once";

    _world.StepFrames(1);
    EXPECT_EQ(_renderer.LastFrameStats().particles, 24);
    const RenderFrame early = _renderer.Collect();
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Engine::ParticleInstance& p : early.particles) {
        // One frame of a sixtieth of a second at speed 2 covers about 0.033, well within 0.1.
        EXPECT_LT(glm::distance(p.centre, {1, 2, 3}), 0.1f) << "born at the effect";
        // lo and hi form the box around the particles, measured from the effect. Zero lying
        // strictly inside it on each axis means that some flew each way.
        lo = glm::min(lo, p.centre - glm::vec3(1, 2, 3));
        hi = glm::max(hi, p.centre - glm::vec3(1, 2, 3));
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LT(lo[axis], 0.0f) << "a full spread goes every way, axis " << axis;
        EXPECT_GT(hi[axis], 0.0f) << "a full spread goes every way, axis " << axis;
    }

    // Moving the effect leaves its particles where they are.
    object.GetTransform().SetPosition({50, 50, 50});
    _world.StepSeconds(0.8f);
    const RenderFrame late = _renderer.Collect();
    ASSERT_EQ(late.particles.size(), 24u);
    float lateHeight = 0.0f;
    // Comparing by index relies on the same particle keeping its place in both frames, which holds
    // here because none is born or dies in between.
    for (std::size_t i = 0; i < 24; ++i) {
        // Had the particles followed the effect to (50, 50, 50), they would be far outside this.
        // Speed 2 and a pull of 4 for 0.82 seconds reach about 1.63 + 1.33 = 2.97.
        EXPECT_LT(glm::distance(late.particles[i].centre, {1, 2, 3}), 4.0f);
        EXPECT_LT(late.particles[i].size, early.particles[i].size);
        EXPECT_LT(late.particles[i].color.a, early.particles[i].color.a);
        // Only the alpha fades. The red, green and blue are compared exactly, so they must not be
        // touched at all.
        EXPECT_EQ(glm::vec3(late.particles[i].color), glm::vec3(1.0f, 0.6f, 0.1f));
        // Single particles may still be above the start, so it is the mean height of the 24 that
        // has to fall below the effect's y of 2.
        lateHeight += late.particles[i].centre.y / 24.0f;
    }
    EXPECT_LT(lateHeight, 2.0f) << "gravity pulls the puff down";

    // Stop also removes the particles still alive; it does not merely end the emission.
    puff.Stop();
    EXPECT_TRUE(_renderer.Collect().particles.empty()) << "a cleared effect draws nothing";
}

TEST(ParticleEffectMotion, RepeatsFromTheSeedAndLeavesTheEngineDiceAlone) {
    // Each call builds a world of its own, so two runs share nothing but the seed passed in. When
    // asked, it also reports the next value of the engine's random generator after the frames have
    // run.
    const auto run = [](std::uint32_t seed, float* diceAfter) {
        Testing::TestWorld world;
        auto& renderer = world.GetEngine().AddModule<Engine::NullRenderer>(world.GetEngine());
        auto& camera = world.Create("Main Camera").AddComponent<Engine::Camera>();
        camera.SetIsMain(true);
        auto& effect = world.Create("Sparks").AddComponent<ParticleEffect>();
        effect.SetSeed(seed);
        effect.SetEmissionRate(30.0f);
        effect.SetBurstCount(5);
        effect.Play();
        world.StepFrames(20);
        if (diceAfter != nullptr)
            *diceAfter = world.GetEngine().GetRandom().Value();
        std::vector<glm::vec3> centres;
        for (const Engine::ParticleInstance& p : renderer.Collect().particles)
            centres.push_back(p.centre);
        return centres;
    };
    float dice = 0.0f;
    const std::vector<glm::vec3> first = run(7, &dice);
    // Twenty frames are a third of a second: 30 a second gives 10 particles, and the burst adds 5.
    EXPECT_EQ(first.size(), 15u);
    // Exact float comparison is meant here: the same seed has to repeat every position bit for
    // bit.
    EXPECT_EQ(first, run(7, nullptr));
    EXPECT_NE(first, run(8, nullptr));
    // This world runs the same 20 frames without any effect. If the effect had drawn from the
    // engine's generator, the next value in the first run would differ from the one here. It also
    // needs both worlds to start from the same engine seed.
    Testing::TestWorld untouched;
    untouched.StepFrames(20);
    EXPECT_EQ(dice, untouched.GetEngine().GetRandom().Value());
}

TEST_F(EffectsCollectionTest, EachClipStartsAtRestAndMovesTheFigureItsOwnWay) {
    struct Case {
        const char* clip;
        float time;
        glm::vec3 scale;  // of the pose, per axis, within 0.005
        float lift;
    };
    // The pick-up squash and stretch roughly keep the volume: 1.101 x 0.825 x 1.101 is about 1. An
    // unknown clip name is no error and gives the rest pose.
    const Case cases[] = {
        {"idle", 0.5f, {0.985f, 1.035f, 0.985f}, 0.0f},
        {"pick-up", 0.12f, {1.101f, 0.825f, 1.101f}, 0.0f},  // squashed first
        {"pick-up", 0.45f, {0.950f, 1.108f, 0.950f}, 0.0f},  // then stretched
        {"pick-up", 1.0f, {1.0f, 1.0f, 1.0f}, 0.0f},         // and settled
        {"hover", 0.5f, {1.0f, 1.0f, 1.0f}, 0.1f},
        {"button pulse", 0.5f, {1.08f, 1.08f, 1.08f}, 0.0f},
        {"no such clip", 0.5f, {1.0f, 1.0f, 1.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip << " at " << c.time);
        // Each clip must be the identity at time zero, so that starting one does not make the
        // figure jump.
        EXPECT_TRUE(SameMatrix(Animator::PoseOf(c.clip, 0.0f), glm::mat4(1.0f)));
        const glm::mat4 pose = Animator::PoseOf(c.clip, c.time);
        // The poses listed only scale and lift, so the scale can be read off the diagonal and the
        // lift is the y entry of the last column.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(pose[axis][axis], c.scale[axis], 0.005f) << "axis " << axis;
        EXPECT_NEAR(pose[3][1], c.lift, 1e-5f);
    }
}

TEST_F(EffectsCollectionTest, APoseMovesTheDrawnFigureNeverItsTransforms) {
    auto& figure = _world.Create("Figure");
    figure.GetTransform().SetPosition({2, 0, 1});
    figure.GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto& animator = figure.AddComponent<Animator>();
    // SetClip gives the clip its length of one second, and Play then starts it by name.
    animator.SetClip("hover", 1.0f);
    animator.Play("hover");
    MeshRenderer& head = Body(&figure.GetTransform(), {0, 1, 0});
    // The hand hangs under the head, not directly under the figure, so the pose has to reach the
    // whole subtree. The bystander has no animator above it and must be drawn exactly where it
    // stands.
    MeshRenderer& hand = Body(&head.GetTransform(), {0.5f, 0, 0});
    MeshRenderer& bystander = Body(nullptr, {-2, 0, 0});

    _world.StepFrames(30);  // half way through the one-second hover: the top of the bob
    const glm::mat4 headAtRest = head.GetTransform().LocalToWorldMatrix();
    const glm::mat4 handAtRest = hand.GetTransform().LocalToWorldMatrix();
    std::vector<glm::mat4> drawn = Models();
    ASSERT_EQ(drawn.size(), 3u);
    // The bob is 0.1 of the figure's own units, and the figure is scaled by 2.
    Testing::ExpectNear(glm::vec3(drawn[0][3]), glm::vec3(headAtRest[3]) + glm::vec3(0, 0.2f, 0),
                        1e-3f);
    // The hand rests at (3, 2, 1), as its 0.5 offset is doubled by the figure's scale, and is
    // drawn at (3, 2.2, 1).
    Testing::ExpectNear(glm::vec3(drawn[1][3]), glm::vec3(handAtRest[3]) + glm::vec3(0, 0.2f, 0),
                        1e-3f);
    EXPECT_TRUE(SameMatrix(drawn[2], bystander.GetTransform().LocalToWorldMatrix()));
    // Read while the clip is at its top: the head's transform still gives its rest position, so
    // the bob exists only in the collected matrices.
    Testing::ExpectNear(head.GetTransform().Position(), {2, 2, 1});
    Testing::ExpectNear(figure.GetTransform().LocalScale(), glm::vec3(2.0f));

    // Switched off: the rest pose, held where the clip stopped.
    animator.SetEnabled(false);
    _world.StepFrames(5);
    drawn = Models();
    EXPECT_TRUE(SameMatrix(drawn[0], headAtRest));
    EXPECT_TRUE(SameMatrix(drawn[1], handAtRest));
    // Rebound: the default clip from its start, the rest pose too.
    animator.SetEnabled(true);
    animator.Rebind();
    EXPECT_TRUE(SameMatrix(Models()[0], headAtRest));
}

TEST_F(EffectsCollectionTest, AnAnimatorOnAFigureScaledToNothingDrawsItAsItIs) {
    auto& figure = _world.Create("Popping in");
    // A matrix with zero scale has no inverse, so a pose that must be carried through the figure's
    // space and back has nothing to go through. The expected result is the plain transform,
    // unposed.
    figure.GetTransform().SetLocalScale(glm::vec3(0.0f));
    auto& animator = figure.AddComponent<Animator>();
    animator.SetClip("idle", 1.0f);
    _world.StepFrames(20);
    MeshRenderer& body = Body(&figure.GetTransform(), {0, 1, 0});
    // at() throws when nothing was collected, so an undrawn body fails the test rather than
    // reading past the end.
    const glm::mat4 drawn = Models().at(0);
    // Needed besides SameMatrix: a comparison with NaN is false, so a NaN entry would not count as
    // a difference there.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_TRUE(std::isfinite(drawn[c][r]));
    EXPECT_TRUE(SameMatrix(drawn, body.GetTransform().LocalToWorldMatrix()));
}

TEST_F(EffectsCollectionTest, AWidgetsAnimatorScalesItsQuadsAboutItsCentre) {
    auto& canvas = _world.Create("Canvas").AddComponent<Engine::Canvas>();
    auto& button = _world.Create("Buy", &canvas.GetTransform());
    auto& rect = button.AddComponent<Engine::RectTransform>();
    // With a zero size delta the rect is exactly what its anchors span: the middle half of the
    // canvas width and a quarter of its height.
    rect.SetAnchors({0.25f, 0.25f}, {0.75f, 0.5f});
    rect.SetSizeDelta(glm::vec2(0.0f));
    button.AddComponent<Engine::Image>();
    auto& badge = _world.Create("Badge", &button.GetTransform());
    auto& badgeRect = badge.AddComponent<Engine::RectTransform>();
    // The badge fills one corner quarter of the button, off its centre. Scaling it about its own
    // middle would therefore give other corners than scaling it about the button's.
    badgeRect.SetAnchors({0.0f, 0.0f}, {0.5f, 0.5f});
    badgeRect.SetSizeDelta(glm::vec2(0.0f));
    badge.AddComponent<Engine::Image>();
    auto& pulse = button.AddComponent<Animator>();
    pulse.SetClip("button pulse", 1.0f);
    pulse.Play("button pulse");

    // Measures the box around one quad of six vertices in a newly collected frame. The button's
    // image is quad 0 and its child's is quad 1.
    const auto bounds = [this](std::size_t quad) {
        const RenderFrame frame = _renderer.Collect();
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (std::size_t i = quad * 6; i < quad * 6 + 6; ++i) {
            lo = glm::min(lo, frame.uiVertices.at(i).position);
            hi = glm::max(hi, frame.uiVertices.at(i).position);
        }
        return std::make_pair(lo, hi);
    };
    // Taken before any frame is stepped. The clip has started but is still at time zero, where its
    // pose is the rest pose.
    const auto [buttonLo, buttonHi] = bounds(0);
    const auto [badgeLo, badgeHi] = bounds(1);
    _world.StepFrames(30);  // the peak of the pulse
    const glm::vec2 centre = 0.5f * (buttonLo + buttonHi);
    const auto [bigLo, bigHi] = bounds(0);
    const auto [bigBadgeLo, bigBadgeHi] = bounds(1);
    for (const auto& [before, after] :
         {std::pair{buttonLo, bigLo}, std::pair{buttonHi, bigHi}, std::pair{badgeLo, bigBadgeLo},
          std::pair{badgeHi, bigBadgeHi}}) {
        // Both quads grow about the button's centre, the badge's included: a corner 40 away from
        // it ends up 43.2 away.
        const glm::vec2 expected = centre + (before - centre) * 1.08f;
        EXPECT_NEAR(after.x, expected.x, 0.01f);
        EXPECT_NEAR(after.y, expected.y, 0.01f);
    }
    // The pulse is at its peak here, yet the rect still reports the size measured at rest, so only
    // the drawn vertices were scaled.
    EXPECT_EQ(rect.ScreenRect().size, buttonHi - buttonLo) << "the layout is left alone";
}

}  // namespace
