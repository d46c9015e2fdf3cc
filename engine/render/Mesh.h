#pragma once
// Mesh: a triangle list of positions and normals, in the mesh's own space (metres). Meshes are
// shared like materials: many renderers draw one mesh, and the GL back end uploads it once and
// draws every renderer that shares it and a material in one instanced call.
//
// Generated shapes. The five primitives match the default sizes of the colliders, so a body and
// its collider line up with no scaling:
//   box       edges 1 (BoxCollider size 1), centred;
//   sphere    diameter 1 (SphereCollider radius 0.5);
//   capsule   diameter 1, height 2 along Y, caps included (CapsuleCollider 0.5 / 2);
//   cylinder  diameter 1, height 2 along Y;
//   plane     1 x 1 on XZ, facing +Y;
//   cone      base diameter 1, height 2 along Y, apex up, centred (no collider of its own).
// Mesh::Primitive(store, type) gives the shared one of each, made on first request and kept in
// the resource store; the Generate* functions build other sizes (a capsule whose caps must keep
// their shape under a different height cannot be made by scaling).
//
// Normals are unit length and point out of the surface; curved faces have smooth normals, flat
// faces (box sides, cylinder caps, the plane) the face's own.
//
// Content asset: { "class": "Mesh", "shape": "box" | "sphere" | "capsule" | "cylinder" | "plane" |
// "cone" }.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ResourceStore.h"

namespace Engine {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Cone };

class Mesh final : public Asset {
public:
    Mesh() = default;
    explicit Mesh(std::vector<MeshVertex> vertices) { SetVertices(std::move(vertices)); }

    // Three vertices per triangle.
    const std::vector<MeshVertex>& Vertices() const { return _vertices; }
    void SetVertices(std::vector<MeshVertex> vertices);
    int VertexCount() const { return static_cast<int>(_vertices.size()); }
    // Changes with every SetVertices, so a back end knows to upload again.
    std::uint64_t Version() const { return _version; }

    // The axis-aligned bounds of the vertices (both zero for an empty mesh).
    const glm::vec3& BoundsMin() const { return _boundsMin; }
    const glm::vec3& BoundsMax() const { return _boundsMax; }

    // The shared primitive of this type in `store`.
    static Ref<Mesh> Primitive(ResourceStore& store, PrimitiveType type);
    static std::vector<MeshVertex> Generate(PrimitiveType type);

    static std::vector<MeshVertex> GenerateBox(const glm::vec3& size);
    // `segments` around the Y axis (at least 3), `rings` from pole to pole (at least 2).
    static std::vector<MeshVertex> GenerateSphere(float radius, int segments = 24, int rings = 12);
    // `capRings` bands per hemisphere (at least 1). A height below twice the radius is taken
    // as twice the radius, as the capsule collider does.
    static std::vector<MeshVertex> GenerateCapsule(float radius, float height, int segments = 24,
                                                   int capRings = 6);
    static std::vector<MeshVertex> GenerateCylinder(float radius, float height, int segments = 24);
    static std::vector<MeshVertex> GeneratePlane(const glm::vec2& size);
    // Apex up at height / 2, base down, with a flat base.
    static std::vector<MeshVertex> GenerateCone(float radius, float height, int segments = 24);

    void Load(const JsonReader& json, ResourceStore& store) override;

private:
    std::vector<MeshVertex> _vertices;
    std::uint64_t _version = 0;
    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
};

}  // namespace Engine
