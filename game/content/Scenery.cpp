/*
 * Decides where decorations go around the platform and builds them from simple shapes.
 * ScatterScenery draws random items from a seed, using the radii in SceneryKinds and the keep-out
 * area to reject bad places, and creates no objects. BuildScenery then turns one item into
 * objects, taking its shapes from PartsOf and its materials from the level's theme. A kind is
 * known by its name alone, so a new one needs an entry in both SceneryKinds and PartsOf.
 */
#include "game/content/Scenery.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameEngine.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/content/LevelTheme.h"
#include "game/content/Looks.h"
#include "game/core/Background.h"

namespace Game {

namespace {

constexpr int kGroundLayer = 14;
constexpr float kPi = 3.14159265f;

using Engine::PrimitiveType;

// One drawn part of a piece, with the collider that goes with it, in the piece's space at scale 1.
struct Part {
    PrimitiveType look;
    std::string_view slot;
    // The scale of the generated mesh, not always its measure: cylinders, capsules and cones are 2
    // tall at scale 1, so their y is half the height. A trunk with y 0.8 is 1.6 tall and stands on
    // the ground when centred at 0.8.
    glm::vec3 size;
    glm::vec3 position;
    // Degrees: a lean (about X), a turn (about Y) and a tilt (about Z) of this part alone.
    glm::vec3 rotation{0.0f};
    // Whether the part is solid; thin or small decorations are drawn only.
    bool collides = true;
};

// The ground is at y = 0. An unknown name gives an empty list, and BuildScenery then makes a piece
// with nothing to see or hit.
std::vector<Part> PartsOf(std::string_view kind) {
    using P = PrimitiveType;
    // Centred at 0.2 with a height of 0.62, the larger stone reaches 0.11 below the ground, so it
    // looks bedded in and not balanced on top.
    if (kind == "rock")
        return {{P::Sphere, "rock", {1.0f, 0.62f, 0.8f}, {0, 0.2f, 0}},
                {P::Sphere, "rock", {0.5f, 0.4f, 0.5f}, {0.38f, 0.12f, 0.2f}}};
    if (kind == "boulder")
        return {{P::Sphere, "rock", {2.0f, 1.5f, 1.7f}, {0, 0.55f, 0}},
                {P::Sphere, "rock", {1.0f, 0.8f, 0.9f}, {0.8f, 0.3f, -0.5f}}};
    if (kind == "tree")
        return {{P::Cylinder, "trunk", {0.3f, 0.8f, 0.3f}, {0, 0.8f, 0}},
                {P::Sphere, "leaves", {1.7f, 1.5f, 1.7f}, {0, 2.2f, 0}},
                {P::Sphere, "leaves", {1.0f, 0.9f, 1.0f}, {0.5f, 2.8f, 0.2f}}};
    // The cones overlap so that no gap shows between them: they span 0.8 to 2.4, 1.85 to 3.15 and
    // 2.75 to 3.75, and the trunk ends at 1.0, inside the lowest.
    if (kind == "pine")
        return {{P::Cylinder, "trunk", {0.28f, 0.5f, 0.28f}, {0, 0.5f, 0}},
                {P::Cone, "leaves", {1.8f, 0.8f, 1.8f}, {0, 1.6f, 0}},
                {P::Cone, "leaves", {1.35f, 0.65f, 1.35f}, {0, 2.5f, 0}},
                {P::Cone, "leaves", {0.9f, 0.5f, 0.9f}, {0, 3.25f, 0}}};
    // The four leaves are flattened spheres around the top of the trunk. The signs of their
    // 18-degree angles differ by side so that the outer end of each hangs down.
    if (kind == "palm")
        return {{P::Cylinder, "trunk", {0.26f, 0.75f, 0.26f}, {0, 0.75f, 0}, {0, 0, 4}},
                {P::Cylinder, "trunk", {0.22f, 0.7f, 0.22f}, {0.2f, 2.1f, 0}, {0, 0, -8}},
                {P::Sphere, "leaves", {2.2f, 0.22f, 0.6f}, {0.9f, 2.85f, 0}, {0, 0, -18}},
                {P::Sphere, "leaves", {2.2f, 0.22f, 0.6f}, {-0.55f, 2.85f, 0}, {0, 0, 18}},
                {P::Sphere, "leaves", {0.6f, 0.22f, 2.2f}, {0.2f, 2.85f, 0.85f}, {18, 0, 0}},
                {P::Sphere, "leaves", {0.6f, 0.22f, 2.2f}, {0.2f, 2.85f, -0.85f}, {-18, 0, 0}},
                {P::Sphere, "trunk", {0.35f, 0.35f, 0.35f}, {0.2f, 2.8f, 0}, {0, 0, 0}, false}};
    if (kind == "bush")
        return {{P::Sphere, "leaves", {1.1f, 0.8f, 1.0f}, {0, 0.35f, 0}},
                {P::Sphere, "leaves", {0.8f, 0.65f, 0.8f}, {0.5f, 0.3f, 0.15f}},
                {P::Sphere, "leaves", {0.7f, 0.55f, 0.7f}, {-0.45f, 0.25f, -0.1f}}};
    // The parts turned by 90 degrees lie sideways and start inside the trunk, linking it to the
    // two upright arms.
    if (kind == "cactus")
        return {{P::Capsule, "cactus", {0.42f, 1.0f, 0.42f}, {0, 1.0f, 0}},
                {P::Capsule, "cactus", {0.26f, 0.3f, 0.26f}, {0.42f, 1.05f, 0}, {0, 0, 90}},
                {P::Capsule, "cactus", {0.24f, 0.32f, 0.24f}, {0.6f, 1.35f, 0}},
                {P::Capsule, "cactus", {0.22f, 0.26f, 0.22f}, {-0.36f, 1.35f, 0}, {0, 0, 90}},
                {P::Capsule, "cactus", {0.2f, 0.28f, 0.2f}, {-0.52f, 1.6f, 0}}};
    if (kind == "crystal")
        return {{P::Cone, "crystal", {0.7f, 1.1f, 0.7f}, {0, 1.0f, 0}, {0, 0, 6}},
                {P::Cone, "crystal", {0.45f, 0.7f, 0.45f}, {0.45f, 0.6f, 0.1f}, {0, 0, -24}},
                {P::Cone, "crystal", {0.4f, 0.55f, 0.4f}, {-0.35f, 0.45f, -0.15f}, {14, 0, 22}}};
    // The parts meet exactly: the base ends at 0.25, the shaft runs from there to 3.05 and the top
    // slab ends at 3.3. Changing one height means moving the parts above it.
    if (kind == "column")
        return {{P::Box, "stone", {0.9f, 0.25f, 0.9f}, {0, 0.125f, 0}},
                {P::Cylinder, "stone", {0.6f, 1.4f, 0.6f}, {0, 1.65f, 0}},
                {P::Box, "stone", {0.9f, 0.25f, 0.9f}, {0, 3.175f, 0}}};
    // The last drum lies on its side, and its centre is at 0.3, its own radius, so it rests on the
    // ground.
    if (kind == "ruin")
        return {{P::Box, "stone", {0.9f, 0.25f, 0.9f}, {0, 0.125f, 0}},
                {P::Cylinder, "stone", {0.6f, 0.6f, 0.6f}, {0, 0.85f, 0}},
                {P::Cylinder, "stone", {0.6f, 0.55f, 0.6f}, {0.9f, 0.3f, 0.4f}, {0, 20, 90}}};
    if (kind == "crate")
        return {{P::Box, "wood", {0.9f, 0.9f, 0.9f}, {0, 0.45f, 0}},
                {P::Box, "wood", {0.6f, 0.6f, 0.6f}, {0.15f, 1.2f, -0.05f}, {0, 25, 0}}};
    if (kind == "mushroom")
        return {{P::Cylinder, "stem", {0.36f, 0.5f, 0.36f}, {0, 0.5f, 0}},
                {P::Sphere, "cap", {1.5f, 0.7f, 1.5f}, {0, 1.1f, 0}}};
    // The carrot is turned by -90 degrees about X so that its tip points to -z, out of the face.
    if (kind == "snowman")
        return {{P::Sphere, "snow", {1.0f, 0.95f, 1.0f}, {0, 0.45f, 0}},
                {P::Sphere, "snow", {0.72f, 0.7f, 0.72f}, {0, 1.2f, 0}},
                {P::Sphere, "snow", {0.5f, 0.5f, 0.5f}, {0, 1.75f, 0}},
                {P::Cone, "carrot", {0.1f, 0.14f, 0.1f}, {0, 1.75f, -0.3f}, {-90, 0, 0}, false}};
    if (kind == "lamp")
        return {{P::Cylinder, "stone", {0.14f, 1.2f, 0.14f}, {0, 1.2f, 0}},
                {P::Sphere, "light", {0.45f, 0.45f, 0.45f}, {0, 2.55f, 0}}};
    return {};
}

}  // namespace

// The slots named here have to be the ones PartsOf uses for that kind. The radius is the room a
// piece takes on the ground at scale 1. The list is built once and lives until the program ends,
// so pointers from FindSceneryKind stay valid.
const std::vector<SceneryKind>& SceneryKinds() {
    static const std::vector<SceneryKind> kinds = {
        {"rock", {"rock"}, 0.6f},
        {"boulder", {"rock"}, 1.3f},
        {"tree", {"trunk", "leaves"}, 1.0f},
        {"pine", {"trunk", "leaves"}, 1.0f},
        {"palm", {"trunk", "leaves"}, 1.3f},
        {"bush", {"leaves"}, 0.8f},
        {"cactus", {"cactus"}, 0.7f},
        {"crystal", {"crystal"}, 0.6f},
        {"column", {"stone"}, 0.5f},
        {"ruin", {"stone"}, 1.0f},
        {"crate", {"wood"}, 0.6f},
        {"mushroom", {"stem", "cap"}, 0.8f},
        {"snowman", {"snow", "carrot"}, 0.6f},
        {"lamp", {"stone", "light"}, 0.3f},
    };
    return kinds;
}

const SceneryKind* FindSceneryKind(std::string_view name) {
    for (const SceneryKind& kind : SceneryKinds())
        if (kind.name == name)
            return &kind;
    return nullptr;
}

// Tests a circle on the ground against two areas: the platform with a margin of 1, and the lane
// from the rig to the platform. The y of these 2D points is the world's z.
bool SceneryKeepOut::Blocks(const glm::vec2& at, float radius) const {
    if (at.x > platformMin.x - 1.0f - radius && at.x < platformMax.x + 1.0f + radius &&
        at.y > platformMin.y - 1.0f - radius && at.y < platformMax.y + 1.0f + radius)
        return true;
    // The lane starts 3 behind the rig and ends 1 past the platform's far edge, so the rig is
    // expected on the platform's low-z side.
    if (at.y < rig.y - 3.0f || at.y > platformMax.y + 1.0f)
        return false;
    const glm::vec2 centre = (platformMin + platformMax) * 0.5f;
    const glm::vec2 half = (platformMax - platformMin) * 0.5f;
    // Runs from 0 at the rig to 1 at the platform's centre, and both the lane's middle and its
    // width follow it. With the rig at (0, 0), the centre at (0, 20), a half platform of 4 and
    // laneHalfWidth 2, a point at y = 10 has 0.5 and a width of 4, so a piece of radius 1 is
    // blocked within 5 of the middle. The lower bound of 1 prevents a division by zero.
    const float along = std::clamp((at.y - rig.y) / std::max(centre.y - rig.y, 1.0f), 0.0f, 1.0f);
    const float width = laneHalfWidth + along * half.x;
    return std::abs(at.x - rig.x - along * (centre.x - rig.x)) < width + radius;
}

// The same arguments give the same items, as the generator is local and starts from `seed`. The
// result can hold fewer than `count` items when the tries run out.
std::vector<SceneryItem> ScatterScenery(int count, std::uint32_t seed,
                                        const std::vector<std::string>& kinds,
                                        const SceneryKeepOut& keepOut, float groundY) {
    std::vector<SceneryItem> items;
    if (kinds.empty() || count <= 0)
        return items;
    Engine::Random random(seed);
    const glm::vec2 centre = (keepOut.platformMin + keepOut.platformMax) * 0.5f;
    const glm::vec2 half = (keepOut.platformMax - keepOut.platformMin) * 0.5f;
    // The ring starts 1.5 beyond the longer half side: halves of 4 and 6 give 7.5.
    const float inner = std::max(half.x, half.y) + 1.5f;
    // A bounded number of tries keeps the cost fixed however crowded the ring is.
    for (int attempt = 0; attempt < count * 30 && static_cast<int>(items.size()) < count;
         ++attempt) {
        // The random values are drawn before any test can reject the attempt. Adding, removing or
        // reordering a draw changes the scenery that an existing seed produces.
        SceneryItem item;
        item.kind =
            kinds[static_cast<std::size_t>(random.Range(0, static_cast<int>(kinds.size())))];
        item.scale = random.Range(0.8f, 1.35f);
        item.yaw = random.Range(0.0f, 360.0f);
        // Most pieces near the platform where they are seen, some further out.
        const float angle = random.Range(0.0f, 2.0f * kPi);
        // The product of two values between 0 and 1 leans towards 0: two draws of 0.5 add 3 to the
        // inner distance, not 6.
        const float distance = inner + 12.0f * random.Value() * random.Value();
        const glm::vec2 at = centre + distance * glm::vec2(std::sin(angle), std::cos(angle));
        const SceneryKind* kind = FindSceneryKind(item.kind);
        // A name missing from SceneryKinds counts as radius 0.5. A boulder at scale 1.2 takes 1.3
        // * 1.2 = 1.56.
        const float radius = (kind != nullptr ? kind->radius : 0.5f) * item.scale;
        if (keepOut.Blocks(at, radius))
            continue;
        bool crowded = false;
        for (const SceneryItem& other : items) {
            const SceneryKind* otherKind = FindSceneryKind(other.kind);
            const float apart =
                radius + (otherKind != nullptr ? otherKind->radius : 0.5f) * other.scale;
            // Two pieces may touch but not overlap: radii of 0.6 and 0.8 need at least 1.4 between
            // the centres. Height plays no part.
            if (glm::distance(at, glm::vec2(other.position.x, other.position.z)) < apart)
                crowded = true;
        }
        if (crowded)
            continue;
        item.position = {at.x, groundY, at.y};
        items.push_back(std::move(item));
    }
    return items;
}

void BuildScenery(const SceneryItem& item, const LevelTheme& theme, Engine::Transform& parent) {
    Engine::GameEngine& engine = parent.GetEngine();
    Engine::GameObject& piece = engine.CreateGameObject(item.kind, &parent);
    piece.GetTransform().SetPosition(item.position);
    piece.GetTransform().SetEulerAngles({0.0f, item.yaw, 0.0f});
    piece.SetLayer(kGroundLayer);
    piece.AddComponent<Background>();
    for (const Part& part : PartsOf(item.kind)) {
        Engine::GameObject& holder =
            engine.CreateGameObject(std::string(part.slot), &piece.GetTransform());
        holder.SetLayer(kGroundLayer);
        // The item's scale goes into positions and sizes here, while the piece and the holders
        // keep their own scale. Scaling a transform as well would apply it twice.
        holder.GetTransform().SetLocalPosition(part.position * item.scale);
        holder.GetTransform().SetLocalEulerAngles(part.rotation);
        const glm::vec3 size = part.size * item.scale;
        AddLook(holder.GetTransform(), part.look, theme.MaterialOf(std::string(part.slot)), size);
        if (!part.collides)
            continue;
        holder.AddComponent<Background>();
        // Boxes of the parts' bounds: the generated capsule and cylinder are 2 tall at scale 1.
        glm::vec3 bounds = size;
        if (part.look == PrimitiveType::Capsule || part.look == PrimitiveType::Cylinder ||
            part.look == PrimitiveType::Cone)
            bounds.y *= 2.0f;
        if (part.look == PrimitiveType::Sphere) {
            // Half the smallest side keeps the collider inside a flattened shape. A palm leaf of
            // 2.2 by 0.22 by 0.6 gets a radius of 0.11, so only its middle is solid.
            holder.AddComponent<Engine::SphereCollider>().SetRadius(
                0.5f * std::min({bounds.x, bounds.y, bounds.z}));
        } else {
            // The trunk of a pine, scaled 0.28 by 0.5 by 0.28, gets a box 1.0 tall. The box takes
            // the holder's rotation, so it leans with the part.
            holder.AddComponent<Engine::BoxCollider>().SetSize(bounds);
        }
    }
}

}  // namespace Game
