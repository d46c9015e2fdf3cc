#pragma once
// Helpers shared by the four screens: the enable-time check and one-time binding of a screen
// controller's views, and the failure of a view whose required widget is missing.

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Game::ScreenViews {

// Checks `views` (none may be missing), then binds them in list order to `model` the first time.
// A missing view switches `controller` off and throws InvalidOperationError; nothing is bound.
template <class TView, class TModel>
void ValidateAndBind(Engine::Component& controller, const char* controllerName,
                     const std::vector<Engine::Ref<TView>>& views, TModel& model,
                     bool& isItInited) {
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (!views[i]) {
            controller.SetEnabled(false);
            throw Engine::InvalidOperationError(fmt::format(
                "{} on '{}': _views[{}] is missing: set every view of the screen in its template",
                controllerName, controller.GetGameObject().Name(), i));
        }
    }
    if (isItInited)
        return;
    for (const Engine::Ref<TView>& view : views)
        view->Init(model);
    isItInited = true;
}

// Switches the view off and throws InvalidOperationError naming the missing field.
[[noreturn]] inline void FailMissing(Engine::Component& view, const char* viewName,
                                     const char* field) {
    view.SetEnabled(false);
    throw Engine::InvalidOperationError(
        fmt::format("{} on '{}': {} is missing: set it in the screen's template", viewName,
                    view.GetGameObject().Name(), field));
}

// Shows or hides the object of a cheat button: they are drawn only while cheats are on.
void ShowCheatButton(Engine::Component& button);

}  // namespace Game::ScreenViews

// The two operations of a cheat button's view `View` (derived from `Base`, the screen's view
// base), whose button is `field`: while bound and shown, the button is drawn as the cheat switch
// says and its clicks call the model's `call`, which acts only with cheats on.
#define STICKFLING_CHEAT_BUTTON_VIEW(View, Base, field, call)          \
    void View::OnInitedEnable() {                                      \
        Base::OnInitedEnable();                                        \
        if (!field)                                                    \
            ::Game::ScreenViews::FailMissing(*this, #View, #field);    \
        ::Game::ScreenViews::ShowCheatButton(*field);                  \
        subscriptions += field->OnClick().Add({this, &View::OnClick}); \
    }                                                                  \
    void View::OnClick() {                                             \
        Model()->call();                                               \
    }

namespace Game::ScreenViews {}  // namespace Game::ScreenViews
