/*
 * Queues figures as they turn ragdoll and destroys them in timed waves. The bus event fills the
 * queue and starts the timer, Update advances it, and RemovalWave empties part of the queue. Both
 * counts go out on the bus as they change, but a reset raises nothing.
 */
#include "game/structure/GarbageCollector.h"

#include <cmath>

#include "engine/core/GameEngine.h"
#include "engine/core/GameObject.h"
#include "game/core/events/EventHolder.h"
#include "game/core/events/OtherEvents.h"
#include "game/structure/BuildStickmanController.h"

namespace Game {

using Events::GameEvents;
using Events::LevelEvents;

void GarbageCollector::OnEnable() {
    _subscriptions += Subscribe<LevelEvents::OnBuildStickmanTriggered>(
        this, &GarbageCollector::OnBuildStickmanTriggered);
    _subscriptions +=
        Subscribe<GameEvents::GoToNextLevel>(this, &GarbageCollector::OnGoToNextLevel);
    _subscriptions +=
        Subscribe<GameEvents::GoToPreviousLevel>(this, &GarbageCollector::OnGoToPreviousLevel);
    _subscriptions += Subscribe<GameEvents::Restart>(this, &GarbageCollector::OnRestart);
}

void GarbageCollector::OnDisable() {
    // Queue, timer and sum are kept; a figure turning ragdoll while disconnected is neither queued
    // nor counted.
    _subscriptions.DisconnectAll();
}

void GarbageCollector::OnBuildStickmanTriggered(
    const LevelEvents::OnBuildStickmanTriggered& record) {
    _controllers.push_back(record.GetController());
    if (!_isItEnabledAndActive) {
        _isItEnabledAndActive = true;
        // The delay is a negative start: with a delay of 3 and an interval of 2, the counter
        // climbs from -3 to 2, so 5 seconds pass.
        _secondsCounter -= _activateDeleteDelay;
    }
    Raise(OtherEvents::OnActiveRagdollsCount(QueuedCount()));
    ++_activatedStickmenSum;
    Raise(OtherEvents::OnActivatedRagdollCount(_activatedStickmenSum));
}

void GarbageCollector::Update() {
    if (!_isItEnabledAndActive)
        return;
    // The frame that reaches the interval only adds its time; the wave runs on the next Update.
    if (_deletePerSeconds > _secondsCounter) {
        _secondsCounter += GetEngine().GetTime().DeltaTime();
        return;
    }
    RemovalWave();
}

void GarbageCollector::RemovalWave() {
    _secondsCounter = 0.0f;
    // Rounding up keeps small queues moving: 25 queued gives 3, 4 gives 1, 0 gives 0.
    _countToRemove = static_cast<int>(std::ceil(static_cast<float>(_controllers.size()) / 10.0f));
    for (int i = 0; i < _countToRemove && !_controllers.empty(); ++i) {
        // Copied, since pop_front would leave a reference to the front dangling.
        const Engine::Ref<BuildStickmanController> oldest = _controllers.front();
        _controllers.pop_front();
        // A figure whose object is already gone only leaves the queue.
        if (BuildStickmanController* controller = oldest.Get())
            GetEngine().Destroy(controller->GetGameObject());
    }
    Raise(OtherEvents::OnActiveRagdollsCount(QueuedCount()));
}

void GarbageCollector::Reset() {
    _countToRemove = 0;
    _activatedStickmenSum = 0;
    _secondsCounter = 0.0f;
    _isItEnabledAndActive = false;
    _controllers = {};
}

void GarbageCollector::OnGoToNextLevel(const GameEvents::GoToNextLevel&) {
    Reset();
}
void GarbageCollector::OnGoToPreviousLevel(const GameEvents::GoToPreviousLevel&) {
    Reset();
}
void GarbageCollector::OnRestart(const GameEvents::Restart&) {
    Reset();
}

}  // namespace Game
