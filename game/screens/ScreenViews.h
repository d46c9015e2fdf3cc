#pragma once
// Helpers shared by the four screens: the enable-time check and one-time binding of a screen
// controller's views, and the failure of a view whose required widget is missing.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/framework/ViewBinding.h"

namespace Game::ScreenViews {

// Checks `views` (none may be missing), then binds them in list order to `model` the first time.
// A missing view switches `controller` off and throws InvalidOperationError; nothing is bound.
template <class TView, class TModel>
void ValidateAndBind(Engine::Component& controller, const char* controllerName,
                     const std::vector<Engine::Ref<TView>>& views, TModel& model,
                     bool& isItInited) {
    RequireViews(controller, controllerName, views, "set every view of the screen in its template");
    if (isItInited)
        return;
    BindViews(views, model);
    isItInited = true;
}

// Switches the view off and throws InvalidOperationError naming the missing field.
[[noreturn]] inline void FailMissing(Engine::Component& view, const char* viewName,
                                     const char* field) {
    FailMissingReference(view, viewName, field, "set it in the screen's template");
}

// Shows or hides the object of a cheat button: they are drawn only while cheats are on.
void ShowCheatButton(Engine::Component& button);

}  // namespace Game::ScreenViews

namespace Game {

// A cheat button's view on a screen whose views derive from `TBase`: while bound and shown, the
// button is drawn as the cheat switch says and its clicks call the model's `Call`, which acts only
// with cheats on. Each screen names its three (MoneyButtonMenuUIView and so on) as aliases.
template <class TBase, auto Call>
class CheatButtonView final : public TBase {
public:
    void SetClickReceiver(Engine::Button* button) { _clickReceiver = button; }

protected:
    void OnInitedEnable() override {
        TBase::OnInitedEnable();
        if (!_clickReceiver)
            ScreenViews::FailMissing(*this, "CheatButtonView", "_clickReceiver");
        ScreenViews::ShowCheatButton(*_clickReceiver);
        this->subscriptions += _clickReceiver->OnClick().Add({this, &CheatButtonView::OnClick});
    }

private:
    void OnClick() { (this->Model()->*Call)(); }

    Engine::Ref<Engine::Button> _clickReceiver;
};

}  // namespace Game
