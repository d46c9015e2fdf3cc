/*
 * Turns skeleton JSON into bones and joints whose sizes stay formulas, lists of measure names with
 * coefficients, so one loaded asset serves figures of different sizes. Load reads the measures
 * first, because every length after them is checked against that list, then the bones in file
 * order, then the named joints. A builder fetches the asset through Named, which checks its
 * measures, and then calls Of with the same measures to turn each formula into metres.
 */
#include "game/content/Skeleton.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/core/config/ConfigFields.h"

namespace Game {

namespace {

constexpr const char* kMetres = "metres";

// The fallback is the bone's parent for a bone's own joint and empty for a named joint. Without an
// "anchor" the point keeps no terms, so it evaluates to the origin of the bone's space.
SkeletonJoint ReadJoint(const Engine::JsonReader& json, const std::vector<std::string>& measures,
                        std::string fallbackConnection) {
    ConfigFields::RejectUnknownFields(json, {"connectedTo", "anchor", "swing1", "swing2", "twist"});
    SkeletonJoint joint;
    joint.connectedTo = json.StringOr("connectedTo", std::move(fallbackConnection));
    if (auto anchor = json.Optional("anchor"))
        joint.anchor = SkeletonPoint::Read(*anchor, measures);
    joint.swing1 = json["swing1"].Float(0.0f, 180.0f);
    joint.swing2 = json["swing2"].Float(0.0f, 180.0f);
    joint.twist = json["twist"].Float(0.0f, 180.0f);
    return joint;
}

}  // namespace

SkeletonLength SkeletonLength::Read(const Engine::JsonReader& json,
                                    const std::vector<std::string>& measures) {
    SkeletonLength length;
    // A plain number becomes one height term: 0.2 on a figure 0.5 m high gives 0.1 m.
    if (!json.IsObject()) {
        length._terms.emplace_back("height", json.Float());
        return length;
    }
    for (const std::string& key : json.Keys()) {
        // "metres" passes without being listed; any other key must be in "measures", so a misspelt
        // name is caught at load and not when a figure is built.
        if (key != kMetres && std::find(measures.begin(), measures.end(), key) == measures.end())
            json[key].Fail(
                fmt::format("a measure this skeleton lists in \"measures\", or \"{}\"", kMetres));
        length._terms.emplace_back(key, json[key].Float());
    }
    return length;
}

// Sums coefficient times measure: { "height": 0.4, "headRadius": -1 } with height 0.5 and
// headRadius 0.06 gives 0.2 - 0.06 = 0.14. A length without terms is 0, and the sum may be
// negative.
float SkeletonLength::Of(const Measures& measures) const {
    float sum = 0.0f;
    for (const auto& [name, coefficient] : _terms) {
        if (name == kMetres) {
            sum += coefficient;
            continue;
        }
        // A name missing from the map adds nothing and raises no error, so pass the measures that
        // Named has checked.
        const auto found = measures.find(name);
        if (found != measures.end())
            sum += coefficient * found->second;
    }
    return sum;
}

SkeletonPoint SkeletonPoint::Read(const Engine::JsonReader& json,
                                  const std::vector<std::string>& measures) {
    if (!json.IsArray() || json.Size() != 3)
        json.Fail("an array of three lengths (x, y, z)");
    SkeletonPoint point;
    for (std::size_t i = 0; i < 3; ++i)
        point.axes[i] = SkeletonLength::Read(json.At(i), measures);
    return point;
}

glm::vec3 SkeletonPoint::Of(const Measures& measures) const {
    return {axes[0].Of(measures), axes[1].Of(measures), axes[2].Of(measures)};
}

void Skeleton::Load(const Engine::JsonReader& json, Engine::ResourceStore& /*store*/) {
    ConfigFields::RejectUnknownFields(json, {"measures", "drag", "angularDrag", "bones", "joints"});
    _measures.clear();
    for (const Engine::JsonReader& measure : json["measures"].Elements())
        _measures.push_back(measure.String());
    // Plain numbers turn into height terms, so height is required even where the file does not
    // list it.
    if (std::find(_measures.begin(), _measures.end(), "height") == _measures.end())
        _measures.push_back("height");
    _drag = ConfigFields::NonNegativeFloat(json["drag"]);
    _angularDrag = ConfigFields::NonNegativeFloat(json["angularDrag"]);

    // Builders take the first bone without testing for an empty list, so at least one is required
    // here.
    const Engine::JsonReader bones = json["bones"];
    if (!bones.IsArray() || bones.Size() == 0)
        bones.Fail("an array of at least one bone");
    _bones.clear();
    for (const Engine::JsonReader& entry : bones.Elements()) {
        ConfigFields::RejectUnknownFields(
            entry, {"name", "parent", "position", "shape", "radius", "length", "center", "mass",
                    "joint", "look", "shadow"});
        SkeletonBone bone;
        bone.name = entry["name"].String();
        // Searches only the bones already stored. The same test therefore catches duplicate names
        // and keeps parents ahead of their children, and a bone cannot be its own parent.
        const auto known = [&](const std::string& name) {
            return std::any_of(_bones.begin(), _bones.end(),
                               [&](const SkeletonBone& b) { return b.name == name; });
        };
        if (bone.name.empty() || known(bone.name))
            entry["name"].Fail("a bone name not used before in this skeleton");
        if (_bones.empty()) {
            if (entry.Has("parent"))
                entry["parent"].Fail("no parent: the first bone hangs from the figure's root");
        } else {
            bone.parent = entry["parent"].String();
            if (!known(bone.parent))
                entry["parent"].Fail("the name of a bone listed before this one");
        }
        if (auto position = entry.Optional("position"))
            bone.position = SkeletonPoint::Read(*position, _measures);
        // Choice gives the index in the list, so the order of the two names matters.
        bone.sphere = entry["shape"].Choice({"capsule", "sphere"}) == 1;
        bone.radius = SkeletonLength::Read(entry["radius"], _measures);
        if (auto length = entry.Optional("length"))
            bone.length = SkeletonLength::Read(*length, _measures);
        if (auto center = entry.Optional("center"))
            bone.center = SkeletonPoint::Read(*center, _measures);
        bone.massShare = entry["mass"].Float(0.0f, 1.0f);
        if (auto joint = entry.Optional("joint"))
            bone.joint = ReadJoint(*joint, _measures, bone.parent);
        bone.look = entry.BoolOr("look", true);
        bone.castsShadow = entry.BoolOr("shadow", false);
        _bones.push_back(std::move(bone));
    }
    // A joint may tie a bone to one listed after it (a base held up by the pelvis above it).
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        const std::optional<SkeletonJoint>& joint = _bones[i].joint;
        if (!joint)
            continue;
        // Runs once all bones are read, so later names count. It also rejects a joint to the bone
        // itself, and a first bone's joint without "connectedTo", whose empty name matches no
        // bone.
        const bool found = std::any_of(_bones.begin(), _bones.end(), [&](const SkeletonBone& b) {
            return b.name == joint->connectedTo && b.name != _bones[i].name;
        });
        if (!found)
            bones.At(i)["joint"].Fail(
                "a joint to another bone of this skeleton (its parent, or \"connectedTo\")");
    }
    _joints.clear();
    if (auto joints = json.Optional("joints"))
        for (const std::string& key : joints->Keys())
            _joints.emplace(key, ReadJoint((*joints)[key], _measures, ""));
}

// The pointer leads into the map and is valid until the next Load clears it; an unknown name gives
// null.
const SkeletonJoint* Skeleton::Joint(std::string_view name) const {
    const auto found = _joints.find(name);
    return found != _joints.end() ? &found->second : nullptr;
}

const Skeleton& Skeleton::Named(Engine::ResourceStore& store, const std::string& name,
                                const Measures& supplied) {
    const Engine::Ref<Skeleton> skeleton = store.Load<Skeleton>(name);
    if (!skeleton)
        throw Engine::ContentError((store.ContentDir() / "config").string(), "",
                                   fmt::format("a Skeleton asset named \"{}\"", name));
    // The check goes one way: measures supplied but not listed by the skeleton are accepted.
    for (const std::string& measure : skeleton->_measures)
        if (supplied.find(measure) == supplied.end())
            throw Engine::ContentError(
                skeleton->File(), "/measures",
                fmt::format("measures of this figure ({} is not one)", measure));
    return *skeleton;
}

}  // namespace Game
