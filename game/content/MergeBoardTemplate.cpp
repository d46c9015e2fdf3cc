/*
 * Registers the "MergeBoard" template, which builds the board on which stickmen are merged. The
 * layout is read and checked once from the board's JSON file, then shared by every board built
 * from it. BuildBoard makes the plates first, then the drag surface and the bounds, and last the
 * panel views and their controller, which need references to what was made before.
 */
#include "game/content/MergeBoardTemplate.h"

#include <cstdint>
#include <memory>

#include "engine/core/GameEngine.h"
#include "engine/core/Json.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/tween/Ease.h"
#include "game/content/Looks.h"
#include "game/merge/board/BoardBounds.h"
#include "game/merge/board/HighlightPlateView.h"
#include "game/merge/board/MergeRewardView.h"
#include "game/merge/board/MergeStickmenView.h"
#include "game/merge/board/PanelController.h"
#include "game/merge/board/PanelPlatesView.h"
#include "game/merge/board/PlateController.h"
#include "game/merge/board/TutorialMergeView.h"
#include "game/merge/board/VFXPlateView.h"

namespace Game {

namespace {

// The layers of content/config/PhysicsSettings.json.
constexpr int kPlateLayer = 8;
// Carried by the drag surface alone, so a physics query can pick it out from the plates by layer.
constexpr int kMergeInputLayer = 10;
constexpr float kMergeBurstHeight = 0.9f;  // metres above the plate

// The board as its file describes it. Positions are local to the board's root, and the tutorial
// fields are indices into `plates`, range-checked by ReadLayout so that BuildBoard can use them
// directly.
struct BoardLayout {
    glm::vec3 plateSize{1.0f};
    std::vector<glm::vec3> plates;
    std::size_t tutorialDefaultPlate = 0;
    std::vector<std::size_t> tutorialPlateQueue;
    glm::vec3 dragCenter{0.0f};
    glm::vec3 dragSize{10.0f};
    // Above the plates' tops: the tallest stickman standing there.
    float viewHeadroom = 0.0f;
    float viewPadding = 0.0f;
};

// Reads and checks the whole layout. The plates come first, because the limits of the tutorial
// indices depend on how many there are.
BoardLayout ReadLayout(const Engine::JsonReader& json) {
    BoardLayout layout;
    layout.plateSize = json["plateSize"].Vector3();
    for (const auto& plate : json["plates"].Elements())
        layout.plates.push_back(plate.Vector3());
    if (layout.plates.empty())
        json["plates"].Fail("at least one plate");
    // Safe to compute only after the empty check, which rules out -1. With five plates the allowed
    // indices are 0 to 4.
    const int last = static_cast<int>(layout.plates.size()) - 1;
    layout.tutorialDefaultPlate =
        static_cast<std::size_t>(json["tutorialDefaultPlate"].Int(0, last));
    for (const auto& index : json["tutorialPlateQueue"].Elements())
        layout.tutorialPlateQueue.push_back(static_cast<std::size_t>(index.Int(0, last)));
    // Only the length is checked: the same plate may stand in the queue twice.
    if (layout.tutorialPlateQueue.size() < 2)
        json["tutorialPlateQueue"].Fail("at least the two plates of the tutorial's purchases");
    layout.dragCenter = json["dragSurface"]["center"].Vector3();
    layout.dragSize = json["dragSurface"]["size"].Vector3();
    const auto& view = json["view"];
    layout.viewHeadroom = view["headroom"].Float(0.0f, 100.0f);
    layout.viewPadding = view["padding"].Float(0.0f, 0.45f);
    return layout;
}

// The look of a plate's effects, by their order in VFXPlateView: busy, match, pair, merge. The
// first three drift up off the plate for as long as they play; the merge is one burst that falls
// back (it outlives the drag that made it, so it stays up a little longer).
void DressEffect(Engine::ParticleEffect& effect, int kind) {
    struct Look {
        glm::vec4 color;
        float rate, lifetime, speed, spread, gravity, size;
    };
    static const Look looks[3] = {
        {{1.0f, 1.0f, 1.0f, 0.8f}, 12.0f, 0.8f, 0.6f, 0.25f, -0.3f, 0.08f},
        {{0.45f, 1.0f, 0.45f, 0.9f}, 20.0f, 0.9f, 0.9f, 0.25f, -0.2f, 0.1f},
        {{1.0f, 0.85f, 0.3f, 0.85f}, 8.0f, 1.0f, 0.5f, 0.3f, -0.2f, 0.09f},
    };
    // Seeds run from 1 to 4 by kind, so the effects of one plate differ from each other while the
    // same effect has the same seed on every plate.
    effect.SetSeed(static_cast<std::uint32_t>(kind + 1));
    // Kinds 0 to 2 take their row of the table and leave; kind 3, the merge, is set up below.
    if (kind < 3) {
        const Look& look = looks[kind];
        effect.SetColor(look.color);
        effect.SetEmissionRate(look.rate);
        effect.SetLifetime(look.lifetime);
        effect.SetStartSpeed(look.speed);
        effect.SetSpread(look.spread);
        effect.SetGravity(look.gravity);
        effect.SetStartSize(look.size);
        return;
    }
    effect.SetColor({1.0f, 0.62f, 0.15f, 1.0f});
    // No steady emission: the particles come from the burst count alone.
    effect.SetEmissionRate(0.0f);
    // A merge's burst takes the new kind's colour (MergeRewardView).
    effect.SetBurstCount(44);
    // Room for two overlapping bursts, 88 particles; a third would need 132 and pass the limit.
    effect.SetMaxParticles(120);
    effect.SetDuration(0.1f);
    effect.SetLifetime(1.4f);
    effect.SetStartSpeed(3.4f);
    effect.SetSpread(0.65f);
    effect.SetGravity(5.5f);
    effect.SetStartSize(0.2f);
    effect.SetEndSize(0.35f);
}

// Builds one board under `root`. The layout must hold at least one plate and valid indices, as
// ReadLayout ensures, since nothing is checked again here.
void BuildBoard(const BoardLayout& layout, Engine::GameObject& root) {
    Engine::GameEngine& engine = root.GetEngine();
    Engine::Transform& board = root.GetTransform();

    std::vector<Engine::Ref<PlateController>> plates;
    for (std::size_t i = 0; i < layout.plates.size(); ++i) {
        Engine::GameObject& object = engine.CreateGameObject("Plate " + std::to_string(i), &board);
        object.GetTransform().SetLocalPosition(layout.plates[i]);
        object.SetLayer(kPlateLayer);
        // The collider sits on the unscaled plate object and takes the same size as the look, so
        // what is seen and what is hit match.
        object.AddComponent<Engine::BoxCollider>().SetSize(layout.plateSize);
        Engine::MeshRenderer& look =
            AddLook(object.GetTransform(), Engine::PrimitiveType::Box, "Plate", layout.plateSize);
        auto& plate = object.AddComponent<PlateController>();
        auto& vfx = object.AddComponent<VFXPlateView>();
        auto& highlight = object.AddComponent<HighlightPlateView>();
        highlight.SetLook(look, engine.GetResources().Load<Engine::Material>("PlateHighlight"));
        Engine::ParticleEffect* effects[4];
        // This order is a contract: the index picks the look in DressEffect, and SetEffects below
        // takes the four in the same order. Moving one means changing all three places.
        const char* names[] = {"Busy", "Match", "Pair", "Merge"};
        for (int e = 0; e < 4; ++e) {
            effects[e] = &engine.CreateGameObject(names[e], &object.GetTransform())
                              .AddComponent<Engine::ParticleEffect>();
            DressEffect(*effects[e], e);
        }
        // The merge bursts from the new stickman's chest, so its body does not hide the burst.
        effects[3]->GetTransform().SetLocalPosition({0.0f, kMergeBurstHeight, 0.0f});
        vfx.SetEffects(*effects[0], *effects[1], *effects[2], *effects[3]);
        plate.SetViews({Engine::Ref<PlateView>(vfx), Engine::Ref<PlateView>(highlight)});
        // Keeps the file's order, so an index from the layout finds the same plate in this list.
        plates.emplace_back(plate);
    }

    Engine::GameObject& surface = engine.CreateGameObject("Drag Surface", &board);
    surface.SetLayer(kMergeInputLayer);
    surface.GetTransform().SetLocalPosition(layout.dragCenter);
    surface.AddComponent<Engine::BoxCollider>().SetSize(layout.dragSize);
    AddLook(surface.GetTransform(), Engine::PrimitiveType::Box, "Ground", layout.dragSize);

    // The plates' bounds and the room above them for the stickmen standing there.
    glm::vec3 low(layout.plates.front() - layout.plateSize * 0.5f);
    glm::vec3 high(layout.plates.front() + layout.plateSize * 0.5f);
    // Grows the box to take in each plate's full extent, not just its centre. Plates 1 wide at x =
    // -1 and x = 1 give -1.5 to 1.5, so a centre of 0 and a width of 3.
    for (const glm::vec3& plate : layout.plates) {
        low = glm::min(low, plate - layout.plateSize * 0.5f);
        high = glm::max(high, plate + layout.plateSize * 0.5f);
    }
    // Only the top is raised, so the centre passed on below moves up by half the headroom: a
    // headroom of 2 lifts it by 1.
    high.y += layout.viewHeadroom;
    root.AddComponent<BoardBounds>().Set((low + high) * 0.5f, high - low, layout.viewPadding);

    Engine::GameObject& stickmen = engine.CreateGameObject("Stickmen", &board);

    auto& platesView = root.AddComponent<PanelPlatesView>();
    // The list is passed on but must stay intact here, because the tutorial's plates are looked up
    // in it further down.
    platesView.SetPlateUnits(plates);
    auto& stickmenView = root.AddComponent<MergeStickmenView>();
    stickmenView.SetMergeStickmenParent(stickmen.GetTransform());
    auto& tutorialView = root.AddComponent<TutorialMergeView>();
    std::vector<Engine::Ref<PlateController>> queue;
    for (std::size_t index : layout.tutorialPlateQueue)
        queue.push_back(plates[index]);
    tutorialView.SetPlates(*plates[layout.tutorialDefaultPlate], std::move(queue));
    auto& rewardView = root.AddComponent<MergeRewardView>();
    rewardView.SetLabel(&AddFloatingLabel(board, "MergeNames", 56.0f));
    // Added last, once the four views it is given exist and have been set up.
    root.AddComponent<PanelController>().SetViews(
        {Engine::Ref<PanelView>(platesView), Engine::Ref<PanelView>(stickmenView),
         Engine::Ref<PanelView>(tutorialView), Engine::Ref<PanelView>(rewardView)});
}

}  // namespace

// The file is read here rather than when a board is built, so a fault in it shows at registration.
// Call this before anything asks for the "MergeBoard" template.
void RegisterMergeBoardTemplates(Engine::GameEngine& engine) {
    const std::filesystem::path file =
        engine.GetResources().ContentDir() / "board" / "MergeBoard.json";
    const nlohmann::json document = Engine::ParseJsonFile(file);
    // The template outlives this function, so its callback shares ownership of the layout; being
    // const, no board can change it for the next one.
    auto layout = std::make_shared<const BoardLayout>(
        ReadLayout(Engine::JsonReader(document, file.string())));
    engine.GetTemplates().Register(
        {"MergeBoard", [layout](Engine::GameObject& root) { BuildBoard(*layout, root); }});
}

}  // namespace Game
