/*
 * Reads the merge stickman settings from JSON, checking each number on the way in, and later
 * answers which object template stands for a kind. Load stores template names only; their kinds
 * become known when ResolveTemplates builds one copy of each template and asks its controller.
 * TryGetMergeStickman triggers that step if it has not run since the last Load, then searches the
 * cached kinds. The names and the cached kinds are parallel lists, so one index serves both.
 */
#include "game/merge/MergeStickmanConfig.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"
#include "game/core/config/ConfigFields.h"
#include "game/merge/BaseMergeStickmanController.h"

namespace Game {

namespace {

// The comparison is negated so that a NaN, for which every ordering test is false, is refused
// along with zero and negative numbers.
float Positive(const Engine::JsonReader& json) {
    const float value = json.Float();
    if (!(value > 0.0f))
        json.Fail("a number above 0");
    return value;
}

MergeStickmanBody ReadBody(const Engine::JsonReader& json) {
    ConfigFields::RejectUnknownFields(
        json, {"height", "shoulderWidth", "headRadius", "torsoRadius", "limbRadius", "mass"});
    MergeStickmanBody body;
    body.height = Positive(json["height"]);
    body.shoulderWidth = Positive(json["shoulderWidth"]);
    body.headRadius = Positive(json["headRadius"]);
    body.torsoRadius = Positive(json["torsoRadius"]);
    body.limbRadius = Positive(json["limbRadius"]);
    body.mass = Positive(json["mass"]);
    // The limbs are capsules along a quarter of the height each; thicker than that they would
    // overlap the torso and push the ragdoll apart.
    if (body.limbRadius * 2.0f >= body.height * 0.25f)
        json["limbRadius"].Fail("a number below an eighth of the height");
    // Same form as the limb rule: at a height of 1.8 the head radius must stay below 0.36 and the
    // limb radius below 0.225. A value exactly on the bound is refused.
    if (body.headRadius * 2.0f >= body.height * 0.4f)
        json["headRadius"].Fail("a number below a fifth of the height");
    return body;
}

}  // namespace

void MergeStickmanConfig::Load(const Engine::JsonReader& json, Engine::ResourceStore&) {
    ConfigFields::RejectUnknownFields(
        json, {"motionSpeed", "positionXLimits", "positionZLimits", "upOffsetValue",
               "putDownDuration", "putDownEase", "targetScaleIn", "targetScaleInDuration",
               "targeScaleInEase", "targetScaleOutDuration", "targetScaleOutEase",
               "mergeStickmanTemplates", "stickmanBodies"});
    _motionSpeed = ConfigFields::NonNegativeFloat(json["motionSpeed"]);
    _positionXLimits = json["positionXLimits"].Vector2();
    // The x pair is stored upper bound first and the z pair lower bound first, so [3, -3] passes
    // here while z needs [-3, 3]. Equal bounds pass both checks and leave a single position on
    // that axis.
    if (_positionXLimits.x < _positionXLimits.y)
        json["positionXLimits"].Fail("[upper bound, lower bound] with the upper bound first");
    _positionZLimits = json["positionZLimits"].Vector2();
    if (_positionZLimits.x > _positionZLimits.y)
        json["positionZLimits"].Fail("[lower bound, upper bound] with the lower bound first");
    _upOffsetValue = json["upOffsetValue"].Float();
    _putDownDuration = ConfigFields::NonNegativeFloat(json["putDownDuration"]);
    _putDownEase = ConfigFields::Ease(json["putDownEase"]);
    _targetScaleIn = json["targetScaleIn"].Vector3(0.0f);
    _targetScaleInDuration = ConfigFields::NonNegativeFloat(json["targetScaleInDuration"]);
    // This key must be spelled identically here, in the accepted list above and in the content.
    _targeScaleInEase = ConfigFields::Ease(json["targeScaleInEase"]);
    _targetScaleOutDuration = ConfigFields::NonNegativeFloat(json["targetScaleOutDuration"]);
    _targetScaleOutEase = ConfigFields::Ease(json["targetScaleOutEase"]);

    // Cleared first so that a second Load replaces the names instead of appending to them. File
    // order is kept because it decides which template wins when two share a kind.
    _mergeStickmanTemplates.clear();
    for (const Engine::JsonReader& entry : json["mergeStickmanTemplates"].Elements()) {
        std::string name = entry.String();
        if (name.empty())
            entry.Fail("the name of a merge stickman object template");
        _mergeStickmanTemplates.push_back(std::move(name));
    }

    const Engine::JsonReader bodies = json["stickmanBodies"];
    ConfigFields::RejectUnknownFields(bodies,
                                      {"Baby", "Fat", "Girl", "Man", "Muscular", "Teenager"});
    // The name table's order decides where each body lands, and GetStickmanBody indexes by the
    // enum's value, so the names must follow the enum's order.
    for (std::size_t i = 0; i < kMergeStickmanTypeNames.size(); ++i)
        _stickmanBodies[i] = ReadBody(bodies[kMergeStickmanTypeNames[i]]);

    // Kinds found for the previous names would no longer line up with the new list; dropping them
    // makes the next lookup resolve again.
    _templateKinds.clear();
    _resolved = false;
}

const MergeStickmanBody& MergeStickmanConfig::GetStickmanBody(MergeStickmanType type) const {
    // A negative value turns into a very large index here, so the single upper check refuses both
    // ends.
    const auto index = static_cast<std::size_t>(type);
    if (index >= _stickmanBodies.size())
        throw Engine::InvalidOperationError("GetStickmanBody: not a merge stickman kind");
    return _stickmanBodies[index];
}

void MergeStickmanConfig::ResolveTemplates(Engine::GameEngine& engine) const {
    // Collected locally and moved into the cache only after every template has resolved, so a
    // failure leaves the earlier cache and flag untouched.
    std::vector<Engine::TypeId> kinds;
    // Built under an inactive holder, a copy wakes nothing: no physics, no views, no set-up.
    Engine::GameObject& holder = engine.CreateGameObject("MergeStickmanTemplateProbe");
    holder.SetActive(false);
    try {
        for (std::size_t i = 0; i < _mergeStickmanTemplates.size(); ++i) {
            const std::string& name = _mergeStickmanTemplates[i];
            // The position is zero-based: a bad third entry is reported at
            // /mergeStickmanTemplates/2.
            const std::string pointer = fmt::format("/mergeStickmanTemplates/{}", i);
            const Engine::ObjectTemplate* found = engine.GetTemplates().Find(name);
            if (found == nullptr)
                throw Engine::ContentError(
                    File(), pointer,
                    fmt::format("the name of a registered object template (no template '{}')",
                                name));
            Engine::GameObject& copy =
                engine.Instantiate(*found, {.parent = &holder.GetTransform()});
            const auto* controller = copy.GetComponent<BaseMergeStickmanController>();
            if (controller == nullptr)
                throw Engine::ContentError(
                    File(), pointer,
                    fmt::format("a merge stickman template ('{}' has no merge stickman "
                                "controller on its root)",
                                name));
            kinds.push_back(controller->GetMergeStickmanType());
        }
    } catch (...) {
        // The holder must go on the failure path too, or the probe object would stay in the
        // engine.
        engine.DestroyImmediate(holder);
        throw;
    }
    engine.DestroyImmediate(holder);
    _templateKinds = std::move(kinds);
    _resolved = true;
}

bool MergeStickmanConfig::TryGetMergeStickman(
    Engine::TypeId kind, const Engine::ObjectTemplate*& mergeStickmanTemplate) const {
    mergeStickmanTemplate = nullptr;
    Engine::GameEngine& engine = Engine::GameEngine::Current();
    if (!_resolved)
        ResolveTemplates(engine);
    // The first match wins, so a later template of the same kind is never returned. Only kinds are
    // cached; the template itself is looked up by name each time, and one no longer registered
    // gives false with a null pointer.
    for (std::size_t i = 0; i < _templateKinds.size(); ++i) {
        if (_templateKinds[i] == kind) {
            mergeStickmanTemplate = engine.GetTemplates().Find(_mergeStickmanTemplates[i]);
            return mergeStickmanTemplate != nullptr;
        }
    }
    return false;
}

}  // namespace Game
