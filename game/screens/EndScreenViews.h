#pragma once
// The views of the win and lost screens, bound to WinUIModel and LostUIModel. Each has one
// required widget; a missing one switches the view off with an InvalidOperationError, and the
// view then connects nothing. Numbers are plain decimal integers.
//
//   win:  CompleteLevelCounterView "LEVEL {0}", ContinueButtonView, MoneyCounterWinUIView,
//         RewardCompleteView "+{0}"
//   lost: MoneyCounterLostIUIView, RestartButtonView, RewardLostUIView "+{0}"

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/framework/Initiable.h"
#include "game/screens/LostUIModel.h"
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
        void OnInitedDisable() override;                     \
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

class ContinueButtonView final : public WinUIView {
public:
    void SetClickReceiver(Engine::Button* button) { _clickReceiver = button; }

protected:
    void OnInitedEnable() override;
    void OnInitedDisable() override;

private:
    void OnClick();
    Engine::Ref<Engine::Button> _clickReceiver;
};

class RestartButtonView final : public LostUIView {
public:
    void SetClickReceiver(Engine::Button* button) { _clickReceiver = button; }

protected:
    void OnInitedEnable() override;
    void OnInitedDisable() override;

private:
    Engine::Ref<Engine::Button> _clickReceiver;
};

}  // namespace Game
