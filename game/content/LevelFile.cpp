// Reading a level document. Contents:
//   parts: poses, shots, the camera rig, boxes and platform parts, figure layers, units, scenery;
//   the whole level and the checks that need all of it (footing, overlaps, lane, view);
//   camera framing and the view test.
#include "game/content/LevelFile.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/ResourceStore.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "game/core/config/ConfigFields.h"

namespace Game {

namespace {

using ConfigFields::RejectUnknownFields;

// The portrait phone screen levels are framed for (720 x 1280).
constexpr float kPortraitAspect = 720.0f / 1280.0f;
// How far a figure of the bottom layer may sit above or below the top of the part it stands on.
constexpr float kFootingTolerance = 0.05f;

// Everything the part readers need besides the JSON.
struct ReadContext {
    // Both pointers are borrowed for one ReadLevelFile call, and theme points at the copy inside
    // the level being built. Both must be set, as Material uses them unchecked.
    const LevelTheme* theme = nullptr;
    Engine::ResourceStore* store = nullptr;
};

// The test is a negated "all above 0", so a value that is not a number is refused as well: it
// fails the comparison just as 0 does.
glm::vec3 Size(const Engine::JsonReader& json) {
    const glm::vec3 size = json.Vector3();
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f))
        json.Fail("three sizes above 0 [x, y, z], metres");
    return size;
}

// A theme slot or a Material asset, as the material's name.
std::string Material(const Engine::JsonReader& json, const ReadContext& context) {
    std::string name = json.String();
    // Slots are tried first, so a slot hides a Material asset of the same name.
    if (context.theme->HasSlot(name))
        return context.theme->MaterialOf(name);
    // Load serves as a test that the asset exists; what the caller gets is still the name.
    if (context.store->Load<Engine::Material>(name))
        return name;
    std::string slots;
    for (const auto& [slot, color] : context.theme->colors)
        slots += (slots.empty() ? "" : ", ") + slot;
    // No return follows, so the function relies on Fail to throw.
    json.Fail(
        fmt::format("a colour slot of the theme \"{}\" ({}) or a Material asset, found \"{}\"",
                    context.theme->name, slots, name));
}

LevelPose ReadPose(const Engine::JsonReader& json) {
    RejectUnknownFields(json, {"position", "rotation"});
    return {json["position"].Vector3(), json["rotation"].Vector3()};
}

// The three follow fields may be left out and then keep LevelShot's own defaults, which are passed
// on as the fallback so that the numbers are not written twice.
LevelShot ReadShot(const Engine::JsonReader& json) {
    RejectUnknownFields(json, {"position", "rotation", "fieldOfView", "priority", "followOffset",
                               "followDamping", "lookAtDamping"});
    LevelShot shot;
    shot.pose = {json["position"].Vector3(), json["rotation"].Vector3()};
    shot.fieldOfView = json["fieldOfView"].Float(10.0f, 120.0f);
    shot.priority = json["priority"].Int();
    if (auto offset = json.Optional("followOffset"))
        shot.followOffset = offset->Vector3();
    shot.followDamping = json.FloatOr("followDamping", shot.followDamping, 0.0f, 10.0f);
    shot.lookAtDamping = json.FloatOr("lookAtDamping", shot.lookAtDamping, 0.0f, 10.0f);
    return shot;
}

LevelCameraRig ReadCamera(const Engine::JsonReader& json) {
    RejectUnknownFields(json, {"merge", "aim", "ragdoll", "blendTime", "blendEase"});
    LevelCameraRig rig;
    rig.merge = ReadShot(json["merge"]);
    rig.aim = ReadShot(json["aim"]);
    rig.ragdoll = ReadShot(json["ragdoll"]);
    rig.blendTime = json["blendTime"].Float(0.0f, 10.0f);
    rig.blendEase = ConfigFields::Ease(json["blendEase"]);
    return rig;
}

