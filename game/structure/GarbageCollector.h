#pragma once
// GarbageCollector: counts the figures that turn ragdoll and removes them from the scene in
// paced waves, so that a large collapse never deletes (or keeps simulating) everything at once.
//
// The first ragdoll starts the collector; the first wave comes _activateDeleteDelay +
// _deletePerSeconds seconds of game time later (to the frame), the next every _deletePerSeconds.
// Each wave destroys ceil(queued / 10) figures, oldest first, so about a tenth of what waits and
// at least one; an empty queue makes an empty wave that still reports 0. Once started it keeps
// running until a level change (GoToNextLevel, GoToPreviousLevel, Restart) resets it; figures
// still queued then are left to the level's unloading.
//
// Raised: OtherEvents::OnActivatedRagdollCount (figures turned ragdoll since the last reset;
// removal never lowers it) and OtherEvents::OnActiveRagdollsCount (figures waiting).

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/LevelEvents.h"

namespace Game {

class BuildStickmanController;

class GarbageCollector : public Engine::Component {
public:
    // Settings: seconds of game time.
    void SetActivateDeleteDelay(float seconds) { _activateDeleteDelay = seconds; }
    void SetDeletePerSeconds(float seconds) { _deletePerSeconds = seconds; }
    float ActivateDeleteDelay() const { return _activateDeleteDelay; }
    float DeletePerSeconds() const { return _deletePerSeconds; }

    bool IsRunning() const { return _isItEnabledAndActive; }
    int QueuedCount() const { return static_cast<int>(_controllers.size()); }
    int ActivatedStickmenSum() const { return _activatedStickmenSum; }
    // The size of the last wave.
    int CountToRemove() const { return _countToRemove; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnBuildStickmanTriggered(const Events::LevelEvents::OnBuildStickmanTriggered& record);
    void OnGoToNextLevel(const Events::GameEvents::GoToNextLevel& record);
    void OnGoToPreviousLevel(const Events::GameEvents::GoToPreviousLevel& record);
    void OnRestart(const Events::GameEvents::Restart& record);
    void Reset();
    void RemovalWave();

    float _activateDeleteDelay = 0.0f;
    float _deletePerSeconds = 0.0f;
    std::deque<Engine::Ref<BuildStickmanController>> _controllers;
    bool _isItEnabledAndActive = false;
    float _secondsCounter = 0.0f;
    int _countToRemove = 0;
    int _activatedStickmenSum = 0;
    Engine::Connections _subscriptions;
};

}  // namespace Game
