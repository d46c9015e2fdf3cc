/*
 * Checks the rotation convention and the transform hierarchy. The Euler tests turn angles into
 * quaternions and back, comparing the rotation itself wherever several sets of angles describe the
 * same one. The hierarchy tests build small parent chains in a test world, set local or world
 * values and compare the results with poses worked out by hand, including after changes higher up
 * the chain.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "tests/support/GlmExpect.h"
#include "tests/support/TestWorld.h"

using Engine::EulerFromQuaternion;
using Engine::QuaternionFromEuler;
using Testing::TestWorld;

namespace {

using Testing::ExpectNear;

// The same rotation, whatever the sign of the quaternion.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, and for unit quaternions their dot product is then 1 or -1,
    // hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

TEST(Euler, AxesFollowTheLeftHandedConvention) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forwardGoesTo;
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}},   // yaw right: forward turns to +X
        {{90, 0, 0}, {0, -1, 0}},  // pitch down: forward dips to -Y
        {{0, 0, 90}, {0, 0, 1}},   // roll leaves forward alone
        {{0, 180, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(QuaternionFromEuler(c.euler) * glm::vec3(0, 0, 1), c.forwardGoesTo);
    }
    // Roll turns up toward -X (clockwise seen from behind).
    ExpectNear(QuaternionFromEuler({0, 0, 90}) * glm::vec3(0, 1, 0), {-1, 0, 0});
}

TEST(Euler, ZIsAppliedFirstThenXThenY) {
    const glm::vec3 e(30, 45, 60);
    // A quaternion product applies its rightmost factor first, so this reads as Z, then X, then Y.
    const glm::quat composed = QuaternionFromEuler({0, e.y, 0}) * QuaternionFromEuler({e.x, 0, 0}) *
                               QuaternionFromEuler({0, 0, e.z});
    ExpectSameRotation(QuaternionFromEuler(e), composed);
}

TEST(Euler, RoundTripsAndReadsBackInZeroTo360) {
    struct Case {
        glm::vec3 in;
        glm::vec3 out;
    };
    // Angles come back modulo 360: -10 reads as 350, and 725 less two full turns is 5.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 360, 0}, {0, 0, 0}},
        {{0, 725, 0}, {0, 5, 0}},
        {{45, 270, 315}, {45, 270, 315}},
        // Pitch past 90 comes back as the equivalent pitch under 90 with yaw and roll turned.
        {{120, 0, 0}, {60, 180, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        const glm::vec3 back = EulerFromQuaternion(QuaternionFromEuler(c.in));
        ExpectNear(back, c.out, 2e-3f);
        // The range is half open: 0 may come back, 360 may not.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        ExpectSameRotation(QuaternionFromEuler(back), QuaternionFromEuler(c.in));
    }
}

TEST(Euler, GimbalLockStillGivesTheSameRotation) {
    // With pitch at 90 or -90, yaw and roll turn about the same axis, so many pairs give one
    // rotation. The angles read back may differ from 30 and 20; only the rotation is compared. 270
    // is the same pitch as -90.
    for (float pitch : {90.0f, -90.0f, 270.0f}) {
        const glm::quat q = QuaternionFromEuler({pitch, 30, 20});
        ExpectSameRotation(QuaternionFromEuler(EulerFromQuaternion(q)), q);
    }
}

TEST(Euler, WrapDegreesNeverReturns360) {
    // The small values matter because of rounding: floats near 360 lie about 0.00003 apart, so
    // -1e-6 plus 360 rounds to exactly 360, and the literal 359.99999f is already 360 as a float.
    for (float d : {360.0f, -360.0f, 720.0f, -0.0f, -1e-6f, 359.99999f})
        EXPECT_LT(Engine::WrapDegrees(d), 360.0f) << d;
    EXPECT_FLOAT_EQ(Engine::WrapDegrees(-90.0f), 270.0f);
}

TEST(TransformHierarchy, WorldAndLocalConvertThroughTheParentChain) {
    TestWorld world;
    auto& parent = world.Create("parent").GetTransform();
    // A child point is scaled, then rotated, then moved: (0, 0, 1) becomes (0, 0, 2), the yaw
    // turns it to (2, 0, 0), and the offset makes it (12, 0, 0).
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    auto& child = world.Create("child", &parent).GetTransform();
    child.SetLocalPosition({0, 0, 1});

    // Local +Z of the parent is world +X, scaled by 2.
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});

    // Setting a world position solves for the local one: 4 above the parent, divided by its scale
    // of 2, is a local height of 2.
    child.SetPosition({10, 4, 0});
    ExpectNear(child.LocalPosition(), {0, 2, 0});
    // No world rotation under a parent yawed by 90 needs a local yaw of -90, which reads back as
    // 270.
    child.SetRotation(QuaternionFromEuler({0, 0, 0}));
    ExpectNear(child.LocalEulerAngles(), {0, 270, 0});
}

TEST(TransformHierarchy, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    for (bool worldPositionStays : {true, false}) {
        SCOPED_TRACE(worldPositionStays);
        TestWorld world;
        auto& parent = world.Create("parent").GetTransform();
        // The parent is moved, turned and stretched, so keeping the world pose and keeping the
        // local pose give different results.
        parent.SetPosition({5, 0, 0});
        parent.SetEulerAngles({0, 90, 0});
        parent.SetLocalScale({2, 1, 1});
        auto& child = world.Create("child").GetTransform();
        child.SetPosition({1, 2, 3});
        child.SetEulerAngles({0, 45, 0});

        child.SetParent(&parent, worldPositionStays);
        EXPECT_EQ(child.Parent(), &parent);
        ASSERT_EQ(parent.ChildCount(), 1u);
        if (worldPositionStays) {
            ExpectNear(child.Position(), {1, 2, 3});
            ExpectNear(child.EulerAngles(), {0, 45, 0});
        } else {
            ExpectNear(child.LocalPosition(), {1, 2, 3});
            ExpectNear(child.LocalEulerAngles(), {0, 45, 0});
        }
        child.SetParent(nullptr);
        EXPECT_EQ(parent.ChildCount(), 0u);
    }
}

TEST(TransformHierarchy, AWorldPoseReadOnceFollowsEveryChangeAboveIt) {
    TestWorld world;
    auto& root = world.Create("root").GetTransform();
    auto& middle = world.Create("middle", &root).GetTransform();
    auto& leaf = world.Create("leaf", &middle).GetTransform();
    leaf.SetLocalPosition({0, 0, 1});
    auto& other = world.Create("other").GetTransform();
    other.SetPosition({0, 100, 0});

    // Each step reads the leaf first, so that what it changes lands on a pose already worked out.
    ExpectNear(leaf.Position(), {0, 0, 1});
    root.SetLocalPosition({10, 0, 0});
    ExpectNear(leaf.Position(), {10, 0, 1});
    // The yaw turns the leaf's offset from +Z to +X, so 10 + 1 gives 11; the doubled scale below
    // makes it 10 + 2.
    root.SetLocalEulerAngles({0, 90, 0});
    ExpectNear(leaf.Position(), {11, 0, 0});
    ExpectNear(leaf.Forward(), {1, 0, 0});
    root.SetLocalScale({2, 2, 2});
    ExpectNear(leaf.Position(), {12, 0, 0});
    ExpectNear(glm::vec3(leaf.WorldToLocalMatrix() * glm::vec4(12, 0, 0, 1)), {0, 0, 0});
    // One unit up in the root's space is two in the world, because the root's scale is still 2.
    middle.SetLocalPosition({0, 1, 0});
    ExpectNear(leaf.Position(), {12, 2, 0});
    // Keeps the local values, so the root's move, turn and scale all drop out: 100 from other, 1
    // from middle and 1 along Z from the leaf.
    middle.SetParent(&other, false);
    ExpectNear(leaf.Position(), {0, 101, 1});
    // glm matrices are stored by column, and column 3 holds the translation.
    ExpectNear(glm::vec3(leaf.LocalToWorldMatrix()[3]), {0, 101, 1});
    other.SetRotation(QuaternionFromEuler({0, 90, 0}));
    ExpectNear(leaf.Position(), {1, 101, 0});
    // Detaching with the world pose kept cuts the link to other, so moving other afterwards must
    // leave the leaf where it is.
    middle.SetParent(nullptr, true);
    other.SetPosition({0, 0, 0});
    ExpectNear(leaf.Position(), {1, 101, 0});
}

TEST(TransformHierarchy, ACycleIsRefused) {
    TestWorld world;
    auto& a = world.Create("a").GetTransform();
    auto& b = world.Create("b", &a).GetTransform();
    // b is already a child of a, so putting a under b would close a loop, and a walk up the
    // parents would never end. The refusal leaves the hierarchy as it was, which the checks below
    // confirm.
    EXPECT_THROW(a.SetParent(&b), Engine::InvalidOperationError);
    EXPECT_THROW(a.SetParent(&a), Engine::InvalidOperationError);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(a.Find("b"), &b);
    EXPECT_EQ(&b.Root(), &a);
}

}  // namespace
