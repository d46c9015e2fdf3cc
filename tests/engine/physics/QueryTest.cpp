// Ray casts, sphere casts and overlap spheres.

#include <algorithm>

#include "tests/engine/physics/PhysicsFixture.h"

namespace Testing {
namespace {

using Engine::Physics;
using Engine::RaycastHit;

// Three boxes in a row along +Z at z = 5, 10 and 1000, on layers 0, 9 and 13.
class QueryTest : public PhysicsTest {
protected:
    // The cubes are 1 m wide, so a ray from the origin along +Z meets their faces at 4.5, 9.5 and
    // 999.5. None has a Rigidbody, so they are static.
    QueryTest() {
        Box("Near", {0, 0, 5}).SetLayer(0);
        Box("Middle", {0, 0, 10}).SetLayer(9);
        Box("Far", {0, 0, 1000}).SetLayer(13);
    }
};

TEST_F(QueryTest, RaycastReturnsTheClosestHitOnTheMaskedLayers) {
    struct Case {
        float maxDistance;
        Engine::LayerMask mask;
        const char* expected;  // nullptr: a miss
        float distance;
    };
    // The masks take boxes out from the front: without layer 0 the ray goes through Near to
    // Middle, and with layer 13 alone it reaches Far. Two misses come from the distance limit, as
    // 5 is short of Middle's face at 9.5 and 4 is short of Near's at 4.5. The last comes from a
    // layer with no box on it.
    const Case cases[] = {
        {INFINITY, Engine::AllLayers, "Near", 4.5f}, {INFINITY, 1u << 9 | 1u << 13, "Middle", 9.5f},
        {INFINITY, 1u << 13, "Far", 999.5f},         {5.0f, 1u << 9, nullptr, 0},
        {4.0f, Engine::AllLayers, nullptr, 0},       {INFINITY, 1u << 3, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.maxDistance << " mask " << c.mask);
        RaycastHit hit;
        // The direction has length 2, yet the expected distances are in metres, so they must not
        // depend on its length.
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask, hit);
        // An ASSERT, so that a wrong miss ends the test before `hit.collider` is dereferenced
        // below.
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) {
            EXPECT_EQ(hit.collider, nullptr);
            continue;
        }
        EXPECT_EQ(hit.collider->Name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-2f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-2f);
        // The normal points back towards the ray's origin, out of the face that was hit.
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
}

TEST_F(QueryTest, RaycastAllIsSortedByDistanceAndMissesBehindTheOrigin) {
    // Called without a distance or mask, so the defaults must reach Far at 999.5 m and cover all
    // three layers.
    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->Name(), "Near");
    EXPECT_EQ(hits[1].collider->Name(), "Middle");
    EXPECT_EQ(hits[2].collider->Name(), "Far");
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, -1}).empty());
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 1, 0}, INFINITY, Engine::AllLayers, hit));
    // The ray starts at Near's centre. A collider that holds the origin is not reported, so the
    // first hit is Middle.
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, INFINITY, Engine::AllLayers, hit))
        << "starting inside Near";
    EXPECT_EQ(hit.collider->Name(), "Middle");
}

