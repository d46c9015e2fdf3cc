// The cheat gates of the menu and in-game models.

#include "game/screens/CheatSwitch.h"
#include "game/screens/InGameUIModel.h"
#include "game/screens/MenuUIModel.h"

namespace Game {

// The switch is read at each click, so with cheats off the click is dropped here even if the
// button is still drawn from an earlier enable.
void MenuUIModel::CallPreviousClickEvent() const {
    if (CheatSwitch::IsOn())
        OnPreviousClick.Invoke();
}
void MenuUIModel::CallNextClickEvent() const {
    if (CheatSwitch::IsOn())
        OnNextClick.Invoke();
}
void MenuUIModel::CallMoneyClickEvent() const {
    if (CheatSwitch::IsOn())
        OnMoneyClick.Invoke();
}

// The in-game model gates its own callbacks the same way, so their listeners need not ask about
// cheats.
void InGameUIModel::CallPreviousClickEvent() const {
    if (CheatSwitch::IsOn())
        OnPreviousClick.Invoke();
}
void InGameUIModel::CallNextClickEvent() const {
    if (CheatSwitch::IsOn())
        OnNextClick.Invoke();
}
void InGameUIModel::CallMoneyClickEvent() const {
    if (CheatSwitch::IsOn())
        OnMoneyClick.Invoke();
}

}  // namespace Game