// platformPart opens the "shape" field; in a background box the same field is refused as unknown.
// defaultName and defaultSlot stand in for a missing name and material.
LevelBox ReadBox(const Engine::JsonReader& json, const char* defaultName, const char* defaultSlot,
                 bool platformPart, const ReadContext& context) {
    if (platformPart)
        RejectUnknownFields(json, {"name", "shape", "position", "size", "yaw", "material"});
    else
        RejectUnknownFields(json, {"name", "position", "size", "yaw", "material"});
    LevelBox box;
    box.name = json.StringOr("name", defaultName);
    box.position = json["position"].Vector3();
    box.size = Size(json["size"]);
    box.yaw = json.FloatOr("yaw", 0.0f, -360.0f, 360.0f);
    if (platformPart) {
        // Choice gives the index in the list, so "round" is 1; reordering the list would swap the
        // two shapes.
        if (auto shape = json.Optional("shape"))
            box.round = shape->Choice({"box", "round"}) == 1;
        // Covers and StructureBounds take size.x alone as the diameter of a round part, so a
        // different z would go unnoticed there. A difference of up to 0.0001 passes as rounding.
        if (box.round && std::abs(box.size.x - box.size.z) > 1e-4f)
            json["size"].Fail("a round part as wide as deep: size x and z equal (its diameter)");
    }
    if (auto material = json.Optional("material"))
        box.material = Material(*material, context);
    else
        box.material = context.theme->MaterialOf(defaultSlot);
    return box;
}

// One layer's figure positions (local x, z), or several when it repeats.
std::vector<std::vector<glm::vec2>> ReadLayer(const Engine::JsonReader& layer,
                                              const glm::vec3& cell) {
    RejectUnknownFields(layer, {"count", "cells", "hollow", "offset", "repeat", "comment"});
    glm::vec2 offset(0.0f);
    if (auto given = layer.Optional("offset")) {
        if (!given->IsArray() || given->Size() != 2)
            given->Fail("two numbers [x, z], metres");
        offset = {given->At(0).Float(), given->At(1).Float()};
    }
    std::vector<glm::vec2> figures;
    // Centres the grid on the offset: 3 columns of a cell 0.5 wide land at -0.5, 0 and 0.5, and 2
    // columns at -0.25 and 0.25. Dividing by 2.0f and not 2 keeps the half that even counts need.
    const auto place = [&](int x, int z, int countX, int countZ) {
        figures.push_back({offset.x + (static_cast<float>(x) - (countX - 1) / 2.0f) * cell.x,
                           offset.y + (static_cast<float>(z) - (countZ - 1) / 2.0f) * cell.z});
    };
    const bool hasCount = layer.Has("count");
    const bool hasCells = layer.Has("cells");
    // Equal flags mean that both fields or neither was given, and in both cases the layout would
    // be undecided.
    if (hasCount == hasCells)
        layer.Fail("a layer with either \"count\" [x, z] or \"cells\" (rows of '#' and '.')");
    if (hasCount) {
        const Engine::JsonReader count = layer["count"];
        if (!count.IsArray() || count.Size() != 2)
            count.Fail("two counts [x, z], each 1 or more");
        const int countX = count.At(0).Int(1, 50);
        const int countZ = count.At(1).Int(1, 50);
        // A hollow layer keeps its rim: 4 x 3 places 12 - 2 = 10 figures. With a side of 1 or 2
        // all figures are on the rim, so the flag changes nothing.
        const bool hollow = layer.Has("hollow") && layer["hollow"].Bool();
        for (int z = 0; z < countZ; ++z)
            for (int x = 0; x < countX; ++x)
                if (!hollow || x == 0 || z == 0 || x == countX - 1 || z == countZ - 1)
                    place(x, z, countX, countZ);
    } else {
        if (layer.Has("hollow"))
            layer["hollow"].Fail("no \"hollow\" beside \"cells\": draw the hollow with '.'");
        const Engine::JsonReader cells = layer["cells"];
        if (!cells.IsArray() || cells.Size() == 0 || cells.Size() > 50)
            cells.Fail("1 to 50 rows, far row first, each a string of '#' (a figure) and '.'");
        const int countZ = static_cast<int>(cells.Size());
        int countX = 0;
        std::vector<std::string> rows;
        for (const Engine::JsonReader& row : cells.Elements()) {
            rows.push_back(row.String());
            if (rows.back().empty() || rows.back().size() > 50)
                row.Fail("a row of 1 to 50 cells, '#' (a figure) or '.' (none)");
            for (char c : rows.back())
                if (c != '#' && c != '.')
                    row.Fail(fmt::format("cells '#' (a figure) or '.' (none), found '{}'", c));
            // The widest row sets the width, and shorter rows count as empty on the right. Beside
            // a row of 4, "##" therefore fills the columns at -1.5 and -0.5 cells and is not
            // centred by itself.
            countX = std::max(countX, static_cast<int>(rows.back().size()));
        }
        // The first row is the far one (+Z), as the structure is seen from the rig.
        for (int r = 0; r < countZ; ++r)
            for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(r)].size()); ++x)
                if (rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)] == '#')
                    place(x, countZ - 1 - r, countX, countZ);
        // An empty bottom layer would also slip through CheckFooting, which has only figures to
        // test. The count form cannot be empty, since both counts are at least 1.
        if (figures.empty())
            cells.Fail("a layer with at least one figure ('#')");
    }
    // The copies hold the same positions; height comes later from a layer's index in the unit, so
    // a repeat of 3 stacks three equal layers.
    const int repeat = layer.IntOr("repeat", 1, 1, 50);
    return std::vector<std::vector<glm::vec2>>(static_cast<std::size_t>(repeat), figures);
}

