// The screen templates and the reading of their layout files (the shared records, readers and
// builders are ScreenLayout.h's). Contents:
//   1. the screens' own layout records and their readers
//   2. the screens' widget groups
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
#include "game/content/OverlayTemplates.h"
#include "game/content/ScreenLayout.h"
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

using namespace ScreenLayout;

// ---- 1. Layout records -----------------------------------------------------------------------

struct MoneyLayout {
    // The coin and the counter are laid out inside the panel, because Money builds them as its
    // children.
    PanelLayout panel;
    LabelLayout coin;
    LabelLayout counter;
};

// The caption, coin and counter are placed relative to the panel. Three neighbouring members share
// a type and ReadReward fills them by position, so a swapped order would still compile.
struct RewardLayout {
    PanelLayout panel;
    LabelLayout caption;
    LabelLayout coin;
    LabelLayout counter;
};

// The destruction bar's win line: the marker, its caption and the value on the bar, and the
// fill's colour once the line is passed.
struct GoalLayout {
    // The marker and the value are placed on the bar, but the caption is placed on the marker and
    // so travels with it.
    PanelLayout marker;
    LabelLayout caption;
    LabelLayout value;
    glm::vec4 passedColor{1.0f};
};

// A whole destruction bar, as the end screens show it.
struct GoalBarLayout {
    // The fill's own colour doubles as the colour before the line is passed; see Goal.
    PanelLayout back;
    PanelLayout fill;
    GoalLayout goal;
};

// The count may be 0, which gives an empty area. ReadConfetti refuses an empty colour list
// whatever the count.
struct ConfettiLayout {
    int count = 0;
    float size = 22.0f;
    std::vector<glm::vec4> colors;
};

// Shared by the menu and the in-game screen, each of which reads its own copy from its own file.
struct CheatsLayout {
    ButtonLayout previous;
    ButtonLayout next;
    ButtonLayout money;
};

// ReadCanvas requires these fields in the file, so the defaults stand only for a record made
// without it.
struct CanvasLayout {
    glm::vec2 referenceSize = Engine::Canvas::DefaultReferenceSize;
    Engine::CanvasScaleMode scaleMode = Engine::CanvasScaleMode::Fit;
    int sortOrder = 0;
    HintLayout saveStatus;  // the line shown while the progress cannot be saved
};

// ReadMenu fills this by position, so its braces must follow the order here. The compiler does not
// catch a swap of neighbours of one type, such as mergeHint, buyHint and boardFull.
struct MenuLayout {
    MoneyLayout money;
    LabelLayout level;
    ButtonLayout buyButton;
    // The cost's coin and counter are placed on the buy button's face, not on the screen.
    LabelLayout costCoin;
    LabelLayout costCounter;
    ButtonLayout playButton;
    HintLayout mergeHint;
    HintLayout buyHint;
    HintLayout boardFull;
    ButtonLayout settingsButton;
    CheatsLayout cheats;
};

