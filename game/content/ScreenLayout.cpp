/*
 * Turns JSON descriptions of widgets into checked records, and those records into live objects
 * under a parent Transform. The two halves meet in the layout structs alone: a reader touches no
 * engine object and a builder sees no JSON, so a builder takes its values as already checked.
 * Readers nest as the widgets do, a button reading its label and a hint its panel and text.
 * Builders nest too: Panel, Label and MakeButton start from Widget, which makes the object and its
 * rectangle. The code after a Fail call relies on that call not returning.
 */
#include "game/content/ScreenLayout.h"

#include <fmt/format.h>

#include "engine/ui/RectTransform.h"
#include "game/core/audio/GameSounds.h"
#include "game/screens/UIConfig.h"

namespace Game::ScreenLayout {

namespace {

// Bounds positions and sizes in both directions, because a stretched rectangle may have a negative
// size.
constexpr float kFar = 100000.0f;

// The fields ReadRect understands. They sit in the same JSON object as the widget's own fields, so
// With joins them to the widget's list before Known checks it. A field added to ReadRect must be
// added here too, or Known rejects it.
const std::initializer_list<std::string_view> kRectFields = {"anchor", "anchorMin", "anchorMax",
                                                             "pivot",  "position",  "size"};

}  // namespace

// ---- Readers ----------------------------------------------------------------------------------

glm::vec2 Pair(const JsonReader& json, float min, float max) {
    // The shape is checked before At(0) and At(1) are touched; each number's range is then checked
    // by its own Float call.
    if (!json.IsArray() || json.Size() != 2)
        json.Fail(fmt::format("two numbers [x, y], each {} to {}", min, max));
    return {json.At(0).Float(min, max), json.At(1).Float(min, max)};
}

// RejectUnknownFields over a run-time list.
void Known(const JsonReader& json, const std::vector<std::string_view>& known) {
    if (!json.IsObject())
        json.Fail("an object");
    for (const std::string& key : json.Keys()) {
        bool found = false;
        for (std::string_view k : known)
            found = found || k == key;
        // The list of names is put together only on failure, e.g. "color", "distance". Failing on
        // json[key] rather than on json makes the error point at the offending field.
        if (!found) {
            std::string list;
            for (std::string_view k : known)
                list += (list.empty() ? "\"" : ", \"") + std::string(k) + "\"";
            json[key].Fail(fmt::format("no such field; the fields here are {}", list));
        }
    }
}

// The vector copies the views, not the characters, so the names passed in must outlive it; the
// callers pass string literals.
std::vector<std::string_view> With(std::initializer_list<std::string_view> extra) {
    std::vector<std::string_view> all(kRectFields);
    all.insert(all.end(), extra);
    return all;
}

// Does not reject unknown fields itself, as it cannot tell which others the widget allows. A
// reader that calls it must run Known with With(...) on the same object.
RectLayout ReadRect(const JsonReader& json) {
    RectLayout rect;
    if (auto anchor = json.Optional("anchor")) {
        if (json.Has("anchorMin") || json.Has("anchorMax"))
            (*anchor).Fail("either \"anchor\" or \"anchorMin\" and \"anchorMax\", not both");
        // A single anchor sets the pivot as well: [0, 1] puts the widget's own top left corner at
        // the parent's, and position then moves it from there. An explicit "pivot" below overrides
        // this.
        rect.anchorMin = rect.anchorMax = rect.pivot = Pair(*anchor, 0.0f, 1.0f);
    } else {
        rect.anchorMin = Pair(json["anchorMin"], 0.0f, 1.0f);
        rect.anchorMax = Pair(json["anchorMax"], 0.0f, 1.0f);
        if (rect.anchorMax.x < rect.anchorMin.x || rect.anchorMax.y < rect.anchorMin.y)
            json["anchorMax"].Fail("an anchor at or above and right of \"anchorMin\"");
        rect.pivot = glm::vec2(0.5f);
    }
    if (auto pivot = json.Optional("pivot"))
        rect.pivot = Pair(*pivot, 0.0f, 1.0f);
    if (auto position = json.Optional("position"))
        rect.position = Pair(*position, -kFar, kFar);
    rect.size = Pair(json["size"], -kFar, kFar);
    // With differing anchors the size is added to the span between them, so 0 or less is legal:
    // -20 leaves the widget 20 narrower than its span. With equal anchors it is the whole size and
    // must be above 0.
    const bool stretched = rect.anchorMin != rect.anchorMax;
    if (!stretched && (rect.size.x <= 0.0f || rect.size.y <= 0.0f))
        json["size"].Fail("a width and a height above 0");
    return rect;
}

PanelLayout ReadPanel(const JsonReader& json) {
    Known(json, With({"color"}));
    return {ReadRect(json), UIConfig::ReadColor(json["color"])};
}

LabelLayout ReadLabel(const JsonReader& json) {
    Known(json, With({"text", "fontSize", "color", "bold", "align", "outline", "shadow"}));
    LabelLayout label;
    label.rect = ReadRect(json);
    label.text = json.StringOr("text", "");
    label.fontSize = json["fontSize"].Float(4.0f, 400.0f);
    label.color = UIConfig::ReadColor(json["color"]);
    label.bold = json.BoolOr("bold", false);
    // The choice's index is cast straight to the enum, so these names must stay in the order of
    // TextAlignment's values.
    if (auto align = json.Optional("align"))
        label.align =
            static_cast<Engine::TextAlignment>(align->Choice({"Left", "Center", "Right"}));
    // A label holds one effect with one colour and one distance, hence the refusal of both. The
    // two optionals are locals that outlive the reference taken to one of them below. With
    // neither, the effect stays None.
    const auto outline = json.Optional("outline");
    const auto shadow = json.Optional("shadow");
    if (outline && shadow)
        json["shadow"].Fail("either \"outline\" or \"shadow\", not both");
    if (outline || shadow) {
        const JsonReader& effect = outline ? *outline : *shadow;
        Known(effect, {"color", "distance"});
        label.effect = outline ? Engine::TextEffect::Outline : Engine::TextEffect::Shadow;
        label.effectColor = UIConfig::ReadColor(effect["color"]);
        label.effectDistance = effect["distance"].Float(0.0f, 40.0f);
    }
    return label;
}

ButtonLayout ReadButton(const JsonReader& json) {
    Known(json, With({"color", "gradient", "lip", "label"}));
    ButtonLayout button;
    button.rect = ReadRect(json);
    if (auto color = json.Optional("color"))
        button.color = UIConfig::ReadColor(*color);
    if (auto gradient = json.Optional("gradient")) {
        if (!gradient->IsArray() || gradient->Size() != 2)
            gradient->Fail("two colours [first, second], top to bottom");
        button.gradient = {UIConfig::ReadColor(gradient->At(0)),
                           UIConfig::ReadColor(gradient->At(1))};
    }
    if (auto lip = json.Optional("lip")) {
        Known(*lip, {"color", "border", "depth"});
        LipLayout layout{UIConfig::ReadColor((*lip)["color"]), (*lip)["border"].Float(0.0f, 60.0f),
                         (*lip)["depth"].Float(0.0f, 60.0f)};
        // Checks that MakeButton's face keeps a positive size. For a 200 by 80 button with border
        // 6 and depth 10 the face is 188 by 58; a depth of 68 would leave 0 and is refused. A
        // stretched button is skipped, since its real size depends on its parent.
        if (button.rect.anchorMin == button.rect.anchorMax &&
            (2.0f * layout.border >= button.rect.size.x ||
             2.0f * layout.border + layout.depth >= button.rect.size.y))
            lip->Fail("a border and depth that leave room for the face inside the button's size");
        button.lip = layout;
    }
    button.label = ReadLabel(json["label"]);
    return button;
}

HintLayout ReadHint(const JsonReader& json) {
    Known(json, {"panel", "text"});
    return {ReadPanel(json["panel"]), ReadLabel(json["text"])};
}

// ---- Widget builders --------------------------------------------------------------------------

Engine::GameObject& Widget(Engine::Transform& parent, std::string name, const RectLayout& layout) {
    // The object is created already parented, so the order of Widget calls is the order of the
    // siblings, and later siblings are drawn over earlier ones.
    Engine::GameObject& object =
        parent.GetGameObject().GetEngine().CreateGameObject(std::move(name), &parent);
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.SetAnchors(layout.anchorMin, layout.anchorMax);
    rect.SetPivot(layout.pivot);
    rect.SetAnchoredPosition(layout.position);
    rect.SetSizeDelta(layout.size);
    return object;
}

Engine::Image& Panel(Engine::Transform& parent, std::string name, const PanelLayout& layout) {
    auto& image = Widget(parent, std::move(name), layout.rect).AddComponent<Engine::Image>();
    image.SetColor(layout.color);
    return image;
}

Engine::Text& Label(Engine::Transform& parent, std::string name, const LabelLayout& layout) {
    auto& text = Widget(parent, std::move(name), layout.rect).AddComponent<Engine::Text>();
    text.SetText(layout.text);
    text.SetFontSize(layout.fontSize);
    text.SetColor(layout.color);
    text.SetBold(layout.bold);
    text.SetAlignment(layout.align);
    text.SetEffect(layout.effect);
    text.SetEffectColor(layout.effectColor);
    text.SetEffectDistance(layout.effectDistance);
    return text;
}

// The face carries the button, its colour, gradient and label; with a lip, it sits inside a
// frame of the lip's colour, raised by the lip's depth.
BuiltButton MakeButton(Engine::Transform& parent, const std::string& name,
                       const ButtonLayout& layout, bool pulses) {
    Engine::GameObject* face = nullptr;
    Engine::GameObject* whole = nullptr;
    if (layout.lip) {
        // The frame takes the layout's rectangle and the suffixed name, so the object called
        // `name` is the one with the Button, lip or no lip.
        Engine::GameObject& frame = Widget(parent, name + "Frame", layout.rect);
        whole = &frame;
        frame.AddComponent<Engine::Image>().SetColor(layout.lip->color);
        const float b = layout.lip->border;
        const float d = layout.lip->depth;
        // Stretched over the frame and shrunk. With a frame 80 tall, border 6 and depth 10 the
        // face is 58 tall and its centre is raised by 5, which leaves 6 above it and 16, border
        // plus depth, below.
        face = &Widget(frame.GetTransform(), name,
                       {.anchorMin = glm::vec2(0.0f),
                        .anchorMax = glm::vec2(1.0f),
                        .position = {0.0f, d * 0.5f},
                        .size = {-2.0f * b, -2.0f * b - d}});
    } else {
        face = &Widget(parent, name, layout.rect);
        whole = face;
    }
    face->AddComponent<Engine::Image>().SetColor(layout.color);
    BuiltButton built;
    built.whole = whole;
    built.button = &face->AddComponent<Engine::Button>();
    // Every key of the screens taps when clicked, before its own handlers run.
    built.button->OnClick().Add(&GameSounds::PlayButtonTap).Release();
    // The looks are the layout's and the configuration's colours as they stand.
    built.button->SetDisabledTint(glm::vec4(1.0f));
    // A pulsing button gets a Gradient even when its layout has none, so callers that pass
    // `pulses` may use both gradient and animator without a null check. Otherwise the animator is
    // null, and the gradient too unless the layout names one.
    if (layout.gradient || pulses) {
        built.gradient = &face->AddComponent<Engine::Gradient>();
        if (layout.gradient) {
            built.gradient->SetFirstColor(layout.gradient->first);
            built.gradient->SetSecondColor(layout.gradient->second);
        }
    }
    // The pulse scales what is drawn of the whole key, lip and label with it.
    if (pulses) {
        built.animator = &whole->AddComponent<Engine::Animator>();
        built.animator->SetClip("button pulse", 1.0f, true);
        built.animator->SetDefaultClip("button pulse");
        built.animator->Rebind();
    }
    // The label's rectangle is relative to the face, not to the lip's frame.
    Label(face->GetTransform(), "Label", layout.label);
    return built;
}

// Returns the panel's object, with the text as its child, so a component the caller adds there
// sits on the hint as a whole.
Engine::GameObject& Hint(Engine::Transform& parent, const char* name, const HintLayout& layout) {
    Engine::Image& panel = Panel(parent, name, layout.panel);
    Label(panel.GetTransform(), "Text", layout.text);
    return panel.GetGameObject();
}

}  // namespace Game::ScreenLayout
