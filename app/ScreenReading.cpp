/*
 * Reads the engine's live objects into a plain SeenScreen that describes what is shown and where,
 * in screen pixels. LookAtScreen passes one SeenScreen through ReadWidgets, ReadBoard and
 * ReadStructure, which fill separate parts of it. A missing UI controller, board or camera leaves
 * its part at the defaults and does not stop the rest. Find and Shows then search the collected
 * widgets without going back to the engine.
 */
#include "app/ScreenReading.h"

#include <map>

#include "engine/core/GameEngine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/merge/BaseMergeStickmanController.h"
#include "game/merge/board/PanelPlatesView.h"
#include "game/merge/board/PlateController.h"
#include "game/screens/UIController.h"
#include "game/structure/BuildStickmanController.h"
#include "game/throwing/BaseThrowStickmanController.h"
#include "game/throwing/TargetSphere.h"

namespace App {

namespace {

// How far above a plate a finger presses to take the stickman on it, metres: its body, not its
// feet.
constexpr float kGripHeight = 0.3f;

// Lists the objects below the UI controller that carry a button, a text or an image, in the order
// the engine returns them.
void ReadWidgets(Engine::GameEngine& engine, SeenScreen& seen) {
    auto* ui = engine.FindObjectOfType<Game::UIController>();
    if (ui == nullptr)
        return;
    // Set before any widget is read, so that a UI showing nothing differs from no UI at all.
    seen.hasScreens = true;
    const Engine::Transform& root = ui->GetTransform();
    for (const Engine::RectTransform* rect :
         ui->GetGameObject().GetComponentsInChildren<Engine::RectTransform>()) {
        const Engine::GameObject& object = rect->GetGameObject();
        const auto* button = object.GetComponent<Engine::Button>();
        const auto* text = object.GetComponent<Engine::Text>();
        const auto* image = object.GetComponent<Engine::Image>();
        // A rectangle with none of the three only lays out others and is left out.
        if (button == nullptr && text == nullptr && image == nullptr)
            continue;
        // The screen a widget belongs to is the child of the controller's object above it.
        const Engine::Transform* screen = &rect->GetTransform();
        // Climbs until the parent is the controller's object: for BuyButton in a panel in
        // MenuScreen it stops at MenuScreen. The null test ends the climb for a rectangle that is
        // not below that object, such as its own.
        while (screen->Parent() != nullptr && screen->Parent() != &root)
            screen = screen->Parent();
        SeenWidget widget;
        widget.screen = screen->GetGameObject().Name();
        widget.name = object.Name();
        // An object with several of these components takes the first that fits, so a button with a
        // background image is a "Button".
        widget.kind = button != nullptr ? "Button" : text != nullptr ? "Text" : "Image";
        if (button != nullptr) {
            // Joins the button's label parts with single spaces and skips empty ones: "BUY", ""
            // and "60" give "BUY 60". A part with its own rectangle is listed as a Text widget as
            // well.
            for (const Engine::Text* part : object.GetComponentsInChildren<Engine::Text>())
                if (!part->GetText().empty())
                    widget.text += (widget.text.empty() ? "" : " ") + part->GetText();
        } else if (text != nullptr) {
            widget.text = text->GetText();
        }
        const Engine::UiRect area = rect->ScreenRect();
        widget.rect = {area.min.x, area.min.y, area.size.x, area.size.y};
        widget.interactable = button != nullptr && button->IsHitTarget();
        // Read for any object with an image, whatever its kind, so a button's image gives its fill
        // too.
        if (image != nullptr)
            widget.fill = image->FillAmount();
        seen.widgets.push_back(std::move(widget));
    }
    // Without a canvas on the controller's own object the size is 0 by 0.
    const auto* canvas = ui->GetGameObject().GetComponent<Engine::Canvas>();
    seen.size = canvas != nullptr ? canvas->ScreenSize() : glm::ivec2(0);
}

// The camera may be null here: the plates are still listed with their kinds, but without screen
// positions.
void ReadBoard(Engine::GameEngine& engine, const Engine::Camera* camera, SeenScreen& seen) {
    auto* board = engine.FindObjectOfType<Game::PanelPlatesView>();
    if (board == nullptr)
        return;
    seen.hasBoard = true;
    // Stickmen know their plate, so this turns the link round once, before the plates are walked.
    // If two name the same plate, the later one wins.
    std::map<const Game::PlateController*, std::string> standing;
    for (auto* stickman : engine.FindObjectsOfType<Game::BaseMergeStickmanController>())
        if (const Game::PlateController* plate = stickman->GetPlateUnit())
            standing[plate] = stickman->GetMergeStickmanType().Name();
    // Counts empty references too: with the second of three plates gone, the others keep the
    // indices 0 and 2.
    int index = 0;
    for (const auto& ref : board->PlateUnits()) {
        SeenPlate plate;
        plate.index = index++;
        const Game::PlateController* controller = ref.Get();
        plate.exists = controller != nullptr;
        if (controller != nullptr) {
            // Whether the plate is free is the plate's own word, while the kind comes from the
            // stickmen; the two are not checked against each other.
            plate.free = controller->IsItFree();
            auto found = standing.find(controller);
            if (found != standing.end())
                plate.kind = found->second;
            if (camera != nullptr) {
                // The depth is dropped, so unlike in ReadStructure a plate behind the camera still
                // gets a point.
                const glm::vec3 at = controller->GetTransform().Position();
                plate.screen = glm::vec2(camera->WorldToScreenPoint(at));
                plate.grip =
                    glm::vec2(camera->WorldToScreenPoint(at + glm::vec3(0.0f, kGripHeight, 0.0f)));
            }
            // Without a child of this name, or without an effect on it, pairShown keeps its
            // default.
            if (const Engine::Transform* pair = controller->GetTransform().Find("Pair"))
                if (const auto* effect =
                        pair->GetGameObject().GetComponent<Engine::ParticleEffect>())
                    plate.pairShown = effect->IsPlaying();
        }
        seen.plates.push_back(std::move(plate));
    }
}

// Takes the camera by reference because nothing here can be told without one. Points with a depth
// of zero or less are not in front of the camera and are dropped.
void ReadStructure(Engine::GameEngine& engine, const Engine::Camera& camera, SeenScreen& seen) {
    for (const auto* figure : engine.FindObjectsOfType<Game::BuildStickmanController>()) {
        // An activated figure no longer counts as standing.
        if (figure->IsItActivated())
            continue;
        const glm::vec3 point = camera.WorldToScreenPoint(figure->GetTransform().Position());
        if (point.z > 0.0f)
            seen.standingFigures.push_back(point);
    }
    for (const auto* stickman : engine.FindObjectsOfType<Game::BaseThrowStickmanController>()) {
        if (!stickman->IsLimitsActivated())
            continue;
        // The body's centre is preferred, and the object's own position serves when there is no
        // such reference.
        const Engine::Ref<Engine::Transform> body = stickman->GetBodyCenter();
        const glm::vec3 at = body ? body->Position() : stickman->GetTransform().Position();
        const glm::vec3 point = camera.WorldToScreenPoint(at);
        if (point.z > 0.0f)
            seen.thrownStickmen.push_back(point);
    }
    // There is room for one marker, so if several are drawn the last one found is kept. Its place
    // is that of the drawn mesh, not of the marker object.
    for (const auto* marker : engine.FindObjectsOfType<Game::TargetSphere>()) {
        const Engine::MeshRenderer* look = marker->GetTargetSphereMR();
        if (look == nullptr || !look->IsDrawn())
            continue;
        const glm::vec3 point = camera.WorldToScreenPoint(look->GetTransform().Position());
        if (point.z > 0.0f)
            seen.aimMarker = glm::vec2(point);
    }
}

}  // namespace

// Gives the first match in list order, or null. An empty screen name matches any screen. The
// pointer leads into the widget list, so it is good only while this SeenScreen lives and the list
// is unchanged.
const SeenWidget* SeenScreen::Find(std::string_view name, std::string_view screen) const {
    for (const SeenWidget& widget : widgets)
        if (widget.name == name && (screen.empty() || widget.screen == screen))
            return &widget;
    return nullptr;
}

// A screen counts as shown when at least one listed widget belongs to it, so one made of bare
// layout rectangles does not.
bool SeenScreen::Shows(std::string_view screen) const {
    for (const SeenWidget& widget : widgets)
        if (widget.screen == screen)
            return true;
    return false;
}

SeenScreen LookAtScreen(Engine::GameEngine& engine) {
    SeenScreen seen;
    const Engine::Camera* camera = Engine::Camera::Main();
    ReadWidgets(engine, seen);
    ReadBoard(engine, camera, seen);
    // ReadBoard copes with a missing camera itself, but ReadStructure needs one, so the test is
    // made here.
    if (camera != nullptr)
        ReadStructure(engine, *camera, seen);
    return seen;
}

}  // namespace App