// Filled by position in ReadInGame, so the two orders must change together.
struct InGameLayout {
    LabelLayout level;
    // The bar's back is its frame; the track, inside it, is what the fill covers.
    PanelLayout progressBack;
    // The track and the fill are both placed relative to progressBack, not to each other, so
    // moving one in the layout file means moving the other as well.
    PanelLayout progressTrack;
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

// One record for both end screens. The optional members tell them apart: BuildEnd looks at whether
// they are set and knows nothing of winning or losing.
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

// Everything read from the layout files. One instance is shared by the registered templates and
// lives as long as one of them holds it.
struct ScreensLayout {
    CanvasLayout canvas;
    std::shared_ptr<const OverlaysLayout> overlays;
    MenuLayout menu;
    InGameLayout inGame;
    EndLayout win;
    EndLayout lost;
};

// ---- Readers ---------------------------------------------------------------------------------

MoneyLayout ReadMoney(const JsonReader& json) {
    // Known comes first here and in the readers below, so a misspelt field is reported by its
    // wrong name rather than as a missing right one.
    Known(json, {"panel", "coin", "counter"});
    return {ReadPanel(json["panel"]), ReadLabel(json["coin"]), ReadLabel(json["counter"])};
}

RewardLayout ReadReward(const JsonReader& json) {
    Known(json, {"panel", "caption", "coin", "counter"});
    return {ReadPanel(json["panel"]), ReadLabel(json["caption"]), ReadLabel(json["coin"]),
            ReadLabel(json["counter"])};
}

// Takes only the colour for a passed line; the colour before it is the bar's fill colour, which
// belongs to another panel.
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
    // Each piece becomes an object of its own in MakeConfetti, and the upper limit bounds how many
    // one win screen creates.
    confetti.count = json["count"].Int(0, 500);
    confetti.size = json["size"].Float(1.0f, 200.0f);
    for (const auto& color : json["colors"].Elements())
        confetti.colors.push_back(UIConfig::ReadColor(color));
    // Checked after the loop, so a bad colour is reported before the emptiness of the list is
    // looked at.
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
    // The lower bound of 1 keeps both sides of the reference size above zero.
    canvas.referenceSize = Pair(json["referenceSize"], 1.0f, 16384.0f);
    // The index of the chosen name is cast to the enum, so the names must stay in the order of
    // CanvasScaleMode's values.
    canvas.scaleMode = static_cast<Engine::CanvasScaleMode>(
        json["scaleMode"].Choice({"Fit", "MatchWidth", "MatchHeight"}));
    canvas.sortOrder = json["sortOrder"].Int();
    canvas.saveStatus = ReadHint(json["saveStatus"]);
    return canvas;
}

// Each field is named twice, in the list for Known and in the braces. A new one must go into both
// and into MenuLayout at the same position. Braces are evaluated from left to right, so fields are
// read in the order written.
MenuLayout ReadMenu(const JsonReader& json) {
    Known(json, {"money", "level", "buyButton", "costCoin", "costCounter", "playButton",
                 "mergeHint", "buyHint", "boardFull", "settingsButton", "cheats"});
    return {ReadMoney(json["money"]),       ReadLabel(json["level"]),
            ReadButton(json["buyButton"]),  ReadLabel(json["costCoin"]),
            ReadLabel(json["costCounter"]), ReadButton(json["playButton"]),
            ReadHint(json["mergeHint"]),    ReadHint(json["buyHint"]),
            ReadHint(json["boardFull"]),    ReadButton(json["settingsButton"]),
            ReadCheats(json["cheats"])};
}

// As in ReadMenu, the names for Known, the braces and the struct's members have to be kept in
// step.
InGameLayout ReadInGame(const JsonReader& json) {
    Known(json, {"level", "progressBack", "progressTrack", "progressFill", "progressGoal",
                 "stickmenPanel", "stickmenCounter", "stickmenCaption", "activated", "deactivated",
                 "throwHint", "cheats"});
    return {ReadLabel(json["level"]),           ReadPanel(json["progressBack"]),
            ReadPanel(json["progressTrack"]),   ReadPanel(json["progressFill"]),
            ReadGoal(json["progressGoal"]),     ReadPanel(json["stickmenPanel"]),
            ReadLabel(json["stickmenCounter"]), ReadLabel(json["stickmenCaption"]),
            ReadLabel(json["activated"]),       ReadLabel(json["deactivated"]),
            ReadHint(json["throwHint"]),        ReadCheats(json["cheats"])};
}

// The flag picks the button's key, "continueButton" or "restartButton", and whether "level" and
// "confetti" are required. On the lost screen these two are not merely optional: Known refuses
// them there.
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
    // Leaving the optional empty on the lost screen is what makes BuildEnd skip the label.
    if (win)
        end.level = ReadLabel(json["level"]);
    end.destruction = ReadGoalBar(json["destruction"]);
    end.reward = ReadReward(json["reward"]);
    end.button = ReadButton(json[button]);
    if (win)
        end.confetti = ReadConfetti(json["confetti"]);
    return end;
}

// ---- 2. Widget groups ------------------------------------------------------------------------

