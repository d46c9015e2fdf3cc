#pragma once
// RaysMergeStickmanView: looks straight down from _raySource. While the stickman is dragged it
// claims each free plate it passes over; on the drop it decides between a merge with the
// stickman below, the free plate below, and going back to its own plate.
//
// A ray counts a stickman or a plate only when the object it hits carries the controller
// itself; a body part or a decoration counts as nothing.
//
// While dragged it also lights the plate straight below (PlateController::Highlight), one at a
// time, and puts the light out at the drop or when it is switched off.

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/merge/stickman/MergeStickmanView.h"

namespace Game {

class RaysMergeStickmanView : public MergeStickmanView {
public:
    void SetRaySource(Engine::Transform* raySource) { _raySource = raySource; }

protected:
    void OnInitedEnable() override;
    void OnInitedDisable() override;

private:
    void OnPlateCheck();
    void OnMoveTo(const glm::vec3& position);
    // The plate straight below, if the ray meets one first on the plate layers.
    PlateController* PlateBelow() const;
    void LightPlate(PlateController* plate);

    Engine::Ref<Engine::Transform> _raySource;
    Engine::Ref<PlateController> _litPlate;
};

}  // namespace Game
