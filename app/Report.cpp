/*
 * Gathers the state of a finished run into one JSON value and writes it to a file, as two separate
 * steps. BuildReport takes a single SeenScreen, from which the plates and widgets are both told,
 * and asks the engine directly for the controllers, labels, level flow, store and settings. Things
 * that do not exist mostly become null, so that a reader can tell "none" from an empty list or a
 * zero.
 */
#include "app/Report.h"

#include <cmath>
#include <fstream>
#include <stdexcept>
#include "app/ScreenReading.h"

#include "engine/core/GameEngine.h"
#include "engine/fracture/FractureConnectivity.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/FloatingText.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraController.h"
#include "game/core/events/Events.h"
#include "game/core/storage/SettingsStorage.h"
#include "game/core/storage/StorageKeys.h"
#include "game/flow/level/LevelController.h"
#include "game/flow/level/LevelMergeState.h"
#include "game/screens/UIController.h"
#include "game/structure/BuildUnit.h"
#include "game/structure/GarbageCollector.h"
#include "game/throwing/PlayerRotationView.h"
#include "game/throwing/PlayerStatesController.h"

namespace App {

namespace {

// Finds the controller by its type and gives the type name of the state it is in. A missing
// controller and one that has not entered a state both give null, so the report does not tell them
// apart.
template <class TController>
nlohmann::json StateOf(Engine::GameEngine& engine) {
    auto* controller = engine.FindObjectOfType<TController>();
    if (controller == nullptr || controller->CurrentState() == nullptr)
        return nullptr;
    return Engine::TypeId::OfObject(*controller->CurrentState()).Name();
}

// No board gives null, while a board without plates gives an empty array.
nlohmann::json Plates(const SeenScreen& seen) {
    if (!seen.hasBoard)
        return nullptr;
    nlohmann::json plates = nlohmann::json::array();
    for (const SeenPlate& plate : seen.plates) {
        // A plate that no longer exists keeps its entry with the index alone, so positions in the
        // array still match the board's numbering.
        nlohmann::json entry = {{"index", plate.index}};
        if (plate.exists) {
            entry["free"] = plate.free;
            // Both branches are wrapped as JSON because a null pointer and a string have no common
            // type for the conditional. An empty kind means that no stickman was found on the
            // plate.
            entry["kind"] =
                plate.kind.empty() ? nlohmann::json(nullptr) : nlohmann::json(plate.kind);
            entry["screen"] = plate.screen ? nlohmann::json({plate.screen->x, plate.screen->y})
                                           : nlohmann::json(nullptr);
        }
        plates.push_back(std::move(entry));
    }
    return plates;
}

// The screens: the screen controller's state and every widget shown, in draw order, with its
// rectangle in screen pixels (origin bottom left, y up: the input script's coordinates).
nlohmann::json Screens(Engine::GameEngine& engine, const SeenScreen& seen) {
    if (!seen.hasScreens)
        return nullptr;
    // Made as an array from the start, since a default JSON value would be written as null when no
    // widget is shown.
    nlohmann::json widgets = nlohmann::json::array();
    for (const SeenWidget& widget : seen.widgets)
        widgets.push_back({{"screen", widget.screen},
                           {"kind", widget.kind},
                           {"name", widget.name},
                           {"text", widget.text},
                           {"rect", {widget.rect.x, widget.rect.y, widget.rect.z, widget.rect.w}},
                           {"interactable", widget.interactable}});
    // "screen" has two meanings here: the size in pixels at this level, and the name of the owning
    // screen inside a widget.
    return {{"state", StateOf<Game::UIController>(engine)},
            {"screen", {seen.size.x, seen.size.y}},
            {"widgets", std::move(widgets)}};
}

// The floating labels showing now (a merge's new kind over the board, "Hold to aim" by the
// finger), with their rectangles in screen pixels from the bottom left.
nlohmann::json FloatingTexts(Engine::GameEngine& engine) {
    // Unlike the plates and screens, having no labels gives an empty array and not null.
    nlohmann::json labels = nlohmann::json::array();
    for (const Engine::FloatingText* label : engine.FindObjectsOfType<Engine::FloatingText>()) {
        const auto* rect = label->GetComponent<Engine::RectTransform>();
        if (!label->IsShowing() || rect == nullptr)
            continue;
        // Written as corner and size, not as two corners: a minimum of (100, 900) and a size of
        // (200, 40) become [100, 900, 200, 40].
        const Engine::UiRect area = rect->ScreenRect();
        labels.push_back({{"text", label->ShownText()},
                          {"rect", {area.min.x, area.min.y, area.size.x, area.size.y}}});
    }
    return labels;
}

// The level flow of the current level: its controllers' states, the destruction as the in-game
// screen shows it, the clean-up's counts, the rig's stickmen left and aim, and each build unit's
// pieces.
// Counts the throw phase has not produced yet are null.
nlohmann::json LevelFlow(Engine::GameEngine& engine) {
    using namespace Game::Events;
    auto* level = engine.FindObjectOfType<Game::LevelController>();
    // True once the level is in some state other than merging. Without a level or a state it is
    // false, which turns the destruction, the stickmen left and the aim below into null.
    const bool thrown =
        level != nullptr && level->CurrentState() != nullptr &&
        Engine::TypeId::OfObject(*level->CurrentState()) != Engine::TypeOf<Game::LevelMergeState>();
    nlohmann::json units = nlohmann::json::array();
    int figures = 0;
    for (auto* unit : engine.FindObjectsOfType<Game::BuildUnit>()) {
        // Counted for the unit and added to the total, so figuresTotal is the sum of the "figures"
        // entries.
        const int count = static_cast<int>(unit->GetBuildingStickmen().size());
        figures += count;
        nlohmann::json entry = {{"name", unit->GetGameObject().Name()}, {"figures", count}};
        // A unit without fracture data has neither piece count; the keys are left out, not set to
        // null.
        if (const Engine::FractureConnectivity* block = unit->FractureConnectivity()) {
            entry["piecesFixed"] = block->FixedPieceCount();
            entry["piecesFree"] = block->FreePieceCount();
        }
        units.push_back(std::move(entry));
    }
    // The figure comes from the last progress event, the source the in-game screen follows, and is
    // not computed again here. The pointer is null when there is no such event.
    const auto* percent =
        Game::EventHolder<LevelEvents::OnDestuctionProgressUpdate>::CurrentInfoState();
    const auto* left = Game::EventHolder<PlayerEvents::OnStickmanCountUpdate>::CurrentInfoState();
    const auto* collector = engine.FindObjectOfType<Game::GarbageCollector>();
    const auto* rotation = engine.FindObjectOfType<Game::PlayerRotationView>();
    // Thousandths of a degree: enough to compare runs, short enough to read.
    const auto degrees = [](float value) { return std::round(value * 1000.0) / 1000.0; };
    // Stays null while merging or when there is no rotation view.
    nlohmann::json aim = nullptr;
    if (thrown && rotation != nullptr) {
        const glm::vec2 angles = rotation->GetAimAngles();
        // The rounding is done in double: 12.34567 becomes 12346 and then 12.346. In float the
        // same value would be printed with a long tail of digits.
        aim = {{"pitch", degrees(angles.x)}, {"yaw", degrees(angles.y)}};
    }
    // The controllers repeat the four entries of the report's top level, so a controller added in
    // one place belongs in the other too. During the throw a missing progress event counts as 0
    // percent, but a missing stickman count stays null.
    return {
        {"controllers",
         {{"LevelController", StateOf<Game::LevelController>(engine)},
          {"PlayerStatesController", StateOf<Game::PlayerStatesController>(engine)},
          {"CameraController", StateOf<Game::CameraController>(engine)},
          {"UIController", StateOf<Game::UIController>(engine)}}},
        {"destructionPercent",
         thrown ? nlohmann::json(percent != nullptr ? percent->GetPercent() : 0.0f)
                : nlohmann::json(nullptr)},
        {"figuresTotal", figures},
        {"ragdollsActivated", collector != nullptr
                                  ? nlohmann::json(collector->ActivatedStickmenSum())
                                  : nlohmann::json(nullptr)},
        {"ragdollsWaiting",
         collector != nullptr ? nlohmann::json(collector->QueuedCount()) : nlohmann::json(nullptr)},
        {"stickmenInRig",
         thrown && left != nullptr ? nlohmann::json(left->GetValue()) : nlohmann::json(nullptr)},
        {"rigAim", std::move(aim)},
        {"buildUnits", std::move(units)},
    };
}

}  // namespace

// Reads the engine without running a frame, so all the sections describe the same moment.
nlohmann::json BuildReport(Engine::GameEngine& engine, int frames) {
    const SeenScreen seen = LookAtScreen(engine);
    // An object from the start, so that it is written as {} and not null if there are no keys.
    nlohmann::json store = nlohmann::json::object();
    for (std::string_view key : Game::StorageKeys::All())
        store[std::string(key)] = engine.GetStore().GetInt(key);
    // As the game reads them: the default for a key never written, a stored value in range.
    nlohmann::json settings = nlohmann::json::object();
    const Game::SettingsStorage stored(engine.GetStore());
    for (const Game::SettingDefinition& setting : Game::SettingsKeys::All())
        settings[std::string(setting.key)] = stored.Get(setting);
    // The order here does not reach the file: this JSON type sorts its keys by name, which keeps
    // two reports easy to compare.
    return {
        {"frames", frames},
        {"controllers",
         {{"LevelController", StateOf<Game::LevelController>(engine)},
          {"PlayerStatesController", StateOf<Game::PlayerStatesController>(engine)},
          {"CameraController", StateOf<Game::CameraController>(engine)},
          {"UIController", StateOf<Game::UIController>(engine)}}},
        {"store", std::move(store)},
        {"settings", std::move(settings)},
        {"paused", engine.GetTime().IsPaused()},
        {"plates", Plates(seen)},
        {"screens", Screens(engine, seen)},
        {"floatingTexts", FloatingTexts(engine)},
        {"levelFlow", LevelFlow(engine)},
    };
}

// Replaces an existing file. A bare file name has no parent folder, so none is made for it.
void WriteReport(const std::filesystem::path& file, const nlohmann::json& report) {
    // Not looked at: if the folder is missing after this, opening the file fails and the test at
    // the end reports it.
    std::error_code ignored;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << report.dump(2) << "\n";
    // Pushes the buffered text out first, so that a full disk is noticed. The one test then covers
    // opening, writing and flushing.
    out.flush();
    if (!out)
        throw std::runtime_error(file.string() + ": the report could not be written");
}

}  // namespace App