Engine::Text& Money(Engine::Transform& parent, const MoneyLayout& layout) {
    // The counter's Text is what callers need, to hand to a view. The panel and coin are static
    // once built and are reached through the tree alone.
    Engine::Image& panel = Panel(parent, "Money", layout.panel);
    Label(panel.GetTransform(), "Coin", layout.coin);
    return Label(panel.GetTransform(), "MoneyCounter", layout.counter);
}

// Like Money, returns the label whose text changes and leaves the caption and coin as laid out.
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
    // The marker is a child of the back, so its place along the bar is in the bar's own
    // coordinates. The value is built after it and is therefore drawn over it.
    Engine::Image& marker = Panel(bar, "GoalMarker", layout.marker);
    Engine::Text& caption = Label(marker.GetTransform(), "GoalCaption", layout.caption);
    Engine::Text& value = Label(bar, "DestructionValue", layout.value);
    auto& goal = back.GetGameObject().AddComponent<GoalBar>();
    // The GoalBar is handed plain pointers. The widgets are the bar it sits on or lie below it,
    // except the fill, which the caller must have put in the same bar.
    goal.SetWidgets({.fill = &fill,
                     .marker = marker.GetComponent<Engine::RectTransform>(),
                     .goalCaption = &caption,
                     .value = &value});
    // Reads the normal colour back from the fill, so the fill must already have its layout colour;
    // Panel has set it by now.
    goal.SetColors(fill.Color(), layout.passedColor);
    return goal;
}

// For a bar with nothing between back and fill. The in-game bar has a track there, so BuildInGame
// makes the panels itself and calls Goal directly.
GoalBar& WholeGoalBar(Engine::Transform& parent, const GoalBarLayout& layout) {
    Engine::Image& back = Panel(parent, "DestructionBar", layout.back);
    Engine::Image& fill = Panel(back.GetTransform(), "DestructionFill", layout.fill);
    return Goal(back, fill, layout.goal);
}

Confetti& MakeConfetti(Engine::Transform& parent, const ConfettiLayout& layout) {
    // Anchors from 0 to 1 with a zero size make the area exactly as large as its parent.
    Engine::GameObject& area = Widget(
        parent, "Confetti",
        {.anchorMin = glm::vec2(0.0f), .anchorMax = glm::vec2(1.0f), .size = glm::vec2(0.0f)});
    // Pieces are created up front as squares at the area's centre, where RectLayout's defaults put
    // them. With a count of 0 the list handed to the Confetti is empty.
    std::vector<Engine::Image*> pieces;
    for (int i = 0; i < layout.count; ++i)
        pieces.push_back(
            &Widget(area.GetTransform(), "ConfettiPiece", {.size = glm::vec2(layout.size)})
                 .AddComponent<Engine::Image>());
    auto& confetti = area.AddComponent<Confetti>();
    // The size goes to the Confetti as well as into the pieces' rectangles, both from the same
    // layout field, so the two agree.
    confetti.SetPieceSize(layout.size);
    confetti.SetPieces(std::move(pieces), layout.colors);
    return confetti;
}

// Points at the Button components themselves, which the screens' views take as click receivers.
// Cheats sets all three.
struct CheatButtons {
    Engine::Button* previous = nullptr;
    Engine::Button* next = nullptr;
    Engine::Button* money = nullptr;
};

// The buttons do not pulse, so MakeButton gives them no animator, and just their Button is kept.
// Both screens that have them get the same object names.
CheatButtons Cheats(Engine::Transform& parent, const CheatsLayout& layout) {
    return {MakeButton(parent, "PreviousButton", layout.previous, false).button,
            MakeButton(parent, "NextButton", layout.next, false).button,
            MakeButton(parent, "MoneyButton", layout.money, false).button};
}

// Puts a view on the screen's root. The type cannot be deduced from the argument, so callers name
// it.
template <class TView>
TView& View(Engine::GameObject& root) {
    return root.AddComponent<TView>();
}

// ---- 3. The screens --------------------------------------------------------------------------

