#pragma once
// LevelProcessState: the throw phase. It loads the rig with every stickman owned, adds up the
// target stickmen the build units report, turns the running ragdoll count into the destruction
// percent (completing the level at the configured threshold), runs stress destruction for a
// while after every hit, points the camera, and schedules the final check once the rig is empty.

#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/core/Routines.h"
#include "game/core/events/OtherEvents.h"
#include "game/core/events/PlayerEvents.h"
#include "game/core/events/UIEvents.h"
#include "game/flow/level/LevelState.h"

namespace Game {

class CameraController;
class MergeStickmanStorage;
class PlayerStatesController;
class StorageManager;

class LevelProcessState final : public LevelState {
public:
    LevelProcessState(LevelModel& levelModel, StateMachine& stateMachine,
                      LevelController& levelController,
                      PlayerStatesController& playerStatesController,
                      CameraController& cameraController,
                      MergeStickmanStorage& mergeStickmanStorage, StorageManager& storageManager);

    void Enter() override;
    void Exit() override;

    int AllStickmen() const { return _allStickmen; }
    float ProgressPercent() const { return _progressPercent; }

private:
    void OnNextEvent(const Events::UIEvents::OnNextEvent& record);
    void OnPreviousEvent(const Events::UIEvents::OnPreviousEvent& record);
    void OnMoneyEvent(const Events::UIEvents::OnMoneyEvent& record);
    void OnDeactivatedRagdollsCount(const OtherEvents::OnDeactivatedRagdollsCount& record);
    void OnActivatedRagdollCount(const OtherEvents::OnActivatedRagdollCount& record);
    void OnEmptyStickmanContainer(const Events::PlayerEvents::OnEmptyStickmanContainer& record);
    void StressDestrucionFunc(const Events::PlayerEvents::OnPlayerHit& record);
    void OnShooted(const Events::PlayerEvents::OnShooted& record);
    void OnStickmanDiactivated(const Events::PlayerEvents::OnStickmanDiactivated& record);

    void StopStressDestruction();
    void CheckFinalProgress();

    Engine::Ref<PlayerStatesController> _playerStatesController;
    Engine::Ref<CameraController> _cameraController;
    Engine::Ref<MergeStickmanStorage> _mergeStickmanStorage;
    Engine::Ref<StorageManager> _storageManager;
    int _allStickmen = 0;
    Engine::RoutineHandle _stressRoutine;
    float _progressPercent = 0.0f;
    Engine::Connections _subscriptions;
};

}  // namespace Game
