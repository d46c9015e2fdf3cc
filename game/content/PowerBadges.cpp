/*
 * Finds a kind's power and the highest power among the kinds from their thrown data, and puts a
 * badge showing both on a stickman.
 */
#include "game/content/PowerBadges.h"

#include <algorithm>
#include <string>

#include "engine/core/GameEngine.h"
#include "game/merge/PowerBadge.h"
#include "game/throwing/ThrowStickmanData.h"

namespace Game {

// Goes through all the kinds even after finding `kind`, since the maximum needs them: powers 1, 4
// and 6 give maxPower 6. A kind without data is skipped and keeps power 1.
KindPower PowerOf(Engine::ResourceStore& store, MergeStickmanType kind) {
    KindPower found;
    for (std::size_t i = 0; i < kMergeStickmanTypeNames.size(); ++i) {
        const auto data = store.Load<ThrowStickmanData>("ThrowStickmanData" +
                                                        std::string(kMergeStickmanTypeNames[i]));
        if (!data)
            continue;
        found.maxPower = std::max(found.maxPower, data->GetOrderPowerValue());
        // The index is cast to a kind, so the names must be in enum order.
        if (static_cast<MergeStickmanType>(i) == kind)
            found.power = data->GetOrderPowerValue();
    }
    return found;
}

PowerBadge& AddPowerBadge(Engine::Transform& parent, const glm::vec3& localPosition,
                          MergeStickmanType kind) {
    Engine::GameEngine& engine = parent.GetEngine();
    Engine::GameObject& object = engine.CreateGameObject("PowerBadge", &parent);
    object.GetTransform().SetLocalPosition(localPosition);
    auto& badge = object.AddComponent<PowerBadge>();
    const KindPower power = PowerOf(engine.GetResources(), kind);
    badge.SetPower(power.power, power.maxPower);
    return badge;
}

}  // namespace Game
