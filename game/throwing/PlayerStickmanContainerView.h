#pragma once
// PlayerStickmanContainerView: the queue of stickmen waiting at the launch point. Filling it makes
// one thrown stickman per kind listed, strongest (highest order power) first, each placed and
// switched off under the launch point; the front one is loaded at once, and after each throw the
// next (or, with none left, the rig reports that it has no ammo).

#include <deque>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeId.h"
#include "game/throwing/OrderQueueType.h"
#include "game/throwing/PlayerView.h"

namespace Game {

class BaseThrowStickmanController;

class PlayerStickmanContainerView : public PlayerView {
public:
    void SetLaunchPoint(Engine::Transform* launchPoint) { _launchPoint = launchPoint; }
    Engine::Transform* GetLaunchPoint() const { return _launchPoint.Get(); }
    // Waiting stickmen, front first (the loaded one is not among them).
    const std::deque<Engine::Ref<BaseThrowStickmanController>>& Queue() const {
        return _throwStickmanControllers;
    }

    // Highest power first, by exactly this exchange sort: for i, for j from i, swap i and j when
    // power[i] < power[j]. Equal powers can change places through a swap with a larger one.
    static void SortByPower(std::vector<OrderQueueType>& entries);

protected:
    void OnInitedEnable() override;

private:
    void OnInitStickmanContainer(const std::vector<Engine::TypeId>& types);
    void OnReload();
    // The front stickman that still exists, taken out of the queue; nullptr when none is left.
    BaseThrowStickmanController* TakeNext();

    Engine::Ref<Engine::Transform> _launchPoint;
    std::deque<Engine::Ref<BaseThrowStickmanController>> _throwStickmanControllers;
};

}  // namespace Game
