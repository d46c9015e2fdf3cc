#pragma once
// BuildUnitModel: the outline hint's flag and the callback lists of a build unit's views.

#include "engine/core/CallbackList.h"
#include "game/core/framework/ModelBase.h"

namespace Game {

class BuildUnitModel : public ModelBase {
public:
    void CallOutlineShapeEnabledEvent() {
        IsOutlineShapeEnabled = true;
        OnOutlineShapeEnabled.Invoke();
    }
    // The first hit after the hint was shown hides it; later hits do nothing here.
    void CallShootedEvent() {
        if (!IsOutlineShapeEnabled)
            return;
        OnShooted.Invoke();
        IsOutlineShapeEnabled = false;
    }

    bool IsOutlineShapeEnabled = false;
    Engine::CallbackList<> OnOutlineShapeEnabled;
    Engine::CallbackList<> OnShooted;
};

}  // namespace Game