TEST_F(PhysicsTest, ASphereCastTouchesWhatARaySlipsPastAndStopsItsCentreClearOfIt) {
    // Two 1 m blocks at z = 5 with a 6 mm seam between them along the line of the cast.
    Box("Left", {-0.503f, 0, 5}).SetLayer(13);
    Box("Right", {0.503f, 0, 5}).SetLayer(13);
    // Its front face is at z = 19.5, and it is wide enough to fill the view through the seam.
    Box("Behind", {0, 0, 20}, {10, 10, 1}).SetLayer(14);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, INFINITY, Engine::AllLayers, hit));
    EXPECT_EQ(hit.collider->Name(), "Behind") << "the ray slips through the seam";

    struct Case {
        const char* name;
        glm::vec3 origin;
        float radius;
        Engine::LayerMask mask;
        const char* expected;  // nullptr: a miss
        float distance;        // how far the centre moved
        glm::vec3 point;       // where the sphere touches
    };
    // A flat touch stops the centre one radius before the face: 4.5 - 0.3 = 4.2 and 19.5 - 0.3 =
    // 19.2. At y = 0.7 the sphere meets the edge at y = 0.5 instead, sqrt(0.3² - 0.2²) = 0.22 m
    // early, which gives 4.28. At y = 0.81 its lowest point is 0.51, so it clears the blocks.
    const Case cases[] = {
        {"head on", {0, 0, 0}, 0.3f, Engine::AllLayers, "Right", 4.2f, {0, 0, 4.5f}},
        {"the blocks' layer off", {0, 0, 0}, 0.3f, 1u << 14, "Behind", 19.2f, {0, 0, 19.5f}},
        // The edge 0.2 m below the centre is met 0.22 m before the face.
        {"grazing the top edge", {0, 0.7f, 0}, 0.3f, 1u << 13, "Right", 4.28f, {0, 0.5f, 4.5f}},
        {"passing over", {0, 0.81f, 0}, 0.3f, 1u << 13, nullptr, 0, {}},
        {"a short cast", {0, 0, 0}, 0.3f, 1u << 13, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A reach of 4 m ends before the 4.2 m at which the sphere would touch, so the short cast
        // has to miss.
        const float reach = std::string(c.name) == "a short cast" ? 4.0f : INFINITY;
        const bool found = Physics::SphereCast(c.origin, c.radius, {0, 0, 3}, reach, c.mask, hit);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) {
            // `hit` is reused and still holds the collider of an earlier case, so a miss has to
            // reset it.
            EXPECT_EQ(hit.collider, nullptr);
            continue;
        }
        // Of the two blocks, the one Bullet meets first at the seam is either.
        if (std::string(c.expected) == "Right")
            EXPECT_TRUE(hit.collider->Name() == "Left" || hit.collider->Name() == "Right");
        else
            EXPECT_EQ(hit.collider->Name(), c.expected);
        // Within Bullet's collision margins.
        EXPECT_NEAR(hit.distance, c.distance, 0.04f);
        EXPECT_NEAR(hit.point.y, c.point.y, 0.04f);
        EXPECT_NEAR(hit.point.z, c.point.z, 0.04f);
        EXPECT_NEAR(hit.point.x, 0.0f, 0.05f);
    }
    // A head-on touch has the face's normal.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, INFINITY, 1u << 14, hit));
    // Only Behind is on the mask, so the sphere meets one flat face and the blocks' edges cannot
    // tilt the normal.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

TEST_F(PhysicsTest, QueriesSeeTriggersAndBodiesButNotSwitchedOffColliders) {
    Engine::GameObject& trigger = Sphere("Trigger", {0, 0, 3});
    trigger.GetComponent<Engine::SphereCollider>()->SetIsTrigger(true);
    Engine::GameObject& body = Sphere("Body", {0, 0, 6});
    auto& rb = body.AddComponent<Engine::Rigidbody>();
    rb.SetIsKinematic(true);
    // Hidden and Off lie on the ray in front of Trigger, so either would come first in the hits if
    // it were still seen. One is switched off through its object, the other through its collider.
    Engine::GameObject& hidden = Sphere("Hidden", {0, 0, 1.5f}, 0.2f);
    hidden.SetActive(false);
    Engine::GameObject& off = Sphere("Off", {0, 0, 2}, 0.2f);
    off.GetComponent<Engine::SphereCollider>()->SetEnabled(false);

    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->Name(), "Trigger");
    EXPECT_EQ(hits[1].collider->Name(), "Body");
    EXPECT_EQ(hits[1].rigidbody, &rb);
    // This sphere spans z = 1.45 to 2.05, which cuts into both Hidden and Off but ends short of
    // Trigger at 2.5. An empty result therefore speaks for the two that are switched off.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 1.75f}, 0.3f).empty());
}