// Flattens the layer entries into one list, bottom first, where layer i is centred (i + 0.5) cell
// heights above the unit's position. CheckFooting and StructureBounds rely on that order.
LevelUnit ReadUnit(const Engine::JsonReader& json, const glm::vec3& cell) {
    RejectUnknownFields(json, {"name", "position", "size", "anchoredZone", "layers", "comment"});
    LevelUnit unit;
    unit.name = json["name"].String();
    unit.position = json["position"].Vector3();
    if (auto zone = json.Optional("anchoredZone")) {
        RejectUnknownFields(*zone, {"center", "size"});
        unit.hasAnchoredZone = true;
        unit.anchoredCenter = (*zone)["center"].Vector3();
        unit.anchoredSize = Size((*zone)["size"]);
    }
    const Engine::JsonReader layers = json["layers"];
    if (!layers.IsArray() || layers.Size() == 0)
        layers.Fail("a list of at least one layer of figures, bottom first");
    for (const Engine::JsonReader& layer : layers.Elements())
        for (std::vector<glm::vec2>& figures : ReadLayer(layer, cell))
            unit.layers.push_back(std::move(figures));
    // Checked after the repeats are spread out: two entries with a repeat of 40 are each valid but
    // make 80 layers together.
    if (unit.layers.size() > 60)
        layers.Fail(
            fmt::format("at most 60 layers, repeats counted (found {})", unit.layers.size()));
    // The bounds start inside out, so the first figure sets both. ReadLayer returns no empty
    // layer, so the start values never reach the size below.
    glm::vec2 low(1e9f), high(-1e9f);
    for (const auto& layer : unit.layers)
        for (const glm::vec2& figure : layer) {
            low = glm::min(low, figure);
            high = glm::max(high, figure);
        }
    const float height = static_cast<float>(unit.layers.size()) * cell.y;
    // A given size is centred on the unit's own position in x and z, whatever the layer offsets
    // are; only the worked-out size follows the figures.
    if (auto size = json.Optional("size")) {
        unit.size = Size(*size);
        unit.outlineCenter = {0.0f, unit.size.y / 2, 0.0f};
    } else {
        // The figures' cells and a little air.
        unit.size = {high.x - low.x + cell.x + 0.1f, height + 0.1f, high.y - low.y + cell.z + 0.1f};
        // Two layers of 3 x 1 figures with a cell of 0.5 x 1 x 0.5 give a size of 1.6 x 2.1 x 0.6
        // and a centre at y 1.05. An offset of x 2 on both layers moves the centre to x 2 and
        // leaves the size alone.
        unit.outlineCenter = {(low.x + high.x) / 2, unit.size.y / 2, (low.y + high.y) / 2};
    }
    return unit;
}

