/*
 * Turns a list of stickman types into a queue of switched-off objects and hands them out one at a
 * time through the model's load event. Templates are looked up and sorted by power before anything
 * is created, so the queue's order is the sorted order. Each fill or reload takes one stickman
 * from the front and then reports how many still wait.
 */
#include "game/throwing/PlayerStickmanContainerView.h"

#include <utility>

#include "engine/core/GameEngine.h"
#include "game/core/config/Configuration.h"
#include "game/throwing/BaseThrowStickmanController.h"
#include "game/throwing/ThrowStickmanGeneralConfig.h"

namespace Game {

// Powers 1, 3, 2 become 3, 1, 2 in the first pass and 3, 2, 1 in the second.
void PlayerStickmanContainerView::SortByPower(std::vector<OrderQueueType>& entries) {
    const std::size_t n = entries.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i; j < n; ++j)
            if (entries[i].GetPower() < entries[j].GetPower())
                std::swap(entries[i], entries[j]);
}

void PlayerStickmanContainerView::OnInitedEnable() {
    if (!_launchPoint)
        FailMissing("_launchPoint");
    PlayerModel& model = *Model();
    subscriptions += model.OnInitStickmanContainer.Add(
        {this, &PlayerStickmanContainerView::OnInitStickmanContainer});
    subscriptions += model.OnReload.Add({this, &PlayerStickmanContainerView::OnReload});
}

void PlayerStickmanContainerView::OnInitStickmanContainer(
    const std::vector<Engine::TypeId>& types) {
    Engine::Transform* launchPoint = _launchPoint.Get();
    if (launchPoint == nullptr)
        return;
    const ThrowStickmanGeneralConfig& config = Configuration::Get<ThrowStickmanGeneralConfig>();
    std::vector<OrderQueueType> entries;
    for (const Engine::TypeId& type : types) {
        const Engine::ObjectTemplate* found = nullptr;
        // A type with no configured template is skipped and takes no place in the queue.
        if (!config.TryGetThrowStickman(type, found))
            continue;
        const ThrowStickmanData* data = config.GetTemplateData(*found);
        // A template without data still gets a stickman, with power 0.
        entries.emplace_back(type, data != nullptr ? data->GetOrderPowerValue() : 0);
    }
    SortByPower(entries);

    _throwStickmanControllers.clear();
    Engine::GameEngine& engine = GetEngine();
    for (const OrderQueueType& entry : entries) {
        const Engine::ObjectTemplate* found = nullptr;
        if (!config.TryGetThrowStickman(entry.GetStickmanType(), found))
            continue;
        Engine::GameObject& copy = engine.Instantiate(*found, {.parent = launchPoint});
        auto* stickman = copy.GetComponent<BaseThrowStickmanController>();
        if (stickman == nullptr) {
            // A copy without the controller could never be thrown, so it is removed at once
            // instead of staying under the launch point.
            engine.DestroyImmediate(copy);
            continue;
        }
        // A zero offset and the identity rotation (w comes first) put it exactly on its parent,
        // the launch point.
        stickman->SetLocalPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        stickman->Deactivate();
        _throwStickmanControllers.emplace_back(stickman);
    }
    if (BaseThrowStickmanController* first = TakeNext())
        Model()->CallLoadEvent(*first);
    // Sent after TakeNext, so the loaded stickman is not counted: three created stickmen report 2.
    Model()->CallStickmanCountUpdateEvent(static_cast<int>(_throwStickmanControllers.size()));
}

void PlayerStickmanContainerView::OnReload() {
    if (BaseThrowStickmanController* next = TakeNext())
        Model()->CallLoadEvent(*next);
    else
        Model()->CallNoAmmoEvent();
    Model()->CallStickmanCountUpdateEvent(static_cast<int>(_throwStickmanControllers.size()));
}

BaseThrowStickmanController* PlayerStickmanContainerView::TakeNext() {
    // References whose stickman has been destroyed are dropped on the way, so one call may shorten
    // the queue by several.
    while (!_throwStickmanControllers.empty()) {
        Engine::Ref<BaseThrowStickmanController> front = _throwStickmanControllers.front();
        _throwStickmanControllers.pop_front();
        if (front)
            return front.Get();
    }
    return nullptr;
}

}  // namespace Game
