#pragma once
// What a player sees on the screen at the end of a frame, in screen pixels (origin bottom left,
// y up: the coordinates of input scripts): the widgets of the screens shown, the board's plates
// with the stickman standing on each and the pairs it marks as able to merge, the structure's
// figures still standing, and the landing marker of the flight preview. The report of `--report`
// and the autoplay bot both read the game through this, and only through this.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {
class GameEngine;
}

namespace App {

struct SeenWidget {
    // The screen it belongs to ("MenuScreen") and its own name ("BuyButton").
    std::string screen;
    std::string name;
    // "Button", "Text" or "Image".
    std::string kind;
    // A text's text; a button's labels joined by spaces.
    std::string text;
    // x, y of the bottom left corner, width, height.
    glm::vec4 rect{0.0f};
    // A button a press can land on now.
    bool interactable = false;
    // How much of an image is filled (a bar), 0 to 1; 1 for other widgets.
    float fill = 1.0f;

    glm::vec2 Centre() const { return {rect.x + rect.z / 2, rect.y + rect.w / 2}; }
};

struct SeenPlate {
    int index = 0;
    // False for an entry of the board's list that no longer exists.
    bool exists = true;
    bool free = true;
    // The kind standing on it ("BabyMergeStickman"), empty when none.
    std::string kind;
    // The plate's centre, and the point a finger presses to take its stickman (a little above).
    std::optional<glm::vec2> screen;
    std::optional<glm::vec2> grip;
    // The board marks the stickmen that can merge with another one.
    bool pairShown = false;
};

struct SeenScreen {
    // Null when there is no screen controller.
    bool hasScreens = false;
    glm::ivec2 size{0};
    // Every widget shown, in drawing order (later is on top).
    std::vector<SeenWidget> widgets;
    // Null when there is no board.
    bool hasBoard = false;
    std::vector<SeenPlate> plates;
    // Figures of the structure still standing, in front of the camera: x, y and the depth.
    std::vector<glm::vec3> standingFigures;
    // The preview's landing marker while it is shown.
    std::optional<glm::vec2> aimMarker;
    // Stickmen thrown and still in play (flying, or lying where they landed): x, y and depth.
    std::vector<glm::vec3> thrownStickmen;

    // The first widget shown of that name (on that screen, when given), or nullptr.
    const SeenWidget* Find(std::string_view name, std::string_view screen = {}) const;
    // Whether any widget of that screen is shown.
    bool Shows(std::string_view screen) const;
};

// Looks at the current frame. Cheap enough to call every frame; walks the screens, the board and
// the structure once each.
SeenScreen LookAtScreen(Engine::GameEngine& engine);

}  // namespace App
