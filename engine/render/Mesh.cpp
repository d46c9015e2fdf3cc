/*
 * Generates simple shapes as plain triangle lists, three vertices per triangle with no index
 * buffer, and keeps a mesh's vertices together with their bounds and version. Round shapes are
 * described as a profile of rings from top to bottom, which Lathe turns about the Y axis; flat
 * caps are added separately. Generate picks the standard size of a shape, and both Primitive and
 * Load go through it, so a shape from code and one from content are identical.
 */
#include "engine/render/Mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/core/Errors.h"

namespace Engine {

namespace {

constexpr float Pi = 3.14159265358979f;

// One ring of a shape turned about the Y axis: its radius and height, and the normal of the
// surface there in the (outward, up) plane.
struct ProfileRing {
    float radius;
    float y;
    // Given in (outward, up), so (1, 0) is a vertical wall and (0, 1) faces straight up.
    glm::vec2 normal;
};

MeshVertex RingVertex(const ProfileRing& ring, int segment, int segments) {
    // The modulo brings the closing segment back to angle 0, so the seam's vertices match the
    // first ones exactly instead of differing by rounding. It needs segments above 0, which the
    // generators check beforehand.
    const float angle =
        2.0f * Pi * static_cast<float>(segment % segments) / static_cast<float>(segments);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {{ring.radius * c, ring.y, ring.radius * s},
            glm::normalize(glm::vec3(ring.normal.x * c, ring.normal.y, ring.normal.x * s))};
}

// Bands between consecutive rings, top to bottom; a ring of radius 0 closes the shape with
// triangles instead of quads.
void Lathe(const std::vector<ProfileRing>& rings, int segments, std::vector<MeshVertex>& out) {
    // Each band gives two triangles per segment, or one where a ring has shrunk to a point, since
    // the other would have no area. A sphere of 4 segments and 2 rings has two such bands: 8
    // triangles, 24 vertices. Fewer than two rings give nothing.
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        const ProfileRing& a = rings[r];
        const ProfileRing& b = rings[r + 1];
        for (int j = 0; j < segments; ++j) {
            const MeshVertex a0 = RingVertex(a, j, segments);
            const MeshVertex a1 = RingVertex(a, j + 1, segments);
            const MeshVertex b0 = RingVertex(b, j, segments);
            const MeshVertex b1 = RingVertex(b, j + 1, segments);
            if (a.radius > 0.0f)
                out.insert(out.end(), {a0, b1, a1});
            if (b.radius > 0.0f)
                out.insert(out.end(), {a0, b0, b1});
        }
    }
}

void RequireSegments(int segments, int minimum, const char* what) {
    if (segments < minimum)
        throw InvalidOperationError(
            fmt::format("{} {}: a generated mesh needs at least {}", segments, what, minimum));
}

// Rings of a hemisphere from its pole (sign +1: top, -1: bottom) down or up to its equator.
void Hemisphere(float radius, float equatorY, float sign, int bands,
                std::vector<ProfileRing>& rings) {
    for (int k = 0; k <= bands; ++k) {
        // Both signs push rings from higher to lower y, the order Lathe needs. With 2 bands the
        // top runs pole, 45 degrees, equator, and the bottom runs equator, 45 degrees, pole.
        const int step = sign > 0.0f ? k : bands - k;
        const float angle = 0.5f * Pi * static_cast<float>(step) / static_cast<float>(bands);
        // Exact values at the equator, where the rounded Pi would leave a tiny cosine and tilt the
        // normal off the horizontal.
        const float s = step == bands ? 1.0f : std::sin(angle);
        const float c = step == bands ? 0.0f : std::cos(angle);
        rings.push_back({radius * s, equatorY + sign * radius * c, {s, sign * c}});
    }
}

}  // namespace