// The lane a throw flies along, from the rig to the platform: nothing may stand in it.
SceneryKeepOut KeepOutOf(const LevelFile& level) {
    SceneryKeepOut keepOut;
    keepOut.rig = {level.rig.position.x, level.rig.position.z};
    glm::vec2 low(1e9f), high(-1e9f);
    for (const LevelBox& part : level.platform) {
        // Half the diagonal covers a part at any yaw: a 4 x 3 part reaches 2.5 m each way. The
        // result is one box around all parts together, so gaps between them lie inside it too.
        const float reach = 0.5f * std::hypot(part.size.x, part.size.z);
        low = glm::min(low, glm::vec2(part.position.x, part.position.z) - reach);
        high = glm::max(high, glm::vec2(part.position.x, part.position.z) + reach);
    }
    keepOut.platformMin = low;
    keepOut.platformMax = high;
    return keepOut;
}

std::vector<SceneryItem> ReadScenery(const Engine::JsonReader& json, const LevelFile& level,
                                     float groundY) {
    RejectUnknownFields(json, {"scatter", "seed", "kinds", "items"});
    std::vector<SceneryItem> items;
    const SceneryKeepOut keepOut = KeepOutOf(level);
    // Returns the known kind of that name or fails. It also makes sure the theme has a colour for
    // each slot the kind uses, so a mismatch is reported at the entry that asked for the kind.
    const auto checkKind = [&](const Engine::JsonReader& entry) {
        const std::string name = entry.String();
        const SceneryKind* kind = FindSceneryKind(name);
        if (kind == nullptr) {
            std::string known;
            for (const SceneryKind& k : SceneryKinds())
                known += (known.empty() ? "" : ", ") + std::string(k.name);
            entry.Fail(fmt::format("a scenery kind ({}), found \"{}\"", known, name));
        }
        for (std::string_view slot : kind->slots)
            if (!level.theme.HasSlot(std::string(slot)))
                entry.Fail(
                    fmt::format("a kind the theme \"{}\" has colours for: \"{}\" needs "
                                "the slot \"{}\"",
                                level.theme.name, name, slot));
        return kind;
    };
    if (auto list = json.Optional("items")) {
        if (!list->IsArray())
            list->Fail("a list of scenery pieces");
        for (const Engine::JsonReader& entry : list->Elements()) {
            RejectUnknownFields(entry, {"kind", "position", "scale", "yaw"});
            SceneryItem item;
            const SceneryKind* kind = checkKind(entry["kind"]);
            item.kind = std::string(kind->name);
            const Engine::JsonReader position = entry["position"];
            // Two numbers are x and z, so the y of the Vector2 is the world's z and the height
            // comes from groundY. Three numbers bring their own height.
            if (position.IsArray() && position.Size() == 2) {
                const glm::vec2 at = position.Vector2();
                item.position = {at.x, groundY, at.y};
            } else {
                if (!position.IsArray() || position.Size() != 3)
                    position.Fail("[x, z] on the ground, or [x, y, z], metres");
                item.position = position.Vector3();
            }
            item.scale = entry.FloatOr("scale", 1.0f, 0.2f, 5.0f);
            item.yaw = entry.FloatOr("yaw", 0.0f, -360.0f, 360.0f);
            // The room a piece needs grows with its scale: a kind of radius 0.5 at scale 2 is
            // tested with 1.0. Only x and z are passed, so raising a piece does not get it past
            // this check.
            if (keepOut.Blocks({item.position.x, item.position.z}, kind->radius * item.scale))
                position.Fail(
                    "a place off the platform and out of the throwing lane between "
                    "the rig and the platform");
            items.push_back(std::move(item));
        }
    }
    if (auto scatter = json.Optional("scatter")) {
        const int count = scatter->Int(0, 60);
        // A "kinds" list replaces the theme's own list and is not added to it. A name given twice
        // stays in the list twice.
        std::vector<std::string> kinds = level.theme.scenery;
        if (auto given = json.Optional("kinds")) {
            kinds.clear();
            if (!given->IsArray() || given->Size() == 0)
                given->Fail("a list of at least one scenery kind");
            for (const Engine::JsonReader& entry : given->Elements())
                kinds.push_back(std::string(checkKind(entry)->name));
        }
        // With a count of 0 an empty list is accepted, since nothing has to be picked from it.
        if (count > 0 && kinds.empty())
            scatter->Fail(
                fmt::format("scenery kinds to scatter: the theme \"{}\" names none, so "
                            "give \"kinds\"",
                            level.theme.name));
        // The lower limit of 0 means the cast to unsigned cannot change the value.
        const auto seed = static_cast<std::uint32_t>(json.IntOr("seed", 1, 0, INT32_MAX));
        for (SceneryItem& item : ScatterScenery(count, seed, kinds, keepOut, groundY))
            items.push_back(std::move(item));
    }
    return items;
}

