#pragma once
// ThrowStickmanGeneralConfig: what a hit searches, how the launch force is applied, the thrown
// template of each stickman kind, and the world box a thrown stickman may fly in. Reached through
// Configuration::Get<ThrowStickmanGeneralConfig>().
//
// Templates are named in the file. ResolveTemplates checks every name against the registry and
// reads each template's data (the template registration of the game runs it, so a bad name fails
// at start-up with the file and field); Init, run once by the game manager's creation step,
// builds the kind-to-template table that TryGetThrowStickman reads.

#include <array>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/ResourceStore.h"
#include "engine/core/TypeId.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/config/Configuration.h"
#include "game/throwing/ThrowStickmanData.h"

namespace Engine {
class GameEngine;
}

namespace Game {

// One row of the kind-to-template table: a thrown template and the merge stickman kind it
// stands for.
struct ThrowAndMergeCorrelationUnit {
    const Engine::ObjectTemplate* ThrowStickmanController = nullptr;
    Engine::TypeId MergeStickmanType;
};

class ThrowStickmanGeneralConfig : public Engine::Asset {
public:
    void Load(const Engine::JsonReader& json, Engine::ResourceStore& store) override;

    // Physics configs.
    Engine::LayerMask GetThrowOverlapLayer() const { return _throwOverlapLayer; }
    Engine::ForceMode GetForceModeOnThrow() const { return _forceModeOnThrow; }

    // Stickman limits configs: world (min, max) of a thrown stickman's body centre per axis.
    const glm::vec2& GetPositionXLimits() const { return _positionXLimits; }
    const glm::vec2& GetPositionYLimits() const { return _positionYLimits; }
    const glm::vec2& GetPositionZLimits() const { return _positionZLimits; }

    // The template names in kind order: Baby, Fat, Girl, Man, Muscular, Teenager.
    const std::array<std::string, 6>& GetThrowControllerNames() const { return _throwControllers; }

    // Checks every named template in `engine`'s registry: a name that is not registered, or a
    // template whose root has no thrown stickman controller with data, is a ContentError naming
    // this file and the field.
    void ResolveTemplates(Engine::GameEngine& engine) const;
    // Builds the kind-to-template table in kind order (resolving first if nobody did).
    void Init();
    // The template of the first row of `stickmanType`; false and nullptr without one.
    bool TryGetThrowStickman(Engine::TypeId stickmanType,
                             const Engine::ObjectTemplate*& controller) const;
    // The data the template's stickman carries; nullptr for a template not named here.
    const ThrowStickmanData* GetTemplateData(const Engine::ObjectTemplate& controller) const;

    const std::vector<ThrowAndMergeCorrelationUnit>& GetThrowAndMergeCorrelationUnits() const {
        return _throwAndMergeCorrelationUnits;
    }

private:
    Engine::LayerMask _throwOverlapLayer = 0;
    Engine::ForceMode _forceModeOnThrow = Engine::ForceMode::VelocityChange;
    std::array<std::string, 6> _throwControllers;
    glm::vec2 _positionXLimits{0.0f};
    glm::vec2 _positionYLimits{0.0f};
    glm::vec2 _positionZLimits{0.0f};

    std::vector<ThrowAndMergeCorrelationUnit> _throwAndMergeCorrelationUnits;
    // Filled by ResolveTemplates: each named template's data, by template name.
    mutable std::map<std::string, Engine::Ref<const ThrowStickmanData>, std::less<>> _templateData;
    mutable bool _resolved = false;
};

}  // namespace Game