void BuildMenu(const MenuLayout& layout, Engine::GameObject& root) {
    // Stretches the root over its parent: the anchors span it and the zero size delta adds nothing
    // to that span. The widgets' anchors are then relative to the full screen area.
    root.AddComponent<Engine::RectTransform>().SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    root.GetComponent<Engine::RectTransform>()->SetSizeDelta(glm::vec2(0.0f));
    Engine::Transform& screen = root.GetTransform();
    // The controller is added first but gets its views in the last statement, when each has been
    // given its widgets.
    auto& controller = root.AddComponent<MenuUIController>();

    Engine::Text& money = Money(screen, layout.money);
    Engine::Text& level = Label(screen, "LevelCounter", layout.level);
    // The merge hint and the buy hint are both driven by a MergeTutorial on their panel's object.
    // They differ in their layouts and in the view that receives them.
    Engine::GameObject& hintObject = Hint(screen, "MergeHint", layout.mergeHint);
    auto& mergeTutorial = hintObject.AddComponent<MergeTutorial>();
    auto& buyTutorial = Hint(screen, "BuyHint", layout.buyHint).AddComponent<MergeTutorial>();
    // Pulsing, so the gradient and animator passed to the buy view below are not null.
    const BuiltButton buy = MakeButton(screen, "BuyButton", layout.buyButton, true);
    // The cost goes on the face and not on the frame, so its rectangles are relative to the same
    // area as the button's own label, and the pulse scales it with the key.
    Engine::Transform& buyFace = buy.button->GetTransform();
    Label(buyFace, "CostCoin", layout.costCoin);
    Engine::Text& cost = Label(buyFace, "CostCounter", layout.costCounter);
    const BuiltButton play = MakeButton(screen, "PlayButton", layout.playButton, true);
    // Entering the menu leaves the play button's look as it was: it starts enabled.
    if (const UIConfig* ui = Configuration::Find<UIConfig>()) {
        // These colours replace the gradient from the layout file; without a UIConfig the file's
        // gradient stays. The pointer needs no check because the button was built with `pulses`.
        play.gradient->SetFirstColor(ui->GetPlayButtonActiveFirstColor());
        play.gradient->SetSecondColor(ui->GetPlayButtonActiveSecondColor());
    }
    // On the whole key rather than on the face, so the shake takes a lip along too. On a key
    // without a lip both are the same object.
    auto& buyShake = buy.whole->AddComponent<WidgetShake>();
    Engine::Button* gear = MakeButton(screen, "GearButton", layout.settingsButton, false).button;
    const CheatButtons cheats = Cheats(screen, layout.cheats);
    // Over everything else: it speaks for the board.
    auto& boardFull = Hint(screen, "BoardFull", layout.boardFull).AddComponent<Toast>();

    // The views sit on the screen's root, so hiding a cheat button leaves its view working.
    auto& costView = View<BuyCharacterCostView>(root);
    // From here on the views are tied to the widgets made above. They get pointers or references
    // into this screen's own tree, so a widget replaced at run time would have to be set again.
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
    // The same trio as the buy view gets: the button, its gradient and its animator, the last of
    // which sits on the whole key.
    startView.SetWidgets(play.button, play.gradient, play.animator);
    auto& buyTutorView = View<BuyTutorView>(root);
    buyTutorView.SetBuyTutorial(&buyTutorial);
    auto& boardFullView = View<BoardFullView>(root);
    // Joins two separate places: the shake on the buy key and the message over the screen.
    boardFullView.SetWidgets(&buyShake, &boardFull);
    auto& gearView = View<SettingsButtonView>(root);
    gearView.SetClickReceiver(gear);
    // A view has to be in this list to reach the controller; adding it to the root is not enough.
    // The same holds for the SetViews calls of the other screens.
    controller.SetViews({costView, buyView, levelView, tutorView, moneyButtonView, moneyView,
                         nextView, previousView, startView, buyTutorView, boardFullView, gearView});
}