TEST_F(PhysicsTest, RaycastNamesTheChildColliderOfACompoundBody) {
    Engine::GameObject& root = world.Create("Root");
    root.GetTransform().SetPosition({0, 0, 10});
    auto& rb = root.AddComponent<Engine::Rigidbody>();
    rb.SetIsKinematic(true);
    // The root has no collider of its own; its shape is made of these two children. Only Right
    // moves to layer 5, so the parts of one body differ in layer.
    for (float x : {-2.0f, 2.0f}) {
        Engine::GameObject& part = Sphere(x < 0 ? "Left" : "Right", {x, 0, 10}, 0.5f);
        part.GetTransform().SetParent(&root.GetTransform());
        if (x > 0)
            part.SetLayer(5);
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 0, 0}, {0, 0, 1}, INFINITY, Engine::AllLayers, hit));
    EXPECT_EQ(hit.collider->Name(), "Right");
    // The hit names the child's collider but the root's Rigidbody, as the body belongs to the
    // parent.
    EXPECT_EQ(hit.rigidbody, &rb);
    ASSERT_TRUE(Physics::Raycast({-2, 0, 0}, {0, 0, 1}, INFINITY, Engine::AllLayers, hit));
    EXPECT_EQ(hit.collider->Name(), "Left");
    EXPECT_FALSE(Physics::Raycast({2, 0, 0}, {0, 0, 1}, INFINITY, ~(1u << 5), hit))
        << "the mask applies to each collider's own layer";
    // Two colliders under one Rigidbody make a single body.
    EXPECT_EQ(physics.BodyCount(), 1u);
}

TEST_F(PhysicsTest, OverlapSphereFindsWhatTouchesItOnTheMaskedLayers) {
    Sphere("Inside", {0, 0, 0}, 0.2f);
    Box("Touching", {1.4f, 0, 0});  // face at x = 0.9, inside a radius of 1
    // Its nearest point is at y = 2.5, outside the query's radius of 1.
    Sphere("Outside", {0, 3, 0}, 0.5f);
    Engine::GameObject& other = Sphere("OtherLayer", {0, 0, 0.5f}, 0.2f);
    other.SetLayer(12);
    Engine::GameObject& moving = Sphere("Moving", {-0.5f, 0, 0}, 0.2f);
    moving.AddComponent<Engine::Rigidbody>().SetUseGravity(false);

    // Sorted because the order of the results is not part of what is promised, only which
    // colliders are found.
    auto names = [](const std::vector<Engine::Collider*>& found) {
        std::vector<std::string> n;
        for (auto* c : found)
            n.push_back(c->Name());
        std::sort(n.begin(), n.end());
        return n;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.0f)),
              (std::vector<std::string>{"Inside", "Moving", "OtherLayer", "Touching"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.0f, ~(1u << 12))),
              (std::vector<std::string>{"Inside", "Moving", "Touching"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 10, 0}, 1.0f).empty());
    // The order found is stable from call to call.
    const auto first = Physics::OverlapSphere({0, 0, 0}, 1.0f);
    // Compares the unsorted lists of pointers, so a change of order between calls fails too.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f), first);
}

TEST_F(PhysicsTest, SphereRadiusSetAtRunTimeIsUsed) {
    Engine::GameObject& ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    // A step with the old radius comes first, so the change is made to a collider that has already
    // been simulated.
    world.StepFrames(1);
    ball.GetComponent<Engine::SphereCollider>()->SetRadius(2.0f);
    RaycastHit hit;
    // No step runs between the new radius and this ray, so the query itself has to see the change.
    // The distance is then 10 - 2 = 8, where the old radius would give 9.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, INFINITY, Engine::AllLayers, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-2f);
}

TEST(PhysicsWithoutModule, StaticQueriesSayHowToFixIt) {
    TestWorld world;
    RaycastHit hit;
    EXPECT_THROW(Physics::Raycast({0, 0, 0}, {0, 0, 1}, INFINITY, Engine::AllLayers, hit),
                 Engine::InvalidOperationError);
    EXPECT_THROW(Physics::OverlapSphere({0, 0, 0}, 1.0f), Engine::InvalidOperationError);
    // Components without the module are inert, not broken.
    Engine::GameObject& ball = world.Create("Ball");
    ball.AddComponent<Engine::SphereCollider>();
    ball.AddComponent<Engine::Rigidbody>().AddForce({1, 0, 0});
    world.StepFrames(2);
    // Neither the force nor gravity may move the ball while no physics runs, hence the exact
    // comparison.
    EXPECT_EQ(ball.GetTransform().Position(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace Testing
