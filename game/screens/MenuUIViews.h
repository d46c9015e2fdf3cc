#pragma once
// The views of the menu screen, each bound to the screen's MenuUIModel. A view connects to the
// model (and to its button's clicks) while it is switched on, and checks its required widgets
// first: a missing one switches the view off with an InvalidOperationError, and the view then
// connects nothing.
//
//   BuyCharacterCostView      the cost of the next stickman
//   BuyStickmanButton         the buy button: clicks, and its affordable / unaffordable look
//   LevelCounterView          "level {0}"
//   MergeTutorView            the merge hint, hidden at every show
//   BuyTutorView              the tutorial's first hint, "Tap BUY to get a stickman"
//   BoardFullView             a purchase without room: the buy button shakes, "Board full"
//   SettingsButtonView        the gear button, which opens the settings
//   MoneyCounterView          the money
//   StartButtonView           the play button: clicks, and its enabled / disabled look
//   Money-, Next-, PreviousButtonMenuUIView   the cheat buttons (shown only with cheats on)

#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Text.h"
#include "game/core/framework/Initiable.h"
#include "game/screens/MenuUIModel.h"
#include "game/screens/MergeTutorial.h"
#include "game/screens/ScreenViews.h"
#include "game/screens/Toast.h"
#include "game/screens/WidgetShake.h"

namespace Game {

class MenuUIView : public Initiable<MenuUIModel> {};

class BuyCharacterCostView final : public MenuUIView {
public:
    void SetCostText(Engine::Text* text) { _costText = text; }

protected:
    void OnInitedEnable() override;

private:
    void OnCostValueUpdate(int value);
    Engine::Ref<Engine::Text> _costText;
};

class BuyStickmanButton final : public MenuUIView {
public:
    void SetWidgets(Engine::Button* clickResource, Engine::Gradient* uiGradient,
                    Engine::Animator* animator) {
        _clickResource = clickResource;
        _uiGradient = uiGradient;
        _animator = animator;
    }

protected:
    void OnInitedEnable() override;

private:
    void OnClick();
    void OnActivateBuyColorSet();
    void OnDeactivateBuyColorSet();

    Engine::Ref<Engine::Button> _clickResource;
    Engine::Ref<Engine::Gradient> _uiGradient;
    Engine::Ref<Engine::Animator> _animator;
};

class LevelCounterView final : public MenuUIView {
public:
    void SetLevelCounter(Engine::Text* text) { _levelCounter = text; }

protected:
    void OnInitedEnable() override;

private:
    void OnLevelCounterUpdate(int value);
    Engine::Ref<Engine::Text> _levelCounter;
};

class MergeTutorView final : public MenuUIView {
public:
    void SetMergeTutorial(MergeTutorial* tutorial) { _mergeTutorial = tutorial; }

protected:
    void OnInitedEnable() override;

private:
    void OnMergeTutorActivate();
    void OnMergeTutorDeactivate();
    Engine::Ref<MergeTutorial> _mergeTutorial;
};

// The first step of the merge tutorial: "Tap BUY to get a stickman", from the tutorial's start
// until its stickmen are bought. Hidden at every show, like the merge hint.
class BuyTutorView final : public MenuUIView {
public:
    void SetBuyTutorial(MergeTutorial* tutorial) { _buyTutorial = tutorial; }

protected:
    void OnInitedEnable() override;

private:
    void OnBuyTutorActivate();
    void OnBuyTutorDeactivate();
    Engine::Ref<MergeTutorial> _buyTutorial;
};

// The gear button: its click asks the model to open the settings.
class SettingsButtonView final : public MenuUIView {
public:
    void SetClickReceiver(Engine::Button* button) { _clickReceiver = button; }

protected:
    void OnInitedEnable() override;

private:
    void OnClick();
    Engine::Ref<Engine::Button> _clickReceiver;
};

// A purchase without a free plate: the buy button shakes and "Board full" shows over the board.
// The button's colours are left alone: they keep following the money.
class BoardFullView final : public MenuUIView {
public:
    void SetWidgets(WidgetShake* buyButtonShake, Toast* boardFullNotice) {
        _buyButtonShake = buyButtonShake;
        _boardFullNotice = boardFullNotice;
    }

protected:
    void OnInitedEnable() override;

private:
    void OnBoardFull();
    Engine::Ref<WidgetShake> _buyButtonShake;
    Engine::Ref<Toast> _boardFullNotice;
};

class MoneyCounterView final : public MenuUIView {
public:
    void SetMoneyCounter(Engine::Text* text) { _moneyCounter = text; }

protected:
    void OnInitedEnable() override;

private:
    void OnMoneyCounterUpdate(int value);
    Engine::Ref<Engine::Text> _moneyCounter;
};

class StartButtonView final : public MenuUIView {
public:
    void SetWidgets(Engine::Button* clickReceiver, Engine::Gradient* uiGradient,
                    Engine::Animator* animator) {
        _clickReceiver = clickReceiver;
        _uiGradient = uiGradient;
        _animator = animator;
    }

protected:
    void OnInitedEnable() override;

private:
    void OnClick();
    void OnActivatePlayButton();
    void OnDeactivatePlayButton();

    Engine::Ref<Engine::Button> _clickReceiver;
    Engine::Ref<Engine::Gradient> _uiGradient;
    Engine::Ref<Engine::Animator> _animator;
};

// The cheat buttons.
using MoneyButtonMenuUIView = CheatButtonView<MenuUIView, &MenuUIModel::CallMoneyClickEvent>;
using NextButtonMenuUIView = CheatButtonView<MenuUIView, &MenuUIModel::CallNextClickEvent>;
using PreviousButtonMenuUIView = CheatButtonView<MenuUIView, &MenuUIModel::CallPreviousClickEvent>;

}  // namespace Game