void BuildInGame(const InGameLayout& layout, Engine::GameObject& root) {
    // The same full-screen root as the menu's, set up before the widgets that are anchored to it.
    root.AddComponent<Engine::RectTransform>().SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    root.GetComponent<Engine::RectTransform>()->SetSizeDelta(glm::vec2(0.0f));
    Engine::Transform& screen = root.GetTransform();
    auto& controller = root.AddComponent<InGameUIController>();

    Engine::Text& level = Label(screen, "LevelCounter", layout.level);
    // Built from the bottom up: back, track, fill, and then the marker and value that Goal adds.
    // Later siblings are drawn over earlier ones, so a track made after the fill would cover it.
    Engine::Image& back = Panel(screen, "ProgressBar", layout.progressBack);
    Panel(back.GetTransform(), "ProgressTrack", layout.progressTrack);
    Engine::Image& fill = Panel(back.GetTransform(), "ProgressFill", layout.progressFill);
    GoalBar& goal = Goal(back, fill, layout.progressGoal);
    Engine::Image& stickmen = Panel(screen, "StickmenLeft", layout.stickmenPanel);
    // This number is kept for its view, while the caption beside it is fixed text from the layout.
    Engine::Text& left = Label(stickmen.GetTransform(), "StickmenCounter", layout.stickmenCounter);
    Label(stickmen.GetTransform(), "Caption", layout.stickmenCaption);
    Engine::Text& activated = Label(screen, "ActivatedCounter", layout.activated);
    Engine::Text& deactivated = Label(screen, "DeactivatedCounter", layout.deactivated);
    auto& tutor = Hint(screen, "ThrowHint", layout.throwHint).AddComponent<InGameTutor>();
    const CheatButtons cheats = Cheats(screen, layout.cheats);

    auto& progressView = View<DestructionProgressView>(root);
    // The fill is given to this view and, through Goal, to the GoalBar as well, so a change to how
    // one of them treats it must take the other into account. The level label also goes to this
    // view, as there is no separate level view here.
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
    // Both counters go to one view and have the same type, so the order of the arguments alone
    // tells activated from deactivated.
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
    // The label and the CountingLabel below it are on one object: one view takes the Text, another
    // the component that counts on it. Both therefore concern the same number on the screen.
    Engine::Text* money = nullptr;
    CountingLabel* moneyCount = nullptr;
    // Null on the lost screen, whose layout has no level label.
    Engine::Text* level = nullptr;
    GoalBar* destruction = nullptr;
    Engine::Text* reward = nullptr;
    Engine::Button* button = nullptr;
};

// Builds what both end screens have in common and returns the parts their views need. The caller
// adds the controller and views; the button's object name comes from the caller because the two
// screens differ in it.
EndWidgets BuildEnd(const EndLayout& layout, Engine::GameObject& root, const char* buttonName) {
    root.AddComponent<Engine::RectTransform>().SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    root.GetComponent<Engine::RectTransform>()->SetSizeDelta(glm::vec2(0.0f));
    Engine::Transform& screen = root.GetTransform();
    EndWidgets widgets;
    // First, so the widgets that follow are drawn over it.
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
    // The confetti is not among the returned widgets: no view or controller gets hold of it here,
    // and it is reached through its own component on the screen.
    return widgets;
}

// The root gets its RectTransform inside BuildEnd, after the controller has been added, so code
// that needs the rectangle must come after that call.
void BuildWin(const EndLayout& layout, Engine::GameObject& root) {
    auto& controller = root.AddComponent<WinUIController>();
    const EndWidgets widgets = BuildEnd(layout, root, "ContinueButton");
    auto& levelView = View<CompleteLevelCounterView>(root);
    // Set on this screen, because ReadEnd requires "level" when it reads the win layout and
    // BuildEnd then makes the label.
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
    // Gets the CountingLabel on the very object whose Text moneyView has.
    countView.SetMoneyCounter(widgets.moneyCount);
    controller.SetViews(
        {levelView, continueView, moneyView, rewardView, destructionView, countView});
}

// The counterpart of BuildWin without a level view. Its layout has neither level nor confetti, so
// widgets.level is null here and must not be used.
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
    // As on the win screen, the counting component belongs to the label that moneyView was given.
    countView.SetMoneyCounter(widgets.moneyCount);
    controller.SetViews({moneyView, restartView, rewardView, destructionView, countView});
}

