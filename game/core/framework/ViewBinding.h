#pragma once
// What every controller with a view list does when it is switched on: check its required
// references (the views among them), then, the first time only, bind each view to its model in
// list order. A missing reference switches the controller off and throws InvalidOperationError
// naming the class, the object, the field and where to set it; nothing is bound then.
//
//     void PlateController::OnEnable() {
//         RequireViews(*this, "PlateController", _views, "set every plate view in the scene");
//         if (_isItEnabled)
//             return;
//         BindViews(_views, _model);
//         _isItEnabled = true;
//     }

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Ref.h"

namespace Game {

// "<className> on '<object>': <field> is missing: <where>".
Engine::InvalidOperationError MissingReferenceError(const Engine::Component& component,
                                                    std::string_view className,
                                                    std::string_view field, std::string_view where);
// Switches `component` off and throws MissingReferenceError.
[[noreturn]] void FailMissingReference(Engine::Component& component, std::string_view className,
                                       std::string_view field, std::string_view where);

// The first missing view of `views`, as its field ("_views[2]"), or empty when none is.
template <class TView>
std::string MissingView(const std::vector<Engine::Ref<TView>>& views) {
    for (std::size_t i = 0; i < views.size(); ++i)
        if (!views[i])
            return fmt::format("_views[{}]", i);
    return {};
}

// Fails as FailMissingReference on the first missing view.
template <class TView>
void RequireViews(Engine::Component& controller, std::string_view className,
                  const std::vector<Engine::Ref<TView>>& views, std::string_view where) {
    if (const std::string missing = MissingView(views); !missing.empty())
        FailMissingReference(controller, className, missing, where);
}

// Binds every view to `model`, in list order. Each view is bound once: the controller guards
// this with its one-time flag.
template <class TView, class TModel>
void BindViews(const std::vector<Engine::Ref<TView>>& views, TModel& model) {
    for (const Engine::Ref<TView>& view : views)
        view->Init(model);
}

}  // namespace Game
