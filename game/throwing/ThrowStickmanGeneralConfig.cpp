/*
 * Ties each merge stickman kind to the object template that is thrown for it, and to the data that
 * template carries. Load stores plain names and limits, and ResolveTemplates proves the names by
 * building a throwaway copy of each template and reading the data off its controller. Init then
 * pairs the template pointers with the kind types, and the two lookups read the finished tables.
 * The link between field names, stored names and kind types is their shared index, so the three
 * lists must keep one order.
 */
#include "game/throwing/ThrowStickmanGeneralConfig.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"
#include "game/core/config/ConfigFields.h"
#include "game/merge/MergeStickmanKinds.h"
#include "game/throwing/BaseThrowStickmanController.h"

namespace Game {

namespace {

// The JSON field of each template, in kind order (the order of MergeStickmanType's names).
constexpr std::array<const char*, 6> kControllerFields = {
    "babyThrowController", "fatThrowController",      "girlThrowController",
    "manThrowController",  "muscularThrowController", "teenagerThrowController"};

}  // namespace

void ThrowStickmanGeneralConfig::Load(const Engine::JsonReader& json, Engine::ResourceStore&) {
    ConfigFields::RejectUnknownFields(
        json, {"throwOverlapLayer", "forceModeOnThrow", "babyThrowController", "fatThrowController",
               "girlThrowController", "manThrowController", "muscularThrowController",
               "teenagerThrowController", "positionXLimits", "positionYLimits", "positionZLimits"});
    _throwOverlapLayer = ConfigFields::LayerMask(json["throwOverlapLayer"]);
    _forceModeOnThrow = ConfigFields::ForceMode(json["forceModeOnThrow"]);
    // Slot i holds the name read from field i. ResolveTemplates uses the same index to name the
    // field in its errors, so slot 1 is reported as "/fatThrowController".
    for (std::size_t i = 0; i < kControllerFields.size(); ++i) {
        const Engine::JsonReader field = json[kControllerFields[i]];
        _throwControllers[i] = field.String();
        if (_throwControllers[i].empty())
            field.Fail("the name of a thrown stickman object template");
    }
    _positionXLimits = ConfigFields::Range(json["positionXLimits"]);
    _positionYLimits = ConfigFields::Range(json["positionYLimits"]);
    _positionZLimits = ConfigFields::Range(json["positionZLimits"]);
    // Both tables derive from the names just read, so a reload drops them. Until Init runs again,
    // TryGetThrowStickman finds no row and returns false.
    _throwAndMergeCorrelationUnits.clear();
    _templateData.clear();
    _resolved = false;
}

void ThrowStickmanGeneralConfig::ResolveTemplates(Engine::GameEngine& engine) const {
    // Collected in a local map and moved into the member after the last name has passed, so a
    // failure part way leaves the earlier _templateData and _resolved as they were.
    std::map<std::string, Engine::Ref<const ThrowStickmanData>, std::less<>> found;
    // Built under an inactive holder, a copy wakes nothing: no physics, no views, no set-up.
    Engine::GameObject& holder = engine.CreateGameObject("ThrowStickmanTemplateProbe");
    holder.SetActive(false);
    try {
        for (std::size_t i = 0; i < _throwControllers.size(); ++i) {
            const std::string& name = _throwControllers[i];
            // Kinds may share a template. A repeated name is probed once, and an error in it is
            // reported against the first field that uses it.
            if (found.count(name) != 0)
                continue;
            const std::string pointer = fmt::format("/{}", kControllerFields[i]);
            const Engine::ObjectTemplate* objectTemplate = engine.GetTemplates().Find(name);
            if (objectTemplate == nullptr)
                throw Engine::ContentError(
                    File(), pointer,
                    fmt::format("the name of a registered object template (no template '{}')",
                                name));
            Engine::GameObject& copy =
                engine.Instantiate(*objectTemplate, {.parent = &holder.GetTransform()});
            const auto* controller = copy.GetComponent<BaseThrowStickmanController>();
            if (controller == nullptr || controller->GetData() == nullptr)
                throw Engine::ContentError(
                    File(), pointer,
                    fmt::format("a thrown stickman template ('{}' has no thrown stickman "
                                "controller with its data on its root)",
                                name));
            found.emplace(name, controller->GetData());
        }
    } catch (...) {
        // The copies are children of the holder, so destroying it removes them too. Both the
        // failing and the normal path must do this, or the probe objects would stay in the world.
        engine.DestroyImmediate(holder);
        throw;
    }
    engine.DestroyImmediate(holder);
    _templateData = std::move(found);
    _resolved = true;
}

void ThrowStickmanGeneralConfig::Init() {
    Engine::GameEngine& engine = Engine::GameEngine::Current();
    if (!_resolved)
        ResolveTemplates(engine);
    // Must follow the order of kControllerFields, because the loop below pairs the lists by index:
    // index 3 joins "manThrowController" to ManMergeStickman. A swapped entry would compile and
    // throw the wrong stickman.
    const std::array<Engine::TypeId, 6> kinds = {
        Engine::TypeOf<BabyMergeStickman>(),     Engine::TypeOf<FatMergeStickman>(),
        Engine::TypeOf<GirlMergeStickman>(),     Engine::TypeOf<ManMergeStickman>(),
        Engine::TypeOf<MuscularMergeStickman>(), Engine::TypeOf<TeenagerMergeStickman>()};
    _throwAndMergeCorrelationUnits.clear();
    for (std::size_t i = 0; i < kinds.size(); ++i)
        _throwAndMergeCorrelationUnits.push_back(
            {engine.GetTemplates().Find(_throwControllers[i]), kinds[i]});
}

bool ThrowStickmanGeneralConfig::TryGetThrowStickman(
    Engine::TypeId stickmanType, const Engine::ObjectTemplate*& controller) const {
    controller = nullptr;
    for (const ThrowAndMergeCorrelationUnit& unit : _throwAndMergeCorrelationUnits) {
        if (unit.MergeStickmanType == stickmanType) {
            controller = unit.ThrowStickmanController;
            // A row whose template was not found in the registry counts as no match, so true
            // guarantees a non-null pointer.
            return controller != nullptr;
        }
    }
    return false;
}

const ThrowStickmanData* ThrowStickmanGeneralConfig::GetTemplateData(
    const Engine::ObjectTemplate& controller) const {
    // Looked up by the template's name, not its address. Before ResolveTemplates has succeeded the
    // map is empty and the result is nullptr.
    const auto it = _templateData.find(controller.name);
    return it != _templateData.end() ? it->second.Get() : nullptr;
}

}  // namespace Game
