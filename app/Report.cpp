#include "app/Report.h"

#include <fstream>
#include <map>
#include <stdexcept>

#include "engine/core/GameEngine.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "game/camera/CameraController.h"
#include "game/core/level/LevelController.h"
#include "game/core/storage/StorageKeys.h"
#include "game/merge/BaseMergeStickmanController.h"
#include "game/merge/board/PanelPlatesView.h"
#include "game/merge/board/PlateController.h"
#include "game/screens/UIController.h"
#include "game/throwing/PlayerStatesController.h"

namespace App {

namespace {

template <class TController>
nlohmann::json StateOf(Engine::GameEngine& engine) {
    auto* controller = engine.FindObjectOfType<TController>();
    if (controller == nullptr || controller->CurrentState() == nullptr) return nullptr;
    return Engine::TypeId::OfObject(*controller->CurrentState()).Name();
}

nlohmann::json Plates(Engine::GameEngine& engine) {
    auto* board = engine.FindObjectOfType<Game::PanelPlatesView>();
    if (board == nullptr) return nullptr;
    std::map<const Game::PlateController*, std::string> standing;
    for (auto* stickman : engine.FindObjectsOfType<Game::BaseMergeStickmanController>())
        if (const Game::PlateController* plate = stickman->GetPlateUnit())
            standing[plate] = stickman->GetMergeStickmanType().Name();
    Engine::Camera* camera = Engine::Camera::Main();
    nlohmann::json plates = nlohmann::json::array();
    int index = 0;
    for (const auto& ref : board->PlateUnits()) {
        nlohmann::json entry = {{"index", index++}};
        if (const Game::PlateController* plate = ref.Get()) {
            entry["free"] = plate->IsItFree();
            auto found = standing.find(plate);
            entry["kind"] = found == standing.end() ? nlohmann::json(nullptr) : nlohmann::json(found->second);
            if (camera != nullptr) {
                const glm::vec3 screen = camera->WorldToScreenPoint(plate->GetTransform().Position());
                entry["screen"] = {screen.x, screen.y};
            } else {
                entry["screen"] = nullptr;
            }
        }
        plates.push_back(std::move(entry));
    }
    return plates;
}

}  // namespace

nlohmann::json BuildReport(Engine::GameEngine& engine, int frames) {
    nlohmann::json store = nlohmann::json::object();
    for (std::string_view key : Game::StorageKeys::All())
        store[std::string(key)] = engine.GetStore().GetInt(key);
    return {
        {"frames", frames},
        {"controllers",
         {{"LevelController", StateOf<Game::LevelController>(engine)},
          {"PlayerStatesController", StateOf<Game::PlayerStatesController>(engine)},
          {"CameraController", StateOf<Game::CameraController>(engine)},
          {"UIController", StateOf<Game::UIController>(engine)}}},
        {"store", std::move(store)},
        {"plates", Plates(engine)},
    };
}

void WriteReport(const std::filesystem::path& file, const nlohmann::json& report) {
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << report.dump(2) << "\n";
    out.flush();
    if (!out) throw std::runtime_error(file.string() + ": the report could not be written");
}

}  // namespace App