void Mesh::SetVertices(std::vector<MeshVertex> vertices) {
    _vertices = std::move(vertices);
    // Rises on every call, even for an empty or equal list, so comparing versions reveals a
    // replacement.
    ++_version;
    // An empty mesh gets zero bounds at the origin rather than keeping those of its former
    // vertices.
    _boundsMin = glm::vec3(0.0f);
    _boundsMax = glm::vec3(0.0f);
    if (_vertices.empty())
        return;
    // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
    // it.
    _boundsMin = _boundsMax = _vertices.front().position;
    for (const MeshVertex& v : _vertices) {
        _boundsMin = glm::min(_boundsMin, v.position);
        _boundsMax = glm::max(_boundsMax, v.position);
    }
}

std::vector<MeshVertex> Mesh::GenerateBox(const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    std::vector<MeshVertex> out;
    // 6 faces of 2 triangles, 3 vertices each. Faces share no vertices, so each keeps its own flat
    // normal and the edges stay sharp.
    out.reserve(36);
    // Each face: its normal and two axes spanning it.
    const std::array<std::array<glm::vec3, 3>, 6> faces = {{
        {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
        {{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}},
        {{{0, -1, 0}, {0, 0, 1}, {1, 0, 0}}},
        {{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}},
        {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}},
    }};
    for (const auto& face : faces) {
        const glm::vec3 n = face[0];
        const glm::vec3 u = face[1];
        const glm::vec3 v = face[2];
        // The unit-cube corner is scaled per axis by the half size. For size (2, 4, 6), corner(1,
        // -1) of the +X face is (1, -1, 1) times (1, 2, 3), so (1, -2, 3).
        auto corner = [&](float su, float sv) { return MeshVertex{(n + su * u + sv * v) * h, n}; };
        const MeshVertex c00 = corner(-1, -1), c10 = corner(1, -1), c11 = corner(1, 1),
                         c01 = corner(-1, 1);
        // The axes of each face are ordered so that u cross v is -n, which gives the six faces the
        // same winding seen from outside. Swapping two axes would turn that face inside out.
        out.insert(out.end(), {c00, c10, c11, c00, c11, c01});
    }
    return out;
}

std::vector<MeshVertex> Mesh::GenerateSphere(float radius, int segments, int rings) {
    RequireSegments(segments, 3, "segments");
    // With a single ring step both rings would be poles, and Lathe would produce no triangles.
    RequireSegments(rings, 2, "rings");
    std::vector<ProfileRing> profile;
    for (int i = 0; i <= rings; ++i) {
        const float angle = Pi * static_cast<float>(i) / static_cast<float>(rings);
        // The sine of the rounded Pi is not quite 0; an exact 0 joins the pole's vertices in one
        // point and lets Lathe recognise it.
        const float s = (i == 0 || i == rings) ? 0.0f : std::sin(angle);
        const float c = std::cos(angle);
        profile.push_back({radius * s, radius * c, {s, c}});
    }
    std::vector<MeshVertex> out;
    Lathe(profile, segments, out);
    return out;
}

std::vector<MeshVertex> Mesh::GenerateCapsule(float radius, float height, int segments,
                                              int capRings) {
    RequireSegments(segments, 3, "segments");
    RequireSegments(capRings, 1, "cap rings");
    // Half the length of the straight part. Radius 0.5 and height 2 give 0.5; a height below the
    // diameter is raised to it, giving 0 and so a sphere.
    const float body = std::max(height, 2.0f * radius) * 0.5f - radius;
    std::vector<ProfileRing> profile;
    Hemisphere(radius, body, 1.0f, capRings, profile);
    // No rings are added for the straight side: Lathe joins the top half's equator to this half's
    // equator, which stand 2 * body apart.
    Hemisphere(radius, -body, -1.0f, capRings, profile);
    std::vector<MeshVertex> out;
    Lathe(profile, segments, out);
    return out;
}

