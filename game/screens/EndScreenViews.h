#pragma once
// The views of the win and lost screens, bound to WinUIModel and LostUIModel. Each has one
// required widget; a missing one switches the view off with an InvalidOperationError, and the
// view then connects nothing. Numbers are plain decimal integers.
//
//   win:  CompleteLevelCounterView "LEVEL {0}", ContinueButtonView, MoneyCounterWinUIView,
//         RewardCompleteView "+{0}"
//   lost: MoneyCounterLostIUIView, RestartButtonView, RewardLostUIView "+{0}"
//   both: DestructionResultView (the level's destruction against its win line) and
//         RewardCountUpView (the reward counted into the balance once the screen is up)

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/framework/Initiable.h"
#include "game/screens/CountingLabel.h"
#include "game/screens/GoalBar.h"
#include "game/screens/LostUIModel.h"
#include "game/screens/ScreenViews.h"
#include "game/screens/WinUIModel.h"

namespace Game {

class WinUIView : public Initiable<WinUIModel> {};
class LostUIView : public Initiable<LostUIModel> {};

// A view that shows one int of its model's callback list in a label, in a fixed format.
#define STICKFLING_END_LABEL_VIEW(View, Base, field, Setter) \
    class View final : public Base {                         \
    public:                                                  \
        void Setter(Engine::Text* text) { field = text; }    \
                                                             \
    protected:                                               \
        void OnInitedEnable() override;                      \
                                                             \
    private:                                                 \
        void Show(int value);                                \
        Engine::Ref<Engine::Text> field;                     \
    };

STICKFLING_END_LABEL_VIEW(CompleteLevelCounterView, WinUIView, _levelCounter, SetLevelCounter)
STICKFLING_END_LABEL_VIEW(MoneyCounterWinUIView, WinUIView, _moneyCounter, SetMoneyCounter)
STICKFLING_END_LABEL_VIEW(RewardCompleteView, WinUIView, _rewardText, SetRewardText)
STICKFLING_END_LABEL_VIEW(MoneyCounterLostIUIView, LostUIView, _moneyCounter, SetMoneyCounter)
STICKFLING_END_LABEL_VIEW(RewardLostUIView, LostUIView, _rewardText, SetRewardText)
#undef STICKFLING_END_LABEL_VIEW

// Fills the screen's bar up to the destruction the level ended with, against its win line: a won
// level's bar pops as it passes the line, a lost one stops short of it.
template <class TBase, class TModel>
class DestructionResultView final : public TBase {
public:
    // Seconds the bar takes to fill.
    static constexpr float FillSeconds = 0.9f;

    void SetGoalBar(GoalBar* bar) { _goalBar = bar; }

protected:
    void OnInitedEnable() override {
        TBase::OnInitedEnable();
        if (!_goalBar)
            ScreenViews::FailMissing(*this, "DestructionResultView", "_goalBar");
        _goalBar->SetValue(0.0f);
        this->subscriptions +=
            this->Model()->OnDestructionGoalSet.Add({this, &DestructionResultView::ShowGoal});
        this->subscriptions +=
            this->Model()->OnDestructionSet.Add({this, &DestructionResultView::Show});
    }

private:
    void ShowGoal(float percent) { _goalBar->SetGoal(percent); }
    void Show(float percent) { _goalBar->FillTo(percent, FillSeconds); }

    Engine::Ref<GoalBar> _goalBar;
};

// Counts the reward into the balance: the money label, which shows the money before the reward
// when the screen comes up, runs up to the money after it. `Money` and `Reward` are the model's
// lists of the two values, which the screen state pushes in that order.
template <class TBase, class TModel, Engine::CallbackList<int> TModel::*Money,
          Engine::CallbackList<int> TModel::*Reward>
class RewardCountUpView final : public TBase {
public:
    // Seconds the balance holds before counting, and seconds the count takes.
    static constexpr float HoldSeconds = 0.7f;
    static constexpr float CountSeconds = 0.9f;

    void SetMoneyCounter(CountingLabel* label) { _moneyCounter = label; }

protected:
    void OnInitedEnable() override {
        TBase::OnInitedEnable();
        if (!_moneyCounter)
            ScreenViews::FailMissing(*this, "RewardCountUpView", "_moneyCounter");
        this->subscriptions += (this->Model()->*Money).Add({this, &RewardCountUpView::OnMoney});
        this->subscriptions += (this->Model()->*Reward).Add({this, &RewardCountUpView::OnReward});
    }

private:
    void OnMoney(int before) { _before = before; }
    void OnReward(int reward) {
        _moneyCounter->CountTo(_before, _before + reward, HoldSeconds, CountSeconds);
    }

    Engine::Ref<CountingLabel> _moneyCounter;
    int _before = 0;
};

using DestructionResultWinView = DestructionResultView<WinUIView, WinUIModel>;
using DestructionResultLostView = DestructionResultView<LostUIView, LostUIModel>;
using RewardCountUpWinView = RewardCountUpView<WinUIView, WinUIModel, &WinUIModel::OnMoneyCountSet,
                                               &WinUIModel::OnRewardSet>;
using RewardCountUpLostView =
    RewardCountUpView<LostUIView, LostUIModel, &LostUIModel::OnMoneyCounterValueSet,
                      &LostUIModel::OnRewardValueSet>;

class ContinueButtonView final : public WinUIView {
public:
    void SetClickReceiver(Engine::Button* button) { _clickReceiver = button; }

protected:
    void OnInitedEnable() override;

private:
    void OnClick();
    Engine::Ref<Engine::Button> _clickReceiver;
};

class RestartButtonView final : public LostUIView {
public:
    void SetClickReceiver(Engine::Button* button) { _clickReceiver = button; }

protected:
    void OnInitedEnable() override;

private:
    Engine::Ref<Engine::Button> _clickReceiver;
};

}  // namespace Game
