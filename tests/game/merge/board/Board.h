#pragma once
// A merge board built in code on a headless engine, as a level's scene holds it:
//
//   Board (PanelController)      at (0, 0, 10)
//     Plates (PanelPlatesView)
//       Plate0..Plate5 (PlateController, VFXPlateView; effects Busy, Match, Pair, Merge as
//       children)
//     Stickmen (StandInStickmenView)
//
// The stand-in view does what the board's stickman view does with the model, and no more:
// it creates stickmen for the inventory, for each purchase and for each merge result, hands
// them to the plates view, and destroys them when the board is cleared. The stickmen are empty
// stand-in kinds. BusLog records bus events by name.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/render/ParticleEffect.h"
#include "game/core/events/EventHolder.h"
#include "game/merge/BaseMergeStickmanController.h"
#include "game/merge/board/PanelController.h"
#include "game/merge/board/PanelPlatesView.h"
#include "game/merge/board/PlateController.h"
#include "game/merge/board/VFXPlateView.h"
#include "tests/support/BusLog.h"
#include "tests/support/TestWorld.h"

namespace Testing {

class StandInBaby final : public Game::BaseMergeStickmanController {};
class StandInFat final : public Game::BaseMergeStickmanController {};
class StandInTeenager final : public Game::BaseMergeStickmanController {};

class StandInStickmenView final : public Game::PanelView {
public:
    std::vector<Engine::Ref<Game::BaseMergeStickmanController>> stickmen;
    int initedCount = 0;

protected:
    void OnInitedEnable() override {
        Game::PanelModel& model = *Model();
        subscriptions +=
            model.OnMergeStickmanInit.Add({this, &StandInStickmenView::OnMergeStickmanInit});
        subscriptions +=
            model.OnMergeStickmenInited.Add({this, &StandInStickmenView::OnMergeStickmenInited});
        subscriptions +=
            model.OnMergeStickmanAdd.Add({this, &StandInStickmenView::OnMergeStickmanAdd});
        subscriptions += model.OnMergeStickman.Add({this, &StandInStickmenView::OnMergeStickman});
        subscriptions += model.OnClearPanel.Add({this, &StandInStickmenView::OnClearPanel});
    }

private:
    Game::BaseMergeStickmanController& Create(Engine::TypeId kind) {
        Engine::GameObject& object =
            GetEngine().CreateGameObject("Stickman " + kind.Name(), &GetTransform());
        Game::BaseMergeStickmanController* stickman = nullptr;
        if (kind == Engine::TypeOf<StandInBaby>())
            stickman = &object.AddComponent<StandInBaby>();
        else if (kind == Engine::TypeOf<StandInFat>())
            stickman = &object.AddComponent<StandInFat>();
        else
            stickman = &object.AddComponent<StandInTeenager>();
        stickmen.emplace_back(*stickman);
        return *stickman;
    }