// Every figure of each unit's bottom layer on a part whose top is the unit's base; no two units
// in one cell.
void CheckFooting(const Engine::JsonReader& units, const LevelFile& level) {
    for (std::size_t u = 0; u < level.units.size(); ++u) {
        const LevelUnit& unit = level.units[u];
        const Engine::JsonReader where = units.At(u)["position"];
        // Only a figure's centre is tested, so part of its cell may hang over the edge. With a top
        // at 1.00 a base of 1.04 stands and one of 1.06 does not. The margin of -0.001 widens the
        // part by a millimetre, so that a centre right on the edge is not lost to rounding.
        for (const glm::vec2& local : unit.layers.front()) {
            const glm::vec2 at(unit.position.x + local.x, unit.position.z + local.y);
            bool standing = false;
            for (const LevelBox& part : level.platform)
                if (std::abs(part.Top() - unit.position.y) <= kFootingTolerance &&
                    part.Covers(at, -0.001f))
                    standing = true;
            if (!standing)
                where.Fail(fmt::format(
                    "a base on the platform: the bottom figure at x {:.2f}, z {:.2f} stands on "
                    "no platform part whose top is at the base height {:.2f}",
                    at.x, at.y, unit.position.y));
        }
    }
    // Cells are compared by their centres: two figures closer than most of a cell share it.
    const glm::vec3 cell = level.figure.cell;
    // Starting b at a + 1 compares each pair once and no unit with itself; the later unit gets the
    // error. The work grows with the product of the figure counts, which is bounded because
    // ReadLevelFile checks the figure limit before it calls this.
    for (std::size_t a = 0; a < level.units.size(); ++a)
        for (std::size_t b = a + 1; b < level.units.size(); ++b)
            for (std::size_t la = 0; la < level.units[a].layers.size(); ++la)
                for (const glm::vec2& fa : level.units[a].layers[la]) {
                    const glm::vec3 pa =
                        level.units[a].position + glm::vec3(fa.x, (la + 0.5f) * cell.y, fa.y);
                    for (std::size_t lb = 0; lb < level.units[b].layers.size(); ++lb)
                        for (const glm::vec2& fb : level.units[b].layers[lb]) {
                            const glm::vec3 pb = level.units[b].position +
                                                 glm::vec3(fb.x, (lb + 0.5f) * cell.y, fb.y);
                            // Two figures clash only when they are close on all three axes. With
                            // cells 0.5 wide the limit in x is 0.4, so neighbours 0.5 apart pass
                            // even at the same y and z.
                            const glm::vec3 d = glm::abs(pa - pb);
                            if (d.x < 0.8f * cell.x && d.y < 0.8f * cell.y && d.z < 0.8f * cell.z)
                                units.At(b)["position"].Fail(fmt::format(
                                    "a unit clear of the others: its figures share cells with "
                                    "\"{}\" (/buildUnits/{})",
                                    level.units[a].name, a));
                        }
                }
}

}  // namespace

// A positive margin shrinks the part and a negative one widens it. Height plays no role here;
// CheckFooting compares the tops itself.
bool LevelBox::Covers(const glm::vec2& point, float margin) const {
    const glm::vec2 d = point - glm::vec2(position.x, position.z);
    if (round)
        return glm::length(d) <= size.x * 0.5f - margin;
    // Into the part's own axes (its yaw turns it about +Y).
    const float r = glm::radians(yaw);
    // For a part of 4 x 1 turned by 90 degrees, a point 1.5 m away in +Z becomes local (-1.5, 0)
    // and is covered, as 1.5 is within 2. Unturned, the same point would miss the half depth of
    // 0.5.
    const glm::vec2 local(d.x * std::cos(r) - d.y * std::sin(r),
                          d.x * std::sin(r) + d.y * std::cos(r));
    return std::abs(local.x) <= size.x * 0.5f - margin &&
           std::abs(local.y) <= size.z * 0.5f - margin;
}

