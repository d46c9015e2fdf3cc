#pragma once
// The throw phase without the rest of the game: the shipped content (optionally patched) in a
// temporary folder, a headless engine with real physics and tweens, the thrown stickman and rig
// templates registered, and helpers to place a rig, a figure or a piece of scenery. One frame is
// one physics step (0.02 s).

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "game/content/ThrowTemplates.h"
#include "game/core/Background.h"
#include "game/core/config/Configuration.h"
#include "game/core/events/EventHolder.h"
#include "game/core/events/PlayerEvents.h"
#include "game/flow/config/ConfigurationLoader.h"
#include "game/structure/BuildStickmanController.h"
#include "game/throwing/BaseThrowStickmanController.h"
#include "game/throwing/PlayerController.h"
#include "game/throwing/PlayerThrowView.h"
#include "game/throwing/ThrowStickmanGeneralConfig.h"
#include "tests/support/BusLog.h"
#include "tests/support/TestWorld.h"

namespace ThrowTesting {

using Patches = std::map<std::string, nlohmann::json>;

class ThrowWorld {
public:
    // `patches`: JSON merge patches for configuration assets, by asset name.
    explicit ThrowWorld(const Patches& patches = {}) {
        const std::filesystem::path shipped =
            std::filesystem::path(STICKFLING_SOURCE_DIR) / "content";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(shipped)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json")
                continue;
            nlohmann::json json = Engine::ParseJsonFile(entry.path());
            const auto patch = patches.find(entry.path().stem().string());
            if (patch != patches.end())
                json.merge_patch(patch->second);
            _content.Write(std::filesystem::relative(entry.path(), shipped).string(), json.dump(2));
        }
        _world = std::make_unique<Testing::TestWorld>(Engine::EngineOptions{
            .contentDir = _content.Path(), .fixedFrameTime = 0.02f, .fixedDeltaTime = 0.02f});
        Engine::GameEngine& engine = _world->GetEngine();
        Game::LoadConfiguration(engine);
        engine.AddModule<Engine::Physics>(engine);
        engine.AddModule<Engine::Tweens>();
        Game::RegisterThrowTemplates(engine);
        Game::Configuration::Get<Game::ThrowStickmanGeneralConfig>().Init();
    }

    Engine::GameEngine& GetEngine() { return _world->GetEngine(); }
    Testing::TestWorld& World() { return *_world; }
    Testing::BusLog& Bus() { return _bus; }

    // A rig made from "ThrowRig" at a pose.
    Game::PlayerController& Rig(const glm::vec3& position = glm::vec3(0.0f),
                                const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
        Engine::GameObject& rig =
            GetEngine().Instantiate("ThrowRig", {.position = position, .rotation = rotation});
        return *rig.GetComponent<Game::PlayerController>();
    }

    // A thrown stickman of a template, loose in the world (active, kinematic, not in a rig).
    Game::BaseThrowStickmanController& Stickman(const std::string& templateName,
                                                const glm::vec3& position) {
        Engine::GameObject& object = GetEngine().Instantiate(templateName, {.position = position});
        return *object.GetComponent<Game::BaseThrowStickmanController>();
    }

    // A target figure: a box collider on the Target layer (13) and the figure's controller
    // (without views: the punch and the hit test need only the controller).
    Game::BuildStickmanController& Figure(const glm::vec3& position,
                                          const glm::vec3& size = glm::vec3(0.4f, 1.6f, 0.4f),
                                          int layer = 13) {
        Engine::GameObject& object = _world->Create("Figure");
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        object.AddComponent<Engine::BoxCollider>().SetSize(size);
        return object.AddComponent<Game::BuildStickmanController>();
    }

    // Static scenery on the Ground layer (14), marked as Background unless `background` is false.
    Engine::GameObject& Scenery(const glm::vec3& position, const glm::vec3& size,
                                bool background = true) {
        Engine::GameObject& object = _world->Create("Scenery");
        object.SetLayer(14);
        object.GetTransform().SetPosition(position);
        object.AddComponent<Engine::BoxCollider>().SetSize(size);
        if (background)
            object.AddComponent<Game::Background>();
        return object;
    }
    // Flat ground whose top is at y = 0.
    Engine::GameObject& Ground() { return Scenery({0, -0.5f, 30}, {200, 1, 200}); }

    // The stickman loaded in a rig, or nullptr.
    static Game::BaseThrowStickmanController* Loaded(Game::PlayerController& rig) {
        return rig.GetGameObject().GetComponent<Game::PlayerThrowView>()->GetCurrentController();
    }

private:
    Testing::TempDir _content;
    std::unique_ptr<Testing::TestWorld> _world;
    Testing::BusLog _bus;
};

// The class name of a stickman's controller ("ManThrowController"), or "none".
inline std::string KindOf(const Game::BaseThrowStickmanController* stickman) {
    return stickman != nullptr ? Engine::TypeId::OfObject(*stickman).Name() : "none";
}

}  // namespace ThrowTesting
