#pragma once
// BuildUnitShapeView: shows the unit's outline when the hint is switched on and hides it at the
// first hit. The outline starts hidden each time the view is switched on.

#include "engine/core/Ref.h"
#include "game/structure/BuildUnitShape.h"
#include "game/structure/BuildUnitView.h"

namespace Game {

class BuildUnitShapeView : public BuildUnitView {
public:
    void SetBuildUnitShape(BuildUnitShape& shape) {
        _buildUnitShape = Engine::Ref<BuildUnitShape>(shape);
    }
    BuildUnitShape* GetBuildUnitShape() const { return _buildUnitShape.Get(); }

protected:
    void OnInitedEnable() override;

private:
    void OnOutlineShapeEnabled();
    void OnShooted();

    Engine::Ref<BuildUnitShape> _buildUnitShape;
};

}  // namespace Game
