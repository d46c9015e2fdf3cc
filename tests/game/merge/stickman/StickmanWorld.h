#pragma once
// A merge board built in code on a headless engine with real physics and tweens: the shipped
// configuration (optionally patched) in a temporary content folder, the six stickman
// templates registered, and plates on the plate layer that count their busy and free effects.
// One frame is one physics step (0.02 s), so "the next frame" is "the next physics step".

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "game/content/MergeStickmanTemplates.h"
#include "game/core/config/Configuration.h"
#include "game/flow/config/ConfigurationLoader.h"
#include "game/merge/BaseMergeStickmanController.h"
#include "game/merge/MergeConfig.h"
#include "game/merge/MergeStickmanConfig.h"
#include "game/merge/board/PlateController.h"
#include "game/merge/board/PlateView.h"
#include "tests/support/TestWorld.h"

namespace StickmanTesting {

// Counts a plate's busy and free effects, and follows its highlight.
class CountingPlateView final : public Game::PlateView {
public:
    int busy = 0;
    int free = 0;
    bool lit = false;

protected:
    void OnInitedEnable() override {
        subscriptions += Model()->OnBusy.Add({this, &CountingPlateView::Busy});
        subscriptions += Model()->OnFree.Add({this, &CountingPlateView::Free});
        subscriptions += Model()->OnHighlight.Add({this, &CountingPlateView::Highlight});
    }

private:
    void Busy() { ++busy; }
    void Free() { ++free; }
    void Highlight(bool on) { lit = on; }
};

struct Plate {
    Game::PlateController* controller;
    CountingPlateView* effects;
    glm::vec3 position;
};

class StickmanWorld {
public:
    // `patch`: a JSON merge patch for MergeStickmanConfig.json. `registerTemplates` false leaves
    // the templates to the test.
    explicit StickmanWorld(const nlohmann::json& patch = nlohmann::json::object(),
                           bool registerTemplates = true) {
        const std::filesystem::path shipped =
            std::filesystem::path(STICKFLING_SOURCE_DIR) / "content" / "config";
        for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
            if (entry.path().extension() != ".json")
                continue;
            nlohmann::json json = Engine::ParseJsonFile(entry.path());
            if (entry.path().stem() == "MergeStickmanConfig")
                json.merge_patch(patch);
            _content.Write("config/" + entry.path().filename().string(), json.dump(2));
        }
        _world = std::make_unique<Testing::TestWorld>(Engine::EngineOptions{
            .contentDir = _content.Path(), .fixedFrameTime = 0.02f, .fixedDeltaTime = 0.02f});
        Engine::GameEngine& engine = _world->GetEngine();
        engine.AddModule<Engine::Physics>(engine);
        engine.AddModule<Engine::Tweens>();
        if (!registerTemplates)
            return;
        Game::LoadConfiguration(engine);
        Game::Configuration::Get<Game::MergeConfig>().InitMergeMatch();
        Game::RegisterMergeStickmanTemplates(engine);
    }

    Engine::GameEngine& GetEngine() { return _world->GetEngine(); }
    Testing::TestWorld& World() { return *_world; }
    const Game::MergeStickmanConfig& Config() {
        if (Game::Configuration::Find<Game::MergeStickmanConfig>() == nullptr)
            Game::LoadConfiguration(GetEngine());
        return Game::Configuration::Get<Game::MergeStickmanConfig>();
    }

    // A 1 m plate whose top is at `position`.
    Plate AddPlate(const glm::vec3& position) {
        Engine::GameObject& object = _world->Create("Plate" + std::to_string(_plates++));
        object.SetLayer(8);
        object.SetActive(false);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<Engine::BoxCollider>();
        box.SetSize({1.0f, 0.1f, 1.0f});
        box.SetCenter({0.0f, -0.05f, 0.0f});
        auto& controller = object.AddComponent<Game::PlateController>();
        auto& effects = object.AddComponent<CountingPlateView>();
        controller.SetViews({Engine::Ref<Game::PlateView>(&effects)});
        object.SetActive(true);
        return {&controller, &effects, position};
    }

    // A stickman of `kind` made from its template and placed on `plate`, as the board does.
    template <class TKind>
    TKind& Spawn(const Plate& plate) {
        const Engine::ObjectTemplate* found = nullptr;
        if (!Config().TryGetMergeStickman(Engine::TypeOf<TKind>(), found))
            throw std::runtime_error("no template for " + Engine::TypeOf<TKind>().Name());
        Engine::GameObject& object = GetEngine().Instantiate(*found, {.position = plate.position});
        auto* stickman = object.GetComponent<TKind>();
        stickman->SetPlateUnit(*plate.controller);
        stickman->Instantiated();
        return *stickman;
    }

    // One drag frame towards `point`, then the frame runs.
    void DragFrame(Game::BaseMergeStickmanController& stickman, const glm::vec3& point) {
        stickman.MoveTo(point);
        _world->StepFrames(1);
    }

private:
    Testing::TempDir _content;
    std::unique_ptr<Testing::TestWorld> _world;
    int _plates = 0;
};

// The rigid bodies of a stickman's ragdoll and its handle, found through its views.
template <class TView>
TView& ViewOf(Game::BaseMergeStickmanController& stickman) {
    for (const Engine::Ref<Game::MergeStickmanView>& view : stickman.Views())
        if (auto* found = dynamic_cast<TView*>(view.Get()))
            return *found;
    throw std::runtime_error("no such view");
}

}  // namespace StickmanTesting