int LevelUnit::FigureCount() const {
    int count = 0;
    for (const auto& layer : layers)
        count += static_cast<int>(layer.size());
    return count;
}

int LevelFile::FigureCount() const {
    int count = 0;
    for (const LevelUnit& unit : units)
        count += unit.FigureCount();
    return count;
}

// Boxes the figures by whole cells, then adds the platform parts, so without units the bounds are
// those of the platform alone. In a unit at y 1 with cells 1 high, a figure of the second layer
// has its centre at 2.5 and spans 2 to 3.
void LevelFile::StructureBounds(glm::vec3& low, glm::vec3& high) const {
    low = glm::vec3(1e9f);
    high = glm::vec3(-1e9f);
    for (const LevelUnit& unit : units)
        for (std::size_t l = 0; l < unit.layers.size(); ++l)
            for (const glm::vec2& f : unit.layers[l]) {
                const glm::vec3 centre =
                    unit.position + glm::vec3(f.x, (l + 0.5f) * figure.cell.y, f.y);
                low = glm::min(low, centre - figure.cell * 0.5f);
                high = glm::max(high, centre + figure.cell * 0.5f);
            }
    for (const LevelBox& part : platform) {
        const float reach =
            part.round ? part.size.x * 0.5f : 0.5f * std::hypot(part.size.x, part.size.z);
        // Only the part's top matters for framing: what stands on it.
        low = glm::min(
            low, glm::vec3(part.position.x - reach, part.Top() - 0.3f, part.position.z - reach));
        high =
            glm::max(high, glm::vec3(part.position.x + reach, part.Top(), part.position.z + reach));
    }
}

// Eight corners are enough: the view is convex, so a box whose corners are all inside it is inside
// as a whole. The corner returned is the first one outside, in the same coordinates as the input.
std::optional<glm::vec3> CornerOutOfView(const LevelShot& shot, const glm::vec3& low,
                                         const glm::vec3& high, float aspect) {
    const glm::quat rotation = Engine::QuaternionFromEuler(shot.pose.rotation);
    const glm::quat inverse = glm::inverse(rotation);
    // The field of view is the full vertical angle, and the width follows from the aspect. At 60
    // degrees tanHalf is 0.577, so on the portrait screen a corner 10 m ahead may lie about 5.5 m
    // above or below the axis but only 3.1 m to the side.
    const float tanHalf = std::tan(glm::radians(shot.fieldOfView) * 0.5f);
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of the index pick low or high for each axis: corner 5 is high x, low y, high z.
        const glm::vec3 point((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                              (corner & 4) ? high.z : low.z);
        // In this frame z is the distance ahead. The condition below tests z first, so a corner
        // behind the camera or level with it never reaches the divisions.
        const glm::vec3 view = inverse * (point - shot.pose.position);
        // A margin of 4 % of the view on each side.
        if (view.z <= 0.1f || std::abs(view.x / view.z) > 0.96f * tanHalf * aspect ||
            std::abs(view.y / view.z) > 0.96f * tanHalf)
            return point;
    }
    return std::nullopt;
}

