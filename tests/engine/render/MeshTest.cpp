// Generated meshes: sizes that match the colliders, whole surfaces, outward unit normals, one
// winding; mesh and material content assets.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Errors.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "tests/support/GlmExpect.h"
#include "tests/support/TestWorld.h"

using Engine::Mesh;
using Engine::MeshVertex;
using Engine::PrimitiveType;

namespace {

constexpr float Pi = 3.14159265f;

// The expected figures for one shape. vertexCount is three for each triangle, as the meshes are
// plain triangle lists with no index sharing corners.
struct PrimitiveCase {
    const char* name;
    PrimitiveType type;
    int vertexCount;
    glm::vec3 boundsMax;  // the bounds are symmetric about the origin
    float area;           // of the ideal shape; the tessellation may fall a little short
    bool closed;
};

// The rounded shapes have radius 0.5, and all but the sphere are 2 high. The capsule's area is a
// sphere's pi plus a side of pi x 1 x 1; the cylinder's is a side of 2 pi plus two caps of pi / 4.
// Changing a default segment count means changing the vertex count here too.
const PrimitiveCase primitives[] = {
    // 6 faces of 2 triangles.
    {"box", PrimitiveType::Box, 36, {0.5f, 0.5f, 0.5f}, 6.0f, true},
    // 24 segments, 12 rings: 11 bands of 2 triangles a segment but the pole bands of 1.
    {"sphere", PrimitiveType::Sphere, 6 * 24 * 11, {0.5f, 0.5f, 0.5f}, Pi, true},
    // 24 segments, 6 bands a cap: 2 x (1 + 2 x 5) + 2 triangles a segment.
    {"capsule", PrimitiveType::Capsule, 3 * 24 * 24, {0.5f, 1.0f, 0.5f}, 2.0f * Pi, true},
    // Side quads and two cap fans.
    {"cylinder", PrimitiveType::Cylinder, 12 * 24, {0.5f, 1.0f, 0.5f}, 2.5f * Pi, true},
    {"plane", PrimitiveType::Plane, 6, {0.5f, 0.0f, 0.5f}, 1.0f, false},
    // A side fan to the apex and a base fan; side pi r l with the slant l = sqrt(r^2 + h^2).
    {"cone",
     PrimitiveType::Cone,
     6 * 24,
     {0.5f, 1.0f, 0.5f},
     Pi * 0.5f * std::sqrt(4.25f) + Pi * 0.25f,
     true},
};

TEST(MeshTest, PrimitivesHaveTheirSizeWholeSurfaceAndOutwardUnitNormals) {
    for (const PrimitiveCase& c : primitives) {
        SCOPED_TRACE(c.name);
        const Mesh mesh(Mesh::Generate(c.type));
        // An ASSERT, not an EXPECT: the loop below reads three vertices at a time and relies on
        // the count being a multiple of three.
        ASSERT_EQ(mesh.VertexCount(), c.vertexCount);
        Testing::ExpectNear(mesh.BoundsMax(), c.boundsMax);
        Testing::ExpectNear(mesh.BoundsMin(), -c.boundsMax);

        float area = 0.0f;
        int clockwise = 0;
        int counterClockwise = 0;
        const auto& v = mesh.Vertices();
        for (std::size_t i = 0; i < v.size(); i += 3) {
            // The cross product of two edges does two jobs: half its length is the triangle's
            // area, and its direction shows which side the winding faces.
            const glm::vec3 cross =
                glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
            area += 0.5f * glm::length(cross);
            // The sum need not be scaled to unit length, because only the sign of its dot product
            // with the cross product is used.
            const glm::vec3 faceNormal = v[i].normal + v[i + 1].normal + v[i + 2].normal;
            (glm::dot(cross, faceNormal) > 0.0f ? counterClockwise : clockwise) += 1;
            for (std::size_t k = i; k < i + 3; ++k) {
                EXPECT_NEAR(glm::length(v[k].normal), 1.0f, 1e-4f) << "vertex " << k;
                // The flat plane is left out: its centre lies in its own surface, so the normals
                // are square to the positions and the dot product is zero.
                if (c.closed) {
                    // Every shape is convex about its centre, so outward means away from it.
                    EXPECT_GT(glm::dot(v[k].normal, v[k].position), 0.0f) << "vertex " << k;
                }
            }
        }
        // Flat facets between points of a curved surface cover less than the curve does, so the
        // ideal area is the upper limit, with a hair for rounding. The lower limit catches holes:
        // one slice missing out of 24 already loses about 4 percent.
        EXPECT_LE(area, c.area * 1.0001f);
        EXPECT_GT(area, c.area * 0.97f);
        // One winding for the whole mesh, so back faces can be culled.
        EXPECT_TRUE(clockwise == 0 || counterClockwise == 0)
            << clockwise << " clockwise, " << counterClockwise << " counter-clockwise";
    }
}

TEST(MeshTest, CapsuleShorterThanItsWidthIsASphere) {
    // A radius of 0.5 needs a height of at least 1 for its two caps. The 0.2 asked for is less, so
    // the height comes out as 1, not as 0.2 with overlapping caps.
    const Mesh capsule(Mesh::GenerateCapsule(0.5f, 0.2f));
    Testing::ExpectNear(capsule.BoundsMax(), {0.5f, 0.5f, 0.5f});
    Testing::ExpectNear(capsule.BoundsMin(), {-0.5f, -0.5f, -0.5f});
}

TEST(MeshTest, TooFewSegmentsIsAProgrammerError) {
    // Each call breaks a single argument and keeps the rest usable, so the throw can be put down
    // to that one. Two segments, for instance, would enclose no volume.
    EXPECT_THROW(Mesh::GenerateSphere(1.0f, 2, 8), Engine::InvalidOperationError);
    EXPECT_THROW(Mesh::GenerateSphere(1.0f, 8, 1), Engine::InvalidOperationError);
    EXPECT_THROW(Mesh::GenerateCapsule(1.0f, 3.0f, 8, 0), Engine::InvalidOperationError);
    EXPECT_THROW(Mesh::GenerateCylinder(1.0f, 1.0f, 2), Engine::InvalidOperationError);
}

TEST(MeshTest, ChangingVerticesMovesTheBoundsAndTheVersion) {
    Mesh mesh(Mesh::GenerateBox({1, 1, 1}));
    const auto before = mesh.Version();
    // GenerateBox takes full edge lengths while the bounds are measured from the centre, so {2, 4,
    // 6} gives a maximum of {1, 2, 3}. The version has to differ too, so that a holder of the old
    // number can tell that the vertices have changed.
    mesh.SetVertices(Mesh::GenerateBox({2, 4, 6}));
    EXPECT_NE(mesh.Version(), before);
    Testing::ExpectNear(mesh.BoundsMax(), {1, 2, 3});
}

TEST(MeshTest, PrimitiveIsSharedPerStore) {
    Testing::TestWorld world;
    auto& store = world.GetEngine().GetResources();
    const Engine::Ref<Mesh> box = Mesh::Primitive(store, PrimitiveType::Box);
    ASSERT_TRUE(box);
    // Compares the pointers, not the contents: the second request must return the very mesh that
    // the first one made, while another type gets its own.
    EXPECT_EQ(Mesh::Primitive(store, PrimitiveType::Box).Get(), box.Get());
    EXPECT_NE(Mesh::Primitive(store, PrimitiveType::Sphere).Get(), box.Get());
}

TEST(MeshTest, MeshAndMaterialAssetsLoadFromContent) {
    // Declared before the world that reads from it, so the world is destroyed first and the
    // directory outlives it.
    Testing::TempDir content;
    // An asset is loaded by its bare name: Ball is found in config/Ball.json.
    content.Write("config/Ball.json", R"({"class": "Mesh", "shape": "sphere"})");
    content.Write("config/Grass.json", R"({"class": "Material", "color": [0.2, 0.8, 0.3]})");
    Testing::TestWorld world({.contentDir = content.Path()});
    auto& store = world.GetEngine().GetResources();

    const Engine::Ref<Mesh> ball = store.Load<Mesh>("Ball");
    ASSERT_TRUE(ball);
    // A sphere asset that gives only its shape has the same tessellation as the built-in
    // primitive.
    EXPECT_EQ(ball->VertexCount(), Mesh(Mesh::Generate(PrimitiveType::Sphere)).VertexCount());
    const Engine::Ref<Engine::Material> grass = store.Load<Engine::Material>("Grass");
    ASSERT_TRUE(grass);
    // The file lists three numbers, and the missing alpha becomes 1.
    EXPECT_EQ(grass->Color(), glm::vec4(0.2f, 0.8f, 0.3f, 1.0f));
}

TEST(MeshTest, BadAssetsNameTheFileAndField) {
    struct BadAsset {
        const char* json;
        const char* className;
        // The JSON pointer of the field at fault. A missing field is reported under the place it
        // should have had, and a bad element by its index: /color/2 is the third number, whose 2
        // is refused.
        const char* pointer;
    };
    const BadAsset cases[] = {
        {R"({"class": "Mesh", "shape": "pyramid"})", "Mesh", "/shape"},
        {R"({"class": "Mesh"})", "Mesh", "/shape"},
        {R"({"class": "Material", "color": [1, 0]})", "Material", "/color"},
        {R"({"class": "Material", "color": [1, 0, 2]})", "Material", "/color/2"},
        {R"({"class": "Material", "color": "red"})", "Material", "/color"},
    };
    for (const BadAsset& c : cases) {
        SCOPED_TRACE(c.json);
        // Each case has a directory and a world of its own, since every file has the same name and
        // a store kept between cases could answer from an earlier load.
        Testing::TempDir content;
        content.Write("config/Bad.json", c.json);
        Testing::TestWorld world({.contentDir = content.Path()});
        auto& store = world.GetEngine().GetResources();
        try {
            // The type to load is a template argument, so the name in the table has to be turned
            // into one of two calls.
            if (std::string(c.className) == "Mesh")
                store.Load<Mesh>("Bad");
            else
                store.Load<Engine::Material>("Bad");
            // Reached only when the load did not throw. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "loaded without an error";
        } catch (const Engine::ContentError& error) {
            // The file is only searched for its name, as the content directory in front of it
            // changes from run to run. The pointer has to match in full.
            EXPECT_NE(error.File().find("Bad.json"), std::string::npos) << error.what();
            EXPECT_EQ(error.Pointer(), c.pointer) << error.what();
        }
    }
}

}  // namespace
