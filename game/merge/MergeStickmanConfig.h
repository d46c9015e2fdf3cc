#pragma once
// MergeStickmanConfig: how merge stickmen move, settle and appear, the body proportions of each
// kind, and the object template of each kind. Reached through the configuration root
// (Configuration::Get<MergeStickmanConfig>()).
//
// Templates are named in the file. Their kinds are found by building each template once,
// inactive, and asking its controller (ResolveTemplates); the template registration of the game
// runs that step right after registering the stickmen, so a bad name fails at start-up with the
// file and field. TryGetMergeStickman resolves on first use if nobody did.

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/ResourceStore.h"
#include "engine/core/TypeId.h"
#include "engine/tween/Ease.h"
#include "game/core/config/Configuration.h"
#include "game/merge/MergeStickmanType.h"

namespace Engine {
class GameEngine;
}

namespace Game {

// The proportions of one kind's body, in metres (mass in kilograms).
struct MergeStickmanBody {
    float height = 1.8f;
    float shoulderWidth = 0.45f;
    float headRadius = 0.13f;
    float torsoRadius = 0.14f;
    float limbRadius = 0.05f;
    float mass = 10.0f;
};

class MergeStickmanConfig : public Engine::Asset {
public:
    void Load(const Engine::JsonReader& json, Engine::ResourceStore& store) override;

    // Motion and limits.
    // Drag follow rate, per second.
    float GetMotionSpeed() const { return _motionSpeed; }
    // x is the upper bound of the drag's x, y its lower bound.
    const glm::vec2& GetPositionXLimits() const { return _positionXLimits; }
    // x is the lower bound of the drag's z, y its upper bound.
    const glm::vec2& GetPositionZLimits() const { return _positionZLimits; }
    // Height added while dragged.
    float GetUpOffsetValue() const { return _upOffsetValue; }

    // Pick up/put down physics animation.
    float GetPutDownDuration() const { return _putDownDuration; }
    Engine::Ease GetPutDownEase() const { return _putDownEase; }

    // Appearance animation.
    const glm::vec3& GetTargetScaleIn() const { return _targetScaleIn; }
    float GetTargetScaleInDuration() const { return _targetScaleInDuration; }
    Engine::Ease GetTargetScaleInEase() const { return _targeScaleInEase; }
    float GetTargetScaleOutDuration() const { return _targetScaleOutDuration; }
    Engine::Ease GetTargetScaleOutEase() const { return _targetScaleOutEase; }

    // All merge stickman templates, by registered template name.
    const std::vector<std::string>& GetMergeStickmanTemplateNames() const {
        return _mergeStickmanTemplates;
    }
    // The body of a kind (every kind has one).
    const MergeStickmanBody& GetStickmanBody(MergeStickmanType type) const;

    // Finds the kind of every named template in `engine`'s registry. A name that is not
    // registered, or a template whose root has no merge stickman controller, is a ContentError
    // naming this file and the entry.
    void ResolveTemplates(Engine::GameEngine& engine) const;
    // The first template, in file order, whose stickman is of `kind`; false and nullptr
    // without one. The template lives as long as the engine's registry entry.
    bool TryGetMergeStickman(Engine::TypeId kind,
                             const Engine::ObjectTemplate*& mergeStickmanTemplate) const;

private:
    float _motionSpeed = 10.0f;
    glm::vec2 _positionXLimits{0.0f};
    glm::vec2 _positionZLimits{0.0f};
    float _upOffsetValue = 0.0f;
    float _putDownDuration = 0.2f;
    Engine::Ease _putDownEase = Engine::Ease::OutQuad;
    glm::vec3 _targetScaleIn{1.0f};
    float _targetScaleInDuration = 0.2f;
    Engine::Ease _targeScaleInEase = Engine::Ease::OutQuad;
    float _targetScaleOutDuration = 0.1f;
    Engine::Ease _targetScaleOutEase = Engine::Ease::OutQuad;
    std::vector<std::string> _mergeStickmanTemplates;
    std::array<MergeStickmanBody, 6> _stickmanBodies{};

    // Filled by ResolveTemplates: the kind of each entry of _mergeStickmanTemplates.
    mutable std::vector<Engine::TypeId> _templateKinds;
    mutable bool _resolved = false;
};

}  // namespace Game