std::vector<MeshVertex> Mesh::GenerateCylinder(float radius, float height, int segments) {
    RequireSegments(segments, 3, "segments");
    const float h = height * 0.5f;
    std::vector<MeshVertex> out;
    Lathe({{radius, h, {1, 0}}, {radius, -h, {1, 0}}}, segments, out);
    // Flat caps: fans around the axis with the cap's own normal.
    for (const float sign : {1.0f, -1.0f}) {
        // The rim repeats the side's end positions with a vertical normal, so the edge is shaded
        // sharp rather than rounded.
        const ProfileRing rim{radius, sign * h, {0, sign}};
        const MeshVertex centre{{0, sign * h, 0}, {0, sign, 0}};
        for (int j = 0; j < segments; ++j) {
            const MeshVertex a = RingVertex(rim, j, segments);
            const MeshVertex b = RingVertex(rim, j + 1, segments);
            // The lower cap is seen from below, so its fan runs the other way round to face
            // outward as well.
            if (sign > 0.0f)
                out.insert(out.end(), {centre, a, b});
            else
                out.insert(out.end(), {centre, b, a});
        }
    }
    return out;
}

std::vector<MeshVertex> Mesh::GenerateCone(float radius, float height, int segments) {
    RequireSegments(segments, 3, "segments");
    const float h = height * 0.5f;
    // The side's normal leans up by the slope: (height, radius) in the profile's (out, up) plane.
    const glm::vec2 slope = glm::normalize(glm::vec2(height, radius));
    std::vector<MeshVertex> out;
    Lathe({{0.0f, h, slope}, {radius, -h, slope}}, segments, out);
    const ProfileRing rim{radius, -h, {0, -1}};
    const MeshVertex centre{{0, -h, 0}, {0, -1, 0}};
    for (int j = 0; j < segments; ++j)
        out.insert(out.end(),
                   {centre, RingVertex(rim, j + 1, segments), RingVertex(rim, j, segments)});
    return out;
}

std::vector<MeshVertex> Mesh::GeneratePlane(const glm::vec2& size) {
    const float x = size.x * 0.5f;
    // The second component of size is the depth along z, not a height.
    const float z = size.y * 0.5f;
    const glm::vec3 up(0, 1, 0);
    const MeshVertex a{{-x, 0, -z}, up}, b{{x, 0, -z}, up}, c{{x, 0, z}, up}, d{{-x, 0, z}, up};
    return {a, d, c, a, c, b};
}

std::vector<MeshVertex> Mesh::Generate(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return GenerateBox(glm::vec3(1.0f));
        case PrimitiveType::Sphere:
            return GenerateSphere(0.5f);
        case PrimitiveType::Capsule:
            return GenerateCapsule(0.5f, 2.0f);
        case PrimitiveType::Cylinder:
            return GenerateCylinder(0.5f, 2.0f);
        case PrimitiveType::Plane:
            return GeneratePlane(glm::vec2(1.0f));
        case PrimitiveType::Cone:
            return GenerateCone(0.5f, 2.0f);
    }
    // Reached only by a value outside the cases above, which yields an empty mesh.
    return {};
}

Ref<Mesh> Mesh::Primitive(ResourceStore& store, PrimitiveType type) {
    // Indexed by the enum's value, so the order must follow PrimitiveType.
    static const char* const names[] = {"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Cone"};
    // A name no content file can take, so a shipped asset never shadows a primitive.
    const std::string name = fmt::format("primitive:{}", names[static_cast<int>(type)]);
    // A primitive already in the store is handed out again, so its users share one mesh and a
    // change to its vertices reaches them all.
    if (Ref<Mesh> found = store.Load<Mesh>(name))
        return found;
    return store.Add(name, std::make_unique<Mesh>(Generate(type)));
}

void Mesh::Load(const JsonReader& json, ResourceStore& /*store*/) {
    // The position in this list is cast straight to PrimitiveType, so a new shape must take the
    // same place here, in the enum and in the names used by Primitive.
    const std::size_t shape =
        json["shape"].Choice({"box", "sphere", "capsule", "cylinder", "plane", "cone"});
    SetVertices(Generate(static_cast<PrimitiveType>(shape)));
}

}  // namespace Engine
