#pragma once
// The power a stickman shows on its badge (PowerBadge): its kind's loading priority, the order
// power of its thrown data (ThrowStickmanData<Kind>), which ranks the kinds from the weakest (1)
// to the strongest; the badge's full row is the highest power of the six kinds. The merge and the
// thrown stickmen's templates both put their badge on through here.

#include <glm/glm.hpp>

#include "game/merge/MergeStickmanType.h"

namespace Engine {
class ResourceStore;
class Transform;
}  // namespace Engine

namespace Game {

class PowerBadge;

struct KindPower {
    int power = 1;
    int maxPower = 1;
};
KindPower PowerOf(Engine::ResourceStore& store, MergeStickmanType kind);

// A badge for `kind` on a child "PowerBadge" of `parent` at `localPosition`.
PowerBadge& AddPowerBadge(Engine::Transform& parent, const glm::vec3& localPosition,
                          MergeStickmanType kind);

}  // namespace Game
