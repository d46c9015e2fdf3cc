/*
 * Builds the overlays in two steps: ReadOverlays turns the JSON file into plain layout structs,
 * and BuildOverlays makes the widgets from them without touching the file again. The build keeps
 * the pointers to the buttons and texts it makes and passes them to SettingsOverlay and
 * OverlayController, so those two need not look widgets up by name. Creation order matters,
 * because later siblings draw over earlier ones: first the blocker, then the pause panel, the
 * settings panel and the frame-rate label.
 */
#include "game/content/OverlayTemplates.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ScreenLayout.h"
#include "game/screens/FrameRateLabel.h"
#include "game/screens/OverlayController.h"
#include "game/screens/SettingsOverlay.h"
#include "game/screens/UIConfig.h"

namespace Game {

using namespace ScreenLayout;

// One on/off row of the settings panel: a text and the button that goes with it.
struct ToggleLayout {
    LabelLayout caption;
    ButtonLayout toggle;
};

// The header only declares this type, so it stands outside the unnamed namespace; inside it would
// be a different type.
struct OverlaysLayout {
    PanelLayout blocker;
    struct {
        PanelLayout panel;
        LabelLayout title;
        ButtonLayout resume;
        ButtonLayout settings;
        ButtonLayout quit;
    } pause;
    struct {
        PanelLayout panel;
        LabelLayout title;
        LabelLayout volumeCaption;
        ButtonLayout volumeDown;
        LabelLayout volumeValue;
        ButtonLayout volumeUp;
        ToggleLayout mute;
        ToggleLayout shake;
        ToggleLayout frameRate;
        ButtonLayout done;
        // The two colours of the toggles. White is only the initial value, as Read sets both from
        // the file.
        glm::vec4 on{1.0f};
        glm::vec4 off{1.0f};
    } settings;
    LabelLayout frameRate;
};

namespace {

ToggleLayout ReadToggle(const JsonReader& json) {
    Known(json, {"caption", "toggle"});
    return {ReadLabel(json["caption"]), ReadButton(json["toggle"])};
}

// Each Known call lists exactly the keys that are read from that object, so a new field has to be
// added to the list as well as to the struct and the reading code.
OverlaysLayout Read(const JsonReader& json) {
    Known(json, {"blocker", "pause", "settings", "frameRate"});
    OverlaysLayout layout;
    layout.blocker = ReadPanel(json["blocker"]);
    const JsonReader pause = json["pause"];
    Known(pause, {"panel", "title", "resume", "settings", "quit"});
    // The values are matched to the struct's members by position. The last three have the same
    // type, so swapping two of them would compile and exchange the buttons' layouts.
    layout.pause = {ReadPanel(pause["panel"]), ReadLabel(pause["title"]),
                    ReadButton(pause["resume"]), ReadButton(pause["settings"]),
                    ReadButton(pause["quit"])};
    const JsonReader settings = json["settings"];
    Known(settings,
          {"panel", "title", "volume", "mute", "shake", "frameRate", "done", "toggleColors"});
    // Filled member by member because the file nests the volume widgets and the colours one level
    // deeper than the struct does.
    auto& s = layout.settings;
    s.panel = ReadPanel(settings["panel"]);
    s.title = ReadLabel(settings["title"]);
    const JsonReader volume = settings["volume"];
    Known(volume, {"caption", "down", "value", "up"});
    s.volumeCaption = ReadLabel(volume["caption"]);
    s.volumeDown = ReadButton(volume["down"]);
    s.volumeValue = ReadLabel(volume["value"]);
    s.volumeUp = ReadButton(volume["up"]);
    s.mute = ReadToggle(settings["mute"]);
    s.shake = ReadToggle(settings["shake"]);
    s.frameRate = ReadToggle(settings["frameRate"]);
    s.done = ReadButton(settings["done"]);
    const JsonReader colors = settings["toggleColors"];
    Known(colors, {"on", "off"});
    s.on = UIConfig::ReadColor(colors["on"]);
    s.off = UIConfig::ReadColor(colors["off"]);
    layout.frameRate = ReadLabel(json["frameRate"]);
    return layout;
}

// Builds one row and returns the button with its text, the pair SettingsOverlay takes for a
// toggle. The caption's object name comes from the button's: "MuteButton" gives
// "MuteButtonCaption".
SettingsOverlay::Toggle Toggle(Engine::Transform& panel, const char* name,
                               const ToggleLayout& layout) {
    Label(panel, std::string(name) + "Caption", layout.caption);
    const BuiltButton built = MakeButton(panel, name, layout.toggle, false);
    // Relies on MakeButton naming the button's text child "Label"; a change of that name has to be
    // made here too.
    Engine::Transform* label = built.button->GetTransform().Find("Label");
    return {built.button, label->GetGameObject().GetComponent<Engine::Text>()};
}

}  // namespace

// Callers see only a declaration of OverlaysLayout. A shared_ptr remembers how to delete its
// object, so they can hold and release the layout without the full type.
std::shared_ptr<const OverlaysLayout> ReadOverlays(Engine::GameEngine& engine) {
    return std::make_shared<const OverlaysLayout>(
        ReadFile<OverlaysLayout>(engine, "Overlays.json", Read));
}

void BuildOverlays(const OverlaysLayout& layout, Engine::Transform& canvas) {
    // Anchored from corner to corner with no size of its own, so the holder covers the canvas
    // whatever its size.
    Engine::GameObject& holder = Widget(
        canvas, "Overlays",
        {.anchorMin = glm::vec2(0.0f), .anchorMax = glm::vec2(1.0f), .size = glm::vec2(0.0f)});
    Engine::Transform& root = holder.GetTransform();

    // A button with no handler under the panels: a press anywhere else lands on it and goes no
    // further.
    Engine::Image& blocker = Panel(root, "Blocker", layout.blocker);
    auto& blockerButton = blocker.GetGameObject().AddComponent<Engine::Button>();
    // White as a tint changes nothing, so pressing the blocker does not make it flash.
    blockerButton.SetPressedTint(glm::vec4(1.0f));
    // The blocker and both panels start hidden; the controller gets pointers to them so that it
    // can show them.
    blocker.GetGameObject().SetActive(false);

    const auto& p = layout.pause;
    Engine::Image& pause = Panel(root, "PauseOverlay", p.panel);
    Engine::Transform& pausePanel = pause.GetTransform();
    Label(pausePanel, "Title", p.title);
    Engine::Button* resume = MakeButton(pausePanel, "ResumeButton", p.resume, false).button;
    Engine::Button* settingsButton =
        MakeButton(pausePanel, "SettingsButton", p.settings, false).button;
    Engine::Button* quit = MakeButton(pausePanel, "QuitButton", p.quit, false).button;
    pause.GetGameObject().SetActive(false);

    const auto& s = layout.settings;
    // Made after the pause panel, so it draws above that panel if both are showing.
    Engine::Image& settingsPanel = Panel(root, "SettingsOverlay", s.panel);
    Engine::Transform& panel = settingsPanel.GetTransform();
    Label(panel, "Title", s.title);
    Label(panel, "VolumeCaption", s.volumeCaption);
    SettingsOverlay::Widgets widgets;
    widgets.volumeDown = MakeButton(panel, "VolumeDownButton", s.volumeDown, false).button;
    widgets.volumeValue = &Label(panel, "VolumeValue", s.volumeValue);
    widgets.volumeUp = MakeButton(panel, "VolumeUpButton", s.volumeUp, false).button;
    widgets.mute = Toggle(panel, "MuteButton", s.mute);
    widgets.shake = Toggle(panel, "ShakeButton", s.shake);
    widgets.frameRate = Toggle(panel, "FrameRateButton", s.frameRate);
    widgets.done = MakeButton(panel, "DoneButton", s.done, false).button;
    auto& settings = settingsPanel.GetGameObject().AddComponent<SettingsOverlay>();
    settings.SetWidgets(widgets);
    settings.SetToggleColors(s.on, s.off);
    settingsPanel.GetGameObject().SetActive(false);

    // Placed under the holder and not in a panel, so hiding the overlays does not hide the label.
    Label(root, "FrameRate", layout.frameRate).GetGameObject().AddComponent<FrameRateLabel>();

    // The controller sits on the holder, which stays active while the panels are hidden. It comes
    // last because it needs pointers to what was built above.
    holder.AddComponent<OverlayController>().SetWidgets({.blocker = &blocker.GetGameObject(),
                                                         .pause = &pause.GetGameObject(),
                                                         .resume = resume,
                                                         .settings = settingsButton,
                                                         .quit = quit,
                                                         .settingsOverlay = &settings});
}

}  // namespace Game