LevelShot FrameStructure(const LevelPose& rig, const glm::vec3& low, const glm::vec3& high) {
    // Worked out in the rig's own frame (it may be turned about +Y), then turned back.
    const glm::quat turn = Engine::QuaternionFromEuler({0.0f, rig.rotation.y, 0.0f});
    const glm::quat back = glm::inverse(turn);
    // The box is rebuilt from all eight turned corners, because after a yaw the smallest x or z
    // may come from a corner other than low or high.
    glm::vec3 lowLocal(1e9f), highLocal(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 point((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                              (corner & 4) ? high.z : low.z);
        const glm::vec3 local = back * (point - rig.position);
        lowLocal = glm::min(lowLocal, local);
        highLocal = glm::max(highLocal, local);
    }
    LevelShot shot;
    shot.priority = 1;
    // Behind and above the rig, so the slingshot fills the lower part of the screen; raised and
    // pulled back until the whole structure fits above it (a tall or wide one needs more room).
    for (int step = 0; step < 64; ++step) {
        // A top of up to about 4.9 m keeps the height of 4.6, while a top of 8 starts at 2.4 + 3.6
        // = 6.0. The last step, 63, is 9.45 m higher than the first and stands 11.8 m behind the
        // rig.
        const float height = std::max(4.6f, 2.4f + 0.45f * highLocal.y) + 0.15f * step;
        const float back = 5.5f + 0.1f * step;
        const glm::vec3 eye(0.0f, height, -back);
        // The structure's near bottom sits a little above the screen's centre.
        const float toBottom = glm::degrees(std::atan2(eye.y - lowLocal.y, lowLocal.z - eye.z));
        LevelShot candidate;
        candidate.fieldOfView = 60.0f;
        candidate.pose.position = eye;
        candidate.pose.rotation = {toBottom + 3.0f, 0.0f, 0.0f};
        // Stored before the test, so a break leaves the try that fitted. If none of the 64 steps
        // fits, the last try, tilted up, is what remains.
        shot = candidate;
        if (!CornerOutOfView(candidate, lowLocal, highLocal, kPortraitAspect))
            break;
        // Past a pitch of this little the structure would crowd the slingshot: tilt up instead.
        candidate.pose.rotation.x = toBottom - 4.0f;
        shot = candidate;
        if (!CornerOutOfView(candidate, lowLocal, highLocal, kPortraitAspect))
            break;
    }
    // The candidate has no yaw in the rig's frame, so the rig's yaw is all its rotation needs. The
    // position must be turned before the rig's position is added, since it was measured from the
    // rig.
    shot.pose.position = rig.position + turn * shot.pose.position;
    shot.pose.rotation.y = rig.rotation.y;
    return shot;
}

// The cell is the spacing in ReadLayer, the size of a figure in StructureBounds and the measure
// for overlaps in CheckFooting, so changing it shifts all three.
TargetFigureLayout ReadFigureLayout(const Engine::JsonReader& json) {
    RejectUnknownFields(json, {"cell", "mass"});
    TargetFigureLayout figure;
    figure.cell = Size(json["cell"]);
    figure.mass = json["mass"].Float(0.01f, 100.0f);
    return figure;
}

LevelCleanUp ReadCleanUp(const Engine::JsonReader& json) {
    RejectUnknownFields(json, {"activateDeleteDelay", "deletePerSeconds"});
    LevelCleanUp cleanUp;
    cleanUp.activateDeleteDelay = json["activateDeleteDelay"].Float(0.0f, 60.0f);
    cleanUp.deletePerSeconds = json["deletePerSeconds"].Float(0.0f, 60.0f);
    return cleanUp;
}

// The order of reading matters. The theme comes first because boxes take their materials from it,
// the figure's cell must be known before the units, and the footing check needs both platform and
// units. Scenery needs the rig, the platform and the ground height, and framing comes last because
// it needs the bounds of the finished structure.
LevelFile ReadLevelFile(const Engine::JsonReader& json, const ThemeBook& themes,
                        Engine::ResourceStore& store) {
    RejectUnknownFields(
        json, {"comment", "theme", "boss", "board", "rig", "camera", "garbageCollector", "figure",
               "platform", "background", "scenery", "buildUnits"});
    LevelFile level;
    level.file = json.File();
    const Engine::JsonReader themeName = json["theme"];
    const LevelTheme* theme = themes.Find(themeName.String());
    if (theme == nullptr) {
        std::string known;
        for (const std::string& name : themes.Names())
            known += (known.empty() ? "" : ", ") + name;
        themeName.Fail(fmt::format("a theme of content/themes ({}), found \"{}\"",
                                   known.empty() ? "none there" : known, themeName.String()));
    }
    level.theme = *theme;
    ThemeBook::RegisterMaterials(level.theme, store);
    const ReadContext context{&level.theme, &store};
    level.boss = json.BoolOr("boss", false);
    if (auto board = json.Optional("board"))
        level.board = ReadPose(*board);
    if (auto rig = json.Optional("rig"))
        level.rig = ReadPose(*rig);
    if (auto collector = json.Optional("garbageCollector"))
        level.cleanUp = ReadCleanUp(*collector);
    if (auto figure = json.Optional("figure"))
        level.figure = ReadFigureLayout(*figure);

    const Engine::JsonReader platform = json["platform"];
    // A single object counts as a list of one. Either way at least one part is present, which
    // KeepOutOf and StructureBounds need to replace their start values.
    if (platform.IsArray()) {
        if (platform.Size() == 0 || platform.Size() > 24)
            platform.Fail("1 to 24 platform parts");
        for (const Engine::JsonReader& part : platform.Elements())
            level.platform.push_back(ReadBox(part, "Platform", "platform", true, context));
    } else {
        level.platform.push_back(ReadBox(platform, "Platform", "platform", true, context));
    }

    // A given background replaces the theme's ground and is not added to it, so the list has to
    // bring its own floor.
    if (auto background = json.Optional("background")) {
        if (!background->IsArray() || background->Size() == 0)
            background->Fail("a list of at least one box of background scenery (the ground)");
        for (const Engine::JsonReader& box : background->Elements())
            level.background.push_back(ReadBox(box, "Box", "ground", false, context));
    } else {
        // The theme's ground, out to the horizon.
        level.background.push_back({"Ground",
                                    {0.0f, -0.15f, 40.0f},
                                    {160.0f, 0.1f, 160.0f},
                                    0.0f,
                                    false,
                                    level.theme.MaterialOf("ground")});
    }

    const Engine::JsonReader units = json["buildUnits"];
    // No unit at all is a level that cannot be won (every percent is 0), but it is valid data.
    if (!units.IsArray())
        units.Fail("a list of build units");
    for (const Engine::JsonReader& unit : units.Elements())
        level.units.push_back(ReadUnit(unit, level.figure.cell));
    // The total includes repeated layers: a 5 x 5 layer with a repeat of 4 counts as 100 figures.
    const int figures = level.FigureCount();
    if (figures > kMaxFiguresPerLevel)
        units.Fail(
            fmt::format("at most {} figures in a level (found {})", kMaxFiguresPerLevel, figures));
    CheckFooting(units, level);

    // The highest top among the background boxes becomes the ground for scenery everywhere, so one
    // raised box lifts the pieces that give no height of their own. The list is not empty here, so
    // the start value is replaced.
    float groundY = -1e9f;
    for (const LevelBox& box : level.background)
        groundY = std::max(groundY, box.Top());
    if (auto scenery = json.Optional("scenery"))
        level.scenery = ReadScenery(*scenery, level, groundY);

    glm::vec3 low, high;
    level.StructureBounds(low, high);
    if (auto camera = json.Optional("camera")) {
        level.camera = ReadCamera(*camera);
        // Only the aim shot is held to the view test, and only when there are units to show; the
        // merge and ragdoll shots are taken as given.
        if (!level.units.empty())
            if (auto corner = CornerOutOfView(level.camera.aim, low, high, kPortraitAspect))
                (*camera)["aim"].Fail(fmt::format(
                    "a shot that shows the whole structure on a portrait screen: its corner at "
                    "[{:.2f}, {:.2f}, {:.2f}] is out of view",
                    corner->x, corner->y, corner->z));
    } else {
        // From 10 m above and 4 m behind the board the downward angle to its position is atan(10 /
        // 4), about 68 degrees, which is the pitch added here. Changing the offset calls for a new
        // pitch.
        level.camera.merge = {{level.board.position + glm::vec3(0.0f, 10.0f, -4.0f),
                               level.board.rotation + glm::vec3(68.0f, 0.0f, 0.0f)},
                              48.0f,
                              5};
        level.camera.aim = FrameStructure(level.rig, low, high);
        // The ragdoll view starts as a copy of the aim shot, so both views have the same pose and
        // field of view at first.
        level.camera.ragdoll = level.camera.aim;
    }
    return level;
}

}  // namespace Game
