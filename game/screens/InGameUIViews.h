#pragma once
// The views of the in-game screen, each bound to the screen's InGameUIModel. A view connects to
// the model (and to its button's clicks) while it is switched on, and checks its required widgets
// first: a missing one switches the view off with an InvalidOperationError, and the view then
// connects nothing.
//
//   DestructionProgressView     "level {0}" and the destruction bar, empty at every show
//   DestructionGoalView         the bar's win line and the percent destroyed, as a number
//   StickmanCountersView        "ACTIVATED: {0}" and "DEACTIVATED ON START: {0}" (a running total)
//   ThrowStickmanLeftCounterView  the stickmen left to throw
//   TutorInGameView             the throw hint, shown at every show until the first hit
//   Money-, Next-, PreviousButtonInGameView   the cheat buttons (shown only with cheats on)

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/framework/Initiable.h"
#include "game/screens/GoalBar.h"
#include "game/screens/InGameTutor.h"
#include "game/screens/InGameUIModel.h"
#include "game/screens/ScreenViews.h"

namespace Game {

class InGameUIView : public Initiable<InGameUIModel> {};

class DestructionProgressView final : public InGameUIView {
public:
    void SetWidgets(Engine::Text* levelNumber, Engine::Image* progressBar) {
        _levelNumber = levelNumber;
        _progressBar = progressBar;
    }

protected:
    void OnInitedEnable() override;

private:
    void OnProgressPercentSet(float percent);
    void OnLevelNumberSet(int levelNumber);

    Engine::Ref<Engine::Text> _levelNumber;
    Engine::Ref<Engine::Image> _progressBar;
};

// The win line on the bar, and the percent beside it from each report; the bar pops as the line
// is passed.
class DestructionGoalView final : public InGameUIView {
public:
    void SetGoalBar(GoalBar* bar) { _goalBar = bar; }

protected:
    void OnInitedEnable() override;

private:
    void OnProgressPercentSet(float percent);
    void OnDestructionGoalSet(float percent);

    Engine::Ref<GoalBar> _goalBar;
};

class StickmanCountersView final : public InGameUIView {
public:
    void SetWidgets(Engine::Text* activated, Engine::Text* deactivated) {
        _activatedStickmenCounter = activated;
        _deactivatedStickmenCounter = deactivated;
    }
    int DeactivatedCounterValue() const { return _deactivatedCounterValue; }

protected:
    void OnInitedEnable() override;

private:
    void OnActivatedStickmanSet(int count);
    void OnDeactivatedStickmanSet(int count);

    Engine::Ref<Engine::Text> _activatedStickmenCounter;
    Engine::Ref<Engine::Text> _deactivatedStickmenCounter;
    int _deactivatedCounterValue = 0;
};

class ThrowStickmanLeftCounterView final : public InGameUIView {
public:
    void SetStickmanCounter(Engine::Text* text) { _stickmanCounter = text; }

protected:
    void OnInitedEnable() override;

private:
    void OnThrowStickmanCounterUpdate(int value);
    Engine::Ref<Engine::Text> _stickmanCounter;
};

class TutorInGameView final : public InGameUIView {
public:
    void SetTutor(InGameTutor* tutor) { _tutor = tutor; }

protected:
    void OnInitedEnable() override;

private:
    void OnDeactivateTutor();
    Engine::Ref<InGameTutor> _tutor;
};

// The cheat buttons.
using MoneyButtonInGameView = CheatButtonView<InGameUIView, &InGameUIModel::CallMoneyClickEvent>;
using NextButtonInGameView = CheatButtonView<InGameUIView, &InGameUIModel::CallNextClickEvent>;
using PreviousButtonInGameView =
    CheatButtonView<InGameUIView, &InGameUIModel::CallPreviousClickEvent>;

}  // namespace Game