// The canvas with the screen controller; the four screens below it start hidden, so nothing is
// shown before the first merge phase.
void BuildUIController(const ScreensLayout& screens, Engine::GameObject& root) {
    const CanvasLayout& layout = screens.canvas;
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.SetReferenceSize(layout.referenceSize);
    canvas.SetScaleMode(layout.scaleMode);
    canvas.SetSortOrder(layout.sortOrder);
    auto& controller = root.AddComponent<UIController>();
    Engine::GameEngine& engine = root.GetEngine();
    // Makes a screen from its registered template by name and hides it once its builder has run.
    // The builder's components are on the object by the time the caller asks for the controller.
    const auto screen = [&](const char* name) -> Engine::GameObject& {
        Engine::GameObject& object = engine.Instantiate(name, {.parent = &root.GetTransform()});
        object.SetActive(false);
        return object;
    };
    UIModel& model = controller.Model();
    // GetComponent finds the controller that the template's builder added, so the name and the
    // type must belong together. Separate statements fix the order in which the screens are
    // created, and with it their order as siblings.
    model.SetMenuUIController(screen("MenuScreen").GetComponent<MenuUIController>());
    model.SetInGameUIController(screen("InGameScreen").GetComponent<InGameUIController>());
    model.SetWinUIController(screen("WinScreen").GetComponent<WinUIController>());
    model.SetLostUIController(screen("LostScreen").GetComponent<LostUIController>());
    // Over every screen, drawn after them.
    auto& saveStatus = root.AddComponent<SaveStatusLine>();
    // The line hangs on the canvas root and not on a screen, so hiding a screen leaves it alone.
    // The overlays come after it and are drawn over it.
    saveStatus.SetLine(Hint(root.GetTransform(), "SaveStatus", layout.saveStatus));
    BuildOverlays(*screens.overlays, root.GetTransform());
}

}  // namespace

// Reads every layout file before the first template is registered, so a bad file shows up here and
// not when a screen is first made. Calling this creates no widgets; that happens when a template
// is instantiated.
void RegisterScreenTemplates(Engine::GameEngine& engine) {
    auto layout = std::make_shared<ScreensLayout>();
    // The records hold their own copies of strings and numbers, as the parsed document is gone
    // once ReadFile returns.
    layout->canvas = ReadFile<CanvasLayout>(engine, "Canvas.json", ReadCanvas);
    layout->overlays = ReadOverlays(engine);
    layout->menu = ReadFile<MenuLayout>(engine, "MenuScreen.json", ReadMenu);
    layout->inGame = ReadFile<InGameLayout>(engine, "InGameScreen.json", ReadInGame);
    // The win and lost files share a record and a reader; the lambdas fix the flag, since ReadFile
    // calls its reader with the root alone.
    layout->win = ReadFile<EndLayout>(engine, "WinScreen.json",
                                      [](const JsonReader& json) { return ReadEnd(json, true); });
    layout->lost = ReadFile<EndLayout>(engine, "LostScreen.json",
                                       [](const JsonReader& json) { return ReadEnd(json, false); });
    Engine::TemplateRegistry& templates = engine.GetTemplates();
    // Each lambda holds a share of the layout, which keeps it alive after this function returns
    // and lets a template be built more than once from the same data. The names must match those
    // that BuildUIController instantiates.
    templates.Register(
        {"MenuScreen", [layout](Engine::GameObject& root) { BuildMenu(layout->menu, root); }});
    templates.Register({"InGameScreen",
                        [layout](Engine::GameObject& root) { BuildInGame(layout->inGame, root); }});
    templates.Register(
        {"WinScreen", [layout](Engine::GameObject& root) { BuildWin(layout->win, root); }});
    templates.Register(
        {"LostScreen", [layout](Engine::GameObject& root) { BuildLost(layout->lost, root); }});
    // Takes the whole layout because it needs the canvas and the overlays together. It
    // instantiates the four screens by name, so they must be registered by the time it is built,
    // though not before this call.
    templates.Register(
        {"UIController", [layout](Engine::GameObject& root) { BuildUIController(*layout, root); }});
}

}  // namespace Game
