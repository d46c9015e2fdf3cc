/*
 * Keeps a unit's outline object in step with two model events, one showing it and one hiding it.
 * Enabling checks the reference, hides the outline and only then subscribes, so a later show event
 * is not undone by the initial hiding.
 */
#include "game/structure/BuildUnitShapeView.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"

namespace Game {

void BuildUnitShapeView::OnInitedEnable() {
    if (!_buildUnitShape) {
        SetEnabled(false);
        throw Engine::InvalidOperationError(fmt::format(
            "BuildUnitShapeView on '{}': _buildUnitShape is missing: set the unit's outline in "
            "the level template",
            GetGameObject().Name()));
    }
    _buildUnitShape->Deactivate();
    subscriptions +=
        Model()->OnOutlineShapeEnabled.Add({this, &BuildUnitShapeView::OnOutlineShapeEnabled});
    subscriptions += Model()->OnShooted.Add({this, &BuildUnitShapeView::OnShooted});
}

void BuildUnitShapeView::OnOutlineShapeEnabled() {
    // The outline may have been destroyed since enabling, so the reference is looked up again.
    if (BuildUnitShape* shape = _buildUnitShape.Get())
        shape->Activate();
}

void BuildUnitShapeView::OnShooted() {
    if (BuildUnitShape* shape = _buildUnitShape.Get())
        shape->Deactivate();
}

}  // namespace Game