    void OnMergeStickmanInit(const std::vector<Game::MergeStickmanDataResult>& results) {
        stickmen.clear();
        for (const Game::MergeStickmanDataResult& result : results)
            for (int i = 0; i < result.GetCount(); ++i)
                Create(result.GetMergeStickmanType());
        Model()->CallMergeStickmenPositioningEvent(stickmen);
    }
    void OnMergeStickmenInited() { ++initedCount; }
    void OnMergeStickmanAdd(const Game::MergeStickmanDataResult& result) {
        Model()->CallMergeStickmanPositioningEvent(Create(result.GetMergeStickmanType()));
    }
    void OnMergeStickman(Engine::TypeId kind, Game::PlateController& plate) {
        Model()->OnMergeStickmanPositioningToPlate.Invoke(Create(kind), plate);
        Model()->CallStickmanAddedMergeEvent(kind);
    }
    void OnClearPanel() {
        for (const auto& stickman : stickmen)
            if (stickman)
                Engine::DestroyImmediate(stickman->GetGameObject());
        stickmen.clear();
    }
};

// Records raises of the watched events as "<event> <kind>" while it lives.

struct PlateEffects {
    Engine::ParticleEffect* busy = nullptr;
    Engine::ParticleEffect* match = nullptr;
    Engine::ParticleEffect* pair = nullptr;
    Engine::ParticleEffect* merge = nullptr;
};

// One plate: PlateController and VFXPlateView on `object`, its four effects on children.
inline PlateEffects BuildPlate(Engine::GameEngine& engine, Engine::GameObject& object) {
    auto& controller = object.AddComponent<Game::PlateController>();
    auto& vfx = object.AddComponent<Game::VFXPlateView>();
    PlateEffects effects;
    Engine::ParticleEffect** slots[] = {&effects.busy, &effects.match, &effects.pair,
                                        &effects.merge};
    const char* names[] = {"Busy", "Match", "Pair", "Merge"};
    for (int i = 0; i < 4; ++i)
        *slots[i] = &engine.CreateGameObject(names[i], &object.GetTransform())
                         .AddComponent<Engine::ParticleEffect>();
    vfx.SetEffects(*effects.busy, *effects.match, *effects.pair, *effects.merge);
    controller.SetViews({vfx});
    return effects;
}

class Board {
public:
    static constexpr int plateCount = 6;
    static inline const glm::vec3 origin{0.0f, 0.0f, 10.0f};

    // `beforeActivation` may break the scene data before the board wakes.
    explicit Board(const std::function<void(Board&)>& beforeActivation = {}) {
        Engine::GameEngine& engine = world.GetEngine();
        root = &world.Create("Board");
        // Built switched off, as a scene is: everything wakes together once wired.
        root->SetActive(false);
        root->GetTransform().SetPosition(origin);
        panel = &root->AddComponent<Game::PanelController>();

        Engine::GameObject& platesObject = world.Create("Plates", &root->GetTransform());
        platesView = &platesObject.AddComponent<Game::PanelPlatesView>();
        Game::PlateUnitRefs plateRefs;
        for (int i = 0; i < plateCount; ++i) {
            Engine::GameObject& plate =
                world.Create("Plate" + std::to_string(i), &platesObject.GetTransform());
            plate.GetTransform().SetPosition(origin + glm::vec3(2.0f * i, 0.0f, 0.0f));
            effects.push_back(BuildPlate(engine, plate));
            plates.push_back(plate.GetComponent<Game::PlateController>());
            plateRefs.emplace_back(*plates.back());
        }
        platesView->SetPlateUnits(plateRefs);

        stickmenView =
            &world.Create("Stickmen", &root->GetTransform()).AddComponent<StandInStickmenView>();
        panel->SetViews({*platesView, *stickmenView});

        if (beforeActivation)
            beforeActivation(*this);
        root->SetActive(true);
    }

    Game::PanelModel& Model() { return panel->Model(); }

    // Plate index of each listed stickman; -1 for one without a plate.
    std::vector<int> PlateIndices() const {
        std::vector<int> indices;
        for (const auto& stickman : stickmenView->stickmen)
            indices.push_back(IndexOf(stickman ? stickman->GetPlateUnit() : nullptr));
        return indices;
    }
    int IndexOf(const Game::PlateController* plate) const {
        for (int i = 0; i < plateCount; ++i)
            if (plates[i] == plate)
                return i;
        return -1;
    }
    // One letter per plate, in index order: 'o' free, 'x' busy.
    std::string Occupancy() const {
        std::string text;
        for (const Game::PlateController* plate : plates)
            text += plate->IsItFree() ? 'o' : 'x';
        return text;
    }

    TestWorld world;
    Engine::GameObject* root = nullptr;
    Game::PanelController* panel = nullptr;
    Game::PanelPlatesView* platesView = nullptr;
    StandInStickmenView* stickmenView = nullptr;
    std::vector<Game::PlateController*> plates;
    std::vector<PlateEffects> effects;
};

}  // namespace Testing
