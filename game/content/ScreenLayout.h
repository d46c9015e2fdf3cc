#pragma once
// The shared parts of the screens' templates: the layout records that content/ui/*.json describe
// (a rectangle, a label, a panel, a button, a hint), their readers, which check every field and
// name the file and the JSON pointer of a bad one, and the builders that make the widgets. The
// screens (ScreenTemplates.cpp) and the overlays (OverlayTemplates.cpp) are made of them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameEngine.h"
#include "engine/core/Json.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Game::ScreenLayout {

using Engine::JsonReader;

// ---- Layout records ---------------------------------------------------------------------------

struct RectLayout {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

struct LabelLayout {
    RectLayout rect;
    std::string text;
    float fontSize = 36.0f;
    glm::vec4 color{1.0f};
    bool bold = false;
    Engine::TextAlignment align = Engine::TextAlignment::Center;
    Engine::TextEffect effect = Engine::TextEffect::None;
    glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.75f};
    float effectDistance = 2.0f;
};

struct PanelLayout {
    RectLayout rect;
    glm::vec4 color{1.0f};
};

struct LipLayout {
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    float border = 0.0f;
    float depth = 0.0f;
};

struct ButtonLayout {
    RectLayout rect;
    glm::vec4 color{1.0f};
    std::optional<std::pair<glm::vec4, glm::vec4>> gradient;
    std::optional<LipLayout> lip;
    LabelLayout label;
};

struct HintLayout {
    PanelLayout panel;
    LabelLayout text;
};

// ---- Readers ----------------------------------------------------------------------------------

glm::vec2 Pair(const JsonReader& json, float min, float max);
// RejectUnknownFields over a run-time list.
void Known(const JsonReader& json, const std::vector<std::string_view>& known);
std::vector<std::string_view> With(std::initializer_list<std::string_view> extra);
RectLayout ReadRect(const JsonReader& json);
PanelLayout ReadPanel(const JsonReader& json);
LabelLayout ReadLabel(const JsonReader& json);
ButtonLayout ReadButton(const JsonReader& json);
HintLayout ReadHint(const JsonReader& json);

// Reads content/ui/<name> with `read`, which takes the document's root.
template <class T, class Read>
T ReadFile(Engine::GameEngine& engine, const char* name, Read read) {
    const std::filesystem::path file = engine.GetResources().ContentDir() / "ui" / name;
    const nlohmann::json document = Engine::ParseJsonFile(file);
    return read(JsonReader(document, file.string()));
}

// ---- Widget builders --------------------------------------------------------------------------

struct BuiltButton {
    Engine::Button* button = nullptr;
    Engine::Gradient* gradient = nullptr;
    Engine::Animator* animator = nullptr;
    // The whole key: the lip's frame when it has one, else the face.
    Engine::GameObject* whole = nullptr;
};

Engine::GameObject& Widget(Engine::Transform& parent, std::string name, const RectLayout& layout);
Engine::Image& Panel(Engine::Transform& parent, std::string name, const PanelLayout& layout);
Engine::Text& Label(Engine::Transform& parent, std::string name, const LabelLayout& layout);
// The face carries the button, its colour, gradient and label; with a lip, it sits inside a
// frame of the lip's colour, raised by the lip's depth.
BuiltButton MakeButton(Engine::Transform& parent, const std::string& name,
                       const ButtonLayout& layout, bool pulses);
Engine::GameObject& Hint(Engine::Transform& parent, const char* name, const HintLayout& layout);

}  // namespace Game::ScreenLayout
