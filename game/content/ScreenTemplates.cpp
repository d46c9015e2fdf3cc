// The screen templates and the reading of their layout files. Contents:
//   1. layout records and their readers (rect, label, panel, button and the shared groups)
//   2. widget builders
//   3. the four screens and the screen controller

#include "game/content/ScreenTemplates.h"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/core/Json.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/audio/GameSounds.h"
#include "game/core/config/ConfigFields.h"
#include "game/core/config/Configuration.h"
#include "game/screens/Confetti.h"
#include "game/screens/CountingLabel.h"
#include "game/screens/EndScreenViews.h"
#include "game/screens/GoalBar.h"
#include "game/screens/InGameUIController.h"
#include "game/screens/LostUIController.h"
#include "game/screens/MenuUIController.h"
#include "game/screens/SaveStatusLine.h"
#include "game/screens/Toast.h"
#include "game/screens/UIConfig.h"
#include "game/screens/UIController.h"
#include "game/screens/WidgetShake.h"
#include "game/screens/WinUIController.h"

namespace Game {

namespace {

using Engine::JsonReader;

// ---- 1. Layout records
// ---------------------------------------------------------------------------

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

struct MoneyLayout {
    PanelLayout panel;
    LabelLayout coin;
    LabelLayout counter;
};

struct HintLayout {
    PanelLayout panel;
    LabelLayout text;
};

struct RewardLayout {
    PanelLayout panel;
    LabelLayout caption;
    LabelLayout coin;
    LabelLayout counter;
};

// The destruction bar's win line: the marker, its caption and the value on the bar, and the
// fill's colour once the line is passed.
struct GoalLayout {
    PanelLayout marker;
    LabelLayout caption;
    LabelLayout value;
    glm::vec4 passedColor{1.0f};
};

// A whole destruction bar, as the end screens show it.
struct GoalBarLayout {
    PanelLayout back;
    PanelLayout fill;
    GoalLayout goal;
};

struct ConfettiLayout {
    int count = 0;
    float size = 22.0f;
    std::vector<glm::vec4> colors;
};

struct CheatsLayout {
    ButtonLayout previous;
    ButtonLayout next;
    ButtonLayout money;
};

struct CanvasLayout {
    glm::vec2 referenceSize = Engine::Canvas::DefaultReferenceSize;
    Engine::CanvasScaleMode scaleMode = Engine::CanvasScaleMode::Fit;
    int sortOrder = 0;
    HintLayout saveStatus;  // the line shown while the progress cannot be saved
};

struct MenuLayout {
    MoneyLayout money;
    LabelLayout level;
    ButtonLayout buyButton;
    LabelLayout costCoin;
    LabelLayout costCounter;
    ButtonLayout playButton;
    HintLayout mergeHint;
    HintLayout buyHint;
    HintLayout boardFull;
    CheatsLayout cheats;
};

struct InGameLayout {
    LabelLayout level;
    PanelLayout progressBack;
    PanelLayout progressFill;
    GoalLayout progressGoal;
    PanelLayout stickmenPanel;
    LabelLayout stickmenCounter;
    LabelLayout stickmenCaption;
    LabelLayout activated;
    LabelLayout deactivated;
    HintLayout throwHint;
    CheatsLayout cheats;
};

struct EndLayout {
    PanelLayout dim;
    MoneyLayout money;
    LabelLayout title;
    std::optional<LabelLayout> level;  // the win screen's
    GoalBarLayout destruction;
    RewardLayout reward;
    ButtonLayout button;
    std::optional<ConfettiLayout> confetti;  // the win screen's
};

struct ScreensLayout {
    CanvasLayout canvas;
    MenuLayout menu;
    InGameLayout inGame;
    EndLayout win;
    EndLayout lost;
};

// ---- Readers ---------------------------------------------------------------------------------

glm::vec2 Pair(const JsonReader& json, float min, float max) {
    if (!json.IsArray() || json.Size() != 2)
        json.Fail(fmt::format("two numbers [x, y], each {} to {}", min, max));
    return {json.At(0).Float(min, max), json.At(1).Float(min, max)};
}

constexpr float kFar = 100000.0f;

const std::initializer_list<std::string_view> kRectFields = {"anchor", "anchorMin", "anchorMax",
                                                             "pivot",  "position",  "size"};

std::vector<std::string_view> With(std::initializer_list<std::string_view> extra) {
    std::vector<std::string_view> all(kRectFields);
    all.insert(all.end(), extra);
    return all;
}

// RejectUnknownFields over a run-time list.
void Known(const JsonReader& json, const std::vector<std::string_view>& known) {
    if (!json.IsObject())
        json.Fail("an object");
    for (const std::string& key : json.Keys()) {
        bool found = false;
        for (std::string_view k : known)
            found = found || k == key;
        if (!found) {
            std::string list;
            for (std::string_view k : known)
                list += (list.empty() ? "\"" : ", \"") + std::string(k) + "\"";
            json[key].Fail(fmt::format("no such field; the fields here are {}", list));
        }
    }
}

RectLayout ReadRect(const JsonReader& json) {
    RectLayout rect;
    if (auto anchor = json.Optional("anchor")) {
        if (json.Has("anchorMin") || json.Has("anchorMax"))
            (*anchor).Fail("either \"anchor\" or \"anchorMin\" and \"anchorMax\", not both");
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
    if (auto align = json.Optional("align"))
        label.align =
            static_cast<Engine::TextAlignment>(align->Choice({"Left", "Center", "Right"}));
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
        if (button.rect.anchorMin == button.rect.anchorMax &&
            (2.0f * layout.border >= button.rect.size.x ||
             2.0f * layout.border + layout.depth >= button.rect.size.y))
            lip->Fail("a border and depth that leave room for the face inside the button's size");
        button.lip = layout;
    }
    button.label = ReadLabel(json["label"]);
    return button;
}

MoneyLayout ReadMoney(const JsonReader& json) {
    Known(json, {"panel", "coin", "counter"});
    return {ReadPanel(json["panel"]), ReadLabel(json["coin"]), ReadLabel(json["counter"])};
}

HintLayout ReadHint(const JsonReader& json) {
    Known(json, {"panel", "text"});
    return {ReadPanel(json["panel"]), ReadLabel(json["text"])};
}

RewardLayout ReadReward(const JsonReader& json) {
    Known(json, {"panel", "caption", "coin", "counter"});
    return {ReadPanel(json["panel"]), ReadLabel(json["caption"]), ReadLabel(json["coin"]),
            ReadLabel(json["counter"])};
}

GoalLayout ReadGoal(const JsonReader& json) {
    Known(json, {"marker", "caption", "value", "passedColor"});
    return {ReadPanel(json["marker"]), ReadLabel(json["caption"]), ReadLabel(json["value"]),
            UIConfig::ReadColor(json["passedColor"])};
}

GoalBarLayout ReadGoalBar(const JsonReader& json) {
    Known(json, {"back", "fill", "goal"});
    return {ReadPanel(json["back"]), ReadPanel(json["fill"]), ReadGoal(json["goal"])};
}

ConfettiLayout ReadConfetti(const JsonReader& json) {
    Known(json, {"count", "size", "colors"});
    ConfettiLayout confetti;
    confetti.count = json["count"].Int(0, 500);
    confetti.size = json["size"].Float(1.0f, 200.0f);
    for (const auto& color : json["colors"].Elements())
        confetti.colors.push_back(UIConfig::ReadColor(color));
    if (confetti.colors.empty())
        json["colors"].Fail("at least one colour");
    return confetti;
}

CheatsLayout ReadCheats(const JsonReader& json) {
    Known(json, {"previous", "next", "money"});
    return {ReadButton(json["previous"]), ReadButton(json["next"]), ReadButton(json["money"])};
}

CanvasLayout ReadCanvas(const JsonReader& json) {
    Known(json, {"referenceSize", "scaleMode", "sortOrder", "saveStatus"});
    CanvasLayout canvas;
    canvas.referenceSize = Pair(json["referenceSize"], 1.0f, 16384.0f);
    canvas.scaleMode = static_cast<Engine::CanvasScaleMode>(
        json["scaleMode"].Choice({"Fit", "MatchWidth", "MatchHeight"}));
    canvas.sortOrder = json["sortOrder"].Int();
    canvas.saveStatus = ReadHint(json["saveStatus"]);
    return canvas;
}

MenuLayout ReadMenu(const JsonReader& json) {
    Known(json, {"money", "level", "buyButton", "costCoin", "costCounter", "playButton",
                 "mergeHint", "buyHint", "boardFull", "cheats"});
    return {ReadMoney(json["money"]),       ReadLabel(json["level"]),
            ReadButton(json["buyButton"]),  ReadLabel(json["costCoin"]),
            ReadLabel(json["costCounter"]), ReadButton(json["playButton"]),
            ReadHint(json["mergeHint"]),    ReadHint(json["buyHint"]),
            ReadHint(json["boardFull"]),    ReadCheats(json["cheats"])};
}

InGameLayout ReadInGame(const JsonReader& json) {
    Known(json, {"level", "progressBack", "progressFill", "progressGoal", "stickmenPanel",
                 "stickmenCounter", "stickmenCaption", "activated", "deactivated", "throwHint",
                 "cheats"});
    return {ReadLabel(json["level"]),           ReadPanel(json["progressBack"]),
            ReadPanel(json["progressFill"]),    ReadGoal(json["progressGoal"]),
            ReadPanel(json["stickmenPanel"]),   ReadLabel(json["stickmenCounter"]),
            ReadLabel(json["stickmenCaption"]), ReadLabel(json["activated"]),
            ReadLabel(json["deactivated"]),     ReadHint(json["throwHint"]),
            ReadCheats(json["cheats"])};
}

EndLayout ReadEnd(const JsonReader& json, bool win) {
    const char* button = win ? "continueButton" : "restartButton";
    if (win)
        Known(json,
              {"dim", "money", "title", "level", "destruction", "reward", button, "confetti"});
    else
        Known(json, {"dim", "money", "title", "destruction", "reward", button});
    EndLayout end;
    end.dim = ReadPanel(json["dim"]);
    end.money = ReadMoney(json["money"]);
    end.title = ReadLabel(json["title"]);
    if (win)
        end.level = ReadLabel(json["level"]);
    end.destruction = ReadGoalBar(json["destruction"]);
    end.reward = ReadReward(json["reward"]);
    end.button = ReadButton(json[button]);
    if (win)
        end.confetti = ReadConfetti(json["confetti"]);
    return end;
}

template <class T, class Read>
T ReadFile(Engine::GameEngine& engine, const char* name, Read read) {
    const std::filesystem::path file = engine.GetResources().ContentDir() / "ui" / name;
    const nlohmann::json document = Engine::ParseJsonFile(file);
    return read(JsonReader(document, file.string()));
}

// ---- 2. Widget builders ----------------------------------------------------------------------

Engine::GameObject& Widget(Engine::Transform& parent, std::string name, const RectLayout& layout) {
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

struct BuiltButton {
    Engine::Button* button = nullptr;
    Engine::Gradient* gradient = nullptr;
    Engine::Animator* animator = nullptr;
    // The whole key: the lip's frame when it has one, else the face.
    Engine::GameObject* whole = nullptr;
};

// The face carries the button, its colour, gradient and label; with a lip, it sits inside a
// frame of the lip's colour, raised by the lip's depth.
BuiltButton MakeButton(Engine::Transform& parent, const std::string& name,
                       const ButtonLayout& layout, bool pulses) {
    Engine::GameObject* face = nullptr;
    Engine::GameObject* whole = nullptr;
    if (layout.lip) {
        Engine::GameObject& frame = Widget(parent, name + "Frame", layout.rect);
        whole = &frame;
        frame.AddComponent<Engine::Image>().SetColor(layout.lip->color);
        const float b = layout.lip->border;
        const float d = layout.lip->depth;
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
    Label(face->GetTransform(), "Label", layout.label);
    return built;
}

Engine::Text& Money(Engine::Transform& parent, const MoneyLayout& layout) {
    Engine::Image& panel = Panel(parent, "Money", layout.panel);
    Label(panel.GetTransform(), "Coin", layout.coin);
    return Label(panel.GetTransform(), "MoneyCounter", layout.counter);
}

Engine::GameObject& Hint(Engine::Transform& parent, const char* name, const HintLayout& layout) {
    Engine::Image& panel = Panel(parent, name, layout.panel);
    Label(panel.GetTransform(), "Text", layout.text);
    return panel.GetGameObject();
}

Engine::Text& Reward(Engine::Transform& parent, const RewardLayout& layout) {
    Engine::Image& panel = Panel(parent, "Reward", layout.panel);
    Label(panel.GetTransform(), "Caption", layout.caption);
    Label(panel.GetTransform(), "Coin", layout.coin);
    return Label(panel.GetTransform(), "RewardCounter", layout.counter);
}

// The win line on a bar whose back and fill exist: the marker (moved along the bar at run time)
// with its caption below, the value on the bar, and the GoalBar on the back that drives them.
GoalBar& Goal(Engine::Image& back, Engine::Image& fill, const GoalLayout& layout) {
    Engine::Transform& bar = back.GetTransform();
    Engine::Image& marker = Panel(bar, "GoalMarker", layout.marker);
    Engine::Text& caption = Label(marker.GetTransform(), "GoalCaption", layout.caption);
    Engine::Text& value = Label(bar, "DestructionValue", layout.value);
    auto& goal = back.GetGameObject().AddComponent<GoalBar>();
    goal.SetWidgets({.fill = &fill,
                     .marker = marker.GetComponent<Engine::RectTransform>(),
                     .goalCaption = &caption,
                     .value = &value});
    goal.SetColors(fill.Color(), layout.passedColor);
    return goal;
}

GoalBar& WholeGoalBar(Engine::Transform& parent, const GoalBarLayout& layout) {
    Engine::Image& back = Panel(parent, "DestructionBar", layout.back);
    Engine::Image& fill = Panel(back.GetTransform(), "DestructionFill", layout.fill);
    return Goal(back, fill, layout.goal);
}

Confetti& MakeConfetti(Engine::Transform& parent, const ConfettiLayout& layout) {
    Engine::GameObject& area = Widget(
        parent, "Confetti",
        {.anchorMin = glm::vec2(0.0f), .anchorMax = glm::vec2(1.0f), .size = glm::vec2(0.0f)});
    std::vector<Engine::Image*> pieces;
    for (int i = 0; i < layout.count; ++i)
        pieces.push_back(
            &Widget(area.GetTransform(), "ConfettiPiece", {.size = glm::vec2(layout.size)})
                 .AddComponent<Engine::Image>());
    auto& confetti = area.AddComponent<Confetti>();
    confetti.SetPieceSize(layout.size);
    confetti.SetPieces(std::move(pieces), layout.colors);
    return confetti;
}

struct CheatButtons {
    Engine::Button* previous = nullptr;
    Engine::Button* next = nullptr;
    Engine::Button* money = nullptr;
};

CheatButtons Cheats(Engine::Transform& parent, const CheatsLayout& layout) {
    return {MakeButton(parent, "PreviousButton", layout.previous, false).button,
            MakeButton(parent, "NextButton", layout.next, false).button,
            MakeButton(parent, "MoneyButton", layout.money, false).button};
}

template <class TView>
TView& View(Engine::GameObject& root) {
    return root.AddComponent<TView>();
}

// ---- 3. The screens --------------------------------------------------------------------------

void BuildMenu(const MenuLayout& layout, Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    root.GetComponent<Engine::RectTransform>()->SetSizeDelta(glm::vec2(0.0f));
    Engine::Transform& screen = root.GetTransform();
    auto& controller = root.AddComponent<MenuUIController>();

    Engine::Text& money = Money(screen, layout.money);
    Engine::Text& level = Label(screen, "LevelCounter", layout.level);
    Engine::GameObject& hintObject = Hint(screen, "MergeHint", layout.mergeHint);
    auto& mergeTutorial = hintObject.AddComponent<MergeTutorial>();
    auto& buyTutorial = Hint(screen, "BuyHint", layout.buyHint).AddComponent<MergeTutorial>();
    const BuiltButton buy = MakeButton(screen, "BuyButton", layout.buyButton, true);
    Engine::Transform& buyFace = buy.button->GetTransform();
    Label(buyFace, "CostCoin", layout.costCoin);
    Engine::Text& cost = Label(buyFace, "CostCounter", layout.costCounter);
    const BuiltButton play = MakeButton(screen, "PlayButton", layout.playButton, true);
    // Entering the menu leaves the play button's look as it was: it starts enabled.
    if (const UIConfig* ui = Configuration::Find<UIConfig>()) {
        play.gradient->SetFirstColor(ui->GetPlayButtonActiveFirstColor());
        play.gradient->SetSecondColor(ui->GetPlayButtonActiveSecondColor());
    }
    auto& buyShake = buy.whole->AddComponent<WidgetShake>();
    const CheatButtons cheats = Cheats(screen, layout.cheats);
    // Over everything else: it speaks for the board.
    auto& boardFull = Hint(screen, "BoardFull", layout.boardFull).AddComponent<Toast>();

    // The views sit on the screen's root, so hiding a cheat button leaves its view working.
    auto& costView = View<BuyCharacterCostView>(root);
    costView.SetCostText(&cost);
    auto& buyView = View<BuyStickmanButton>(root);
    buyView.SetWidgets(buy.button, buy.gradient, buy.animator);
    auto& levelView = View<LevelCounterView>(root);
    levelView.SetLevelCounter(&level);
    auto& tutorView = View<MergeTutorView>(root);
    tutorView.SetMergeTutorial(&mergeTutorial);
    auto& moneyButtonView = View<MoneyButtonMenuUIView>(root);
    moneyButtonView.SetClickReceiver(cheats.money);
    auto& moneyView = View<MoneyCounterView>(root);
    moneyView.SetMoneyCounter(&money);
    auto& nextView = View<NextButtonMenuUIView>(root);
    nextView.SetClickReceiver(cheats.next);
    auto& previousView = View<PreviousButtonMenuUIView>(root);
    previousView.SetClickReceiver(cheats.previous);
    auto& startView = View<StartButtonView>(root);
    startView.SetWidgets(play.button, play.gradient, play.animator);
    auto& buyTutorView = View<BuyTutorView>(root);
    buyTutorView.SetBuyTutorial(&buyTutorial);
    auto& boardFullView = View<BoardFullView>(root);
    boardFullView.SetWidgets(&buyShake, &boardFull);
    controller.SetViews({costView, buyView, levelView, tutorView, moneyButtonView, moneyView,
                         nextView, previousView, startView, buyTutorView, boardFullView});
}

void BuildInGame(const InGameLayout& layout, Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    root.GetComponent<Engine::RectTransform>()->SetSizeDelta(glm::vec2(0.0f));
    Engine::Transform& screen = root.GetTransform();
    auto& controller = root.AddComponent<InGameUIController>();

    Engine::Text& level = Label(screen, "LevelCounter", layout.level);
    Engine::Image& back = Panel(screen, "ProgressBar", layout.progressBack);
    Engine::Image& fill = Panel(back.GetTransform(), "ProgressFill", layout.progressFill);
    GoalBar& goal = Goal(back, fill, layout.progressGoal);
    Engine::Image& stickmen = Panel(screen, "StickmenLeft", layout.stickmenPanel);
    Engine::Text& left = Label(stickmen.GetTransform(), "StickmenCounter", layout.stickmenCounter);
    Label(stickmen.GetTransform(), "Caption", layout.stickmenCaption);
    Engine::Text& activated = Label(screen, "ActivatedCounter", layout.activated);
    Engine::Text& deactivated = Label(screen, "DeactivatedCounter", layout.deactivated);
    auto& tutor = Hint(screen, "ThrowHint", layout.throwHint).AddComponent<InGameTutor>();
    const CheatButtons cheats = Cheats(screen, layout.cheats);

    auto& progressView = View<DestructionProgressView>(root);
    progressView.SetWidgets(&level, &fill);
    auto& goalView = View<DestructionGoalView>(root);
    goalView.SetGoalBar(&goal);
    auto& moneyButtonView = View<MoneyButtonInGameView>(root);
    moneyButtonView.SetClickReceiver(cheats.money);
    auto& nextView = View<NextButtonInGameView>(root);
    nextView.SetClickReceiver(cheats.next);
    auto& previousView = View<PreviousButtonInGameView>(root);
    previousView.SetClickReceiver(cheats.previous);
    auto& countersView = View<StickmanCountersView>(root);
    countersView.SetWidgets(&activated, &deactivated);
    auto& leftView = View<ThrowStickmanLeftCounterView>(root);
    leftView.SetStickmanCounter(&left);
    auto& tutorView = View<TutorInGameView>(root);
    tutorView.SetTutor(&tutor);
    controller.SetViews({progressView, goalView, moneyButtonView, nextView, previousView,
                         countersView, leftView, tutorView});
}

// The widgets the win and lost screens share: a dim over the scene, the money, the title, the
// reward and the one button.
struct EndWidgets {
    Engine::Text* money = nullptr;
    CountingLabel* moneyCount = nullptr;
    Engine::Text* level = nullptr;
    GoalBar* destruction = nullptr;
    Engine::Text* reward = nullptr;
    Engine::Button* button = nullptr;
};

EndWidgets BuildEnd(const EndLayout& layout, Engine::GameObject& root, const char* buttonName) {
    root.AddComponent<Engine::RectTransform>().SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    root.GetComponent<Engine::RectTransform>()->SetSizeDelta(glm::vec2(0.0f));
    Engine::Transform& screen = root.GetTransform();
    EndWidgets widgets;
    Panel(screen, "Dim", layout.dim);
    widgets.money = &Money(screen, layout.money);
    widgets.moneyCount = &widgets.money->GetGameObject().AddComponent<CountingLabel>();
    Label(screen, "Title", layout.title);
    if (layout.level)
        widgets.level = &Label(screen, "LevelCounter", *layout.level);
    widgets.destruction = &WholeGoalBar(screen, layout.destruction);
    widgets.reward = &Reward(screen, layout.reward);
    widgets.button = MakeButton(screen, buttonName, layout.button, false).button;
    // Last, so it flies over everything else on the screen.
    if (layout.confetti)
        MakeConfetti(screen, *layout.confetti);
    return widgets;
}

void BuildWin(const EndLayout& layout, Engine::GameObject& root) {
    auto& controller = root.AddComponent<WinUIController>();
    const EndWidgets widgets = BuildEnd(layout, root, "ContinueButton");
    auto& levelView = View<CompleteLevelCounterView>(root);
    levelView.SetLevelCounter(widgets.level);
    auto& continueView = View<ContinueButtonView>(root);
    continueView.SetClickReceiver(widgets.button);
    auto& moneyView = View<MoneyCounterWinUIView>(root);
    moneyView.SetMoneyCounter(widgets.money);
    auto& rewardView = View<RewardCompleteView>(root);
    rewardView.SetRewardText(widgets.reward);
    auto& destructionView = View<DestructionResultWinView>(root);
    destructionView.SetGoalBar(widgets.destruction);
    auto& countView = View<RewardCountUpWinView>(root);
    countView.SetMoneyCounter(widgets.moneyCount);
    controller.SetViews(
        {levelView, continueView, moneyView, rewardView, destructionView, countView});
}

void BuildLost(const EndLayout& layout, Engine::GameObject& root) {
    auto& controller = root.AddComponent<LostUIController>();
    const EndWidgets widgets = BuildEnd(layout, root, "RestartButton");
    auto& moneyView = View<MoneyCounterLostIUIView>(root);
    moneyView.SetMoneyCounter(widgets.money);
    auto& restartView = View<RestartButtonView>(root);
    restartView.SetClickReceiver(widgets.button);
    auto& rewardView = View<RewardLostUIView>(root);
    rewardView.SetRewardText(widgets.reward);
    auto& destructionView = View<DestructionResultLostView>(root);
    destructionView.SetGoalBar(widgets.destruction);
    auto& countView = View<RewardCountUpLostView>(root);
    countView.SetMoneyCounter(widgets.moneyCount);
    controller.SetViews({moneyView, restartView, rewardView, destructionView, countView});
}

// The canvas with the screen controller; the four screens below it start hidden, so nothing is
// shown before the first merge phase.
void BuildUIController(const CanvasLayout& layout, Engine::GameObject& root) {
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.SetReferenceSize(layout.referenceSize);
    canvas.SetScaleMode(layout.scaleMode);
    canvas.SetSortOrder(layout.sortOrder);
    auto& controller = root.AddComponent<UIController>();
    Engine::GameEngine& engine = root.GetEngine();
    const auto screen = [&](const char* name) -> Engine::GameObject& {
        Engine::GameObject& object = engine.Instantiate(name, {.parent = &root.GetTransform()});
        object.SetActive(false);
        return object;
    };
    UIModel& model = controller.Model();
    model.SetMenuUIController(screen("MenuScreen").GetComponent<MenuUIController>());
    model.SetInGameUIController(screen("InGameScreen").GetComponent<InGameUIController>());
    model.SetWinUIController(screen("WinScreen").GetComponent<WinUIController>());
    model.SetLostUIController(screen("LostScreen").GetComponent<LostUIController>());
    // Over every screen, drawn after them.
    auto& saveStatus = root.AddComponent<SaveStatusLine>();
    saveStatus.SetLine(Hint(root.GetTransform(), "SaveStatus", layout.saveStatus));
}

}  // namespace

void RegisterScreenTemplates(Engine::GameEngine& engine) {
    auto layout = std::make_shared<ScreensLayout>();
    layout->canvas = ReadFile<CanvasLayout>(engine, "Canvas.json", ReadCanvas);
    layout->menu = ReadFile<MenuLayout>(engine, "MenuScreen.json", ReadMenu);
    layout->inGame = ReadFile<InGameLayout>(engine, "InGameScreen.json", ReadInGame);
    layout->win = ReadFile<EndLayout>(engine, "WinScreen.json",
                                      [](const JsonReader& json) { return ReadEnd(json, true); });
    layout->lost = ReadFile<EndLayout>(engine, "LostScreen.json",
                                       [](const JsonReader& json) { return ReadEnd(json, false); });
    Engine::TemplateRegistry& templates = engine.GetTemplates();
    templates.Register(
        {"MenuScreen", [layout](Engine::GameObject& root) { BuildMenu(layout->menu, root); }});
    templates.Register({"InGameScreen",
                        [layout](Engine::GameObject& root) { BuildInGame(layout->inGame, root); }});
    templates.Register(
        {"WinScreen", [layout](Engine::GameObject& root) { BuildWin(layout->win, root); }});
    templates.Register(
        {"LostScreen", [layout](Engine::GameObject& root) { BuildLost(layout->lost, root); }});
    templates.Register({"UIController", [layout](Engine::GameObject& root) {
                            BuildUIController(layout->canvas, root);
                        }});
}

}  // namespace Game
