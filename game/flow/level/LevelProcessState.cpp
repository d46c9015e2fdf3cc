/*
 * Runs the throw phase on events. Enter connects the handlers, then fills the stickman container
 * and prompts the build units, whose answers add up to the total that the destruction percent is
 * measured against. Reaching the threshold wins at once; otherwise an empty container starts a
 * delay, after which CheckFinalProgress decides between win and loss. Alongside this, shots, hits
 * and deactivated stickmen switch the camera between its ragdoll and aim states.
 */
#include "game/flow/level/LevelProcessState.h"

#include "game/camera/CameraController.h"
#include "game/camera/MainCameraPose.h"
#include "game/core/config/Configuration.h"
#include "game/core/events/Events.h"
#include "game/core/storage/StorageManager.h"
#include "game/flow/config/GenerallGameConfig.h"
#include "game/flow/level/LevelController.h"
#include "game/flow/level/LevelEndStates.h"
#include "game/merge/MergeStickmanStorage.h"
#include "game/throwing/BaseThrowStickmanController.h"
#include "game/throwing/PlayerStatesController.h"

namespace Game {

using namespace Events;

LevelProcessState::LevelProcessState(LevelModel& levelModel, StateMachine& stateMachine,
                                     LevelController& levelController,
                                     PlayerStatesController& playerStatesController,
                                     CameraController& cameraController,
                                     MergeStickmanStorage& mergeStickmanStorage,
                                     StorageManager& storageManager)
    : LevelState(levelModel, stateMachine, levelController, "ProcessState"),
      _playerStatesController(playerStatesController),
      _cameraController(cameraController),
      _mergeStickmanStorage(mergeStickmanStorage),
      _storageManager(storageManager) {}

void LevelProcessState::Enter() {
    LevelState::Enter();
    Raise(LevelEvents::OnEnterStartProccessLevelEvent());
    // The same configured percent is used in both completion tests below, so the announced goal
    // and the rule agree.
    Raise(LevelEvents::OnDestructionGoalSet(static_cast<float>(
        Configuration::Get<GenerallGameConfig>().GetCompleteDestructionPercent())));
    _cameraController->SetState<AimCameraState>();
    _playerStatesController->SetState<AwaitInputPlayerState>();

    // The handlers must be connected before the events raised further down. The build units answer
    // during that call, and a later subscription would miss them, leaving the total at 0 and the
    // percent stuck at 0.
    _subscriptions += Subscribe(this, &LevelProcessState::OnNextEvent);
    _subscriptions += Subscribe(this, &LevelProcessState::OnPreviousEvent);
    _subscriptions += Subscribe(this, &LevelProcessState::OnMoneyEvent);
    _subscriptions += Subscribe(this, &LevelProcessState::OnDeactivatedRagdollsCount);
    _subscriptions += Subscribe(this, &LevelProcessState::OnActivatedRagdollCount);
    _subscriptions += Subscribe(this, &LevelProcessState::OnEmptyStickmanContainer);
    _subscriptions += Subscribe(this, &LevelProcessState::StressDestrucionFunc);
    _subscriptions += Subscribe(this, &LevelProcessState::OnShooted);
    _subscriptions += Subscribe(this, &LevelProcessState::OnStickmanDiactivated);

    // The container takes one entry per stickman, not a count per kind: two of kind A and one of
    // kind B become A, A, B.
    std::vector<Engine::TypeId> stickmen;
    for (const MergeStickmanDataResult& result : _mergeStickmanStorage->GetMergeStickmanResult())
        for (int i = 0; i < result.GetCount(); ++i)
            stickmen.push_back(result.GetMergeStickmanType());
    Raise(LevelEvents::OnInitStickmanContainer(std::move(stickmen)));
    // Every build unit answers at once with its number of target stickmen.
    Raise(LevelEvents::OnEnterCompleteProccessLevelEvent());
    // Index 0 is the first level, the one that gets the shape outline.
    if (_storageManager->CurrentLevelIndex() == 0)
        Raise(LevelEvents::OnBuildShapeOutlineEnabled());
}

void LevelProcessState::Exit() {
    LevelState::Exit();
    // The stress routine and a pending final check go on: they belong to the controller.
    _subscriptions.DisconnectAll();
}

void LevelProcessState::OnNextEvent(const UIEvents::OnNextEvent&) {
    // Cut first, so that a ragdoll count arriving during the move cannot also complete the level
    // and pay its reward.
    _subscriptions.DisconnectAll();
    Raise(GameEvents::MarkLevelAsCompleted());
    Raise(GameEvents::GoToNextLevel());
}

void LevelProcessState::OnPreviousEvent(const UIEvents::OnPreviousEvent&) {
    _subscriptions.DisconnectAll();
    Raise(GameEvents::GoToPreviousLevel());
}

void LevelProcessState::OnMoneyEvent(const UIEvents::OnMoneyEvent&) {
    Raise(GameEvents::AddMoney());
}

void LevelProcessState::OnDeactivatedRagdollsCount(
    const OtherEvents::OnDeactivatedRagdollsCount& record) {
    // Each report covers one build unit, so the total is the sum: units with 4 and 5 targets give
    // 9.
    _allStickmen += record.DeactivatedRagdollCount();
}

// The record holds the running total, not an increase, so the percent is replaced each time.
// Multiplying by 100 comes before the integer division because 7 / 9 alone would be 0. With no
// targets reported the percent is 0, which also avoids dividing by zero.
void LevelProcessState::OnActivatedRagdollCount(
    const OtherEvents::OnActivatedRagdollCount& record) {
    // Whole percent, truncated: 7 of 9 is 77.
    _progressPercent =
        _allStickmen == 0 ? 0.0f
                          : static_cast<float>(record.ActivatedRagdollCount() * 100 / _allStickmen);
    Raise(LevelEvents::OnDestuctionProgressUpdate(_progressPercent));
    const float threshold = static_cast<float>(
        Configuration::Get<GenerallGameConfig>().GetCompleteDestructionPercent());
    // Meeting the threshold exactly is enough, but truncation counts against the player: 7 of 9 is
    // 77 and misses a threshold of 78. Leaving the state drops the subscriptions, so later counts
    // do not come back here.
    if (_progressPercent >= threshold)
        levelController.SetState<LevelCompleteState>();
}

void LevelProcessState::StressDestrucionFunc(const PlayerEvents::OnPlayerHit&) {
    Raise(CameraEvents::OnSwitchCameraState(Engine::TypeOf<AimCameraState>(), 0.5f));
    // A new hit restarts the stress period: the stop of the last one must not cut it short.
    levelController.StopRoutineImmediately(_stressRoutine);
    Raise(LevelEvents::OnStartStressDestruction());
    // The handle is kept so that the next hit or an empty container can cancel this stop. With a
    // duration of 3 seconds, hits at 0 and 2 seconds give one stop, at 5 seconds.
    _stressRoutine = levelController.PlayMethodWithDelay(
        {this, &LevelProcessState::StopStressDestruction},
        Configuration::Get<GenerallGameConfig>().GetStressDestructionDuration());
}

void LevelProcessState::StopStressDestruction() {
    Raise(LevelEvents::OnStopStressDestruction());
}

void LevelProcessState::OnShooted(const PlayerEvents::OnShooted& record) {
    BaseThrowStickmanController* thrown = record.GetController().Get();
    // The record's reference can be empty; the camera then stays as it is.
    if (thrown == nullptr)
        return;
    // Read before the switch, so the target event carries the camera's pose from the moment of the
    // shot and not one already moved by RagdollCameraState.
    const CameraPose pose = MainCameraPose(levelController.GetEngine());
    Raise(CameraEvents::OnSwitchCameraState(Engine::TypeOf<RagdollCameraState>(), 0.0f));
    Raise(CameraEvents::OnCameraTargetSet(thrown->GetBodyCenter(), pose.position, pose.rotation));
}

void LevelProcessState::OnStickmanDiactivated(const PlayerEvents::OnStickmanDiactivated&) {
    Raise(CameraEvents::OnSwitchCameraState(Engine::TypeOf<AimCameraState>(), 0.0f));
}

void LevelProcessState::OnEmptyStickmanContainer(const PlayerEvents::OnEmptyStickmanContainer&) {
    // Cancelling the routine also cancels its call to StopStressDestruction, so the stop event is
    // raised by hand on the next line.
    levelController.StopRoutineImmediately(_stressRoutine);
    Raise(LevelEvents::OnStopStressDestruction());
    // The subscriptions stay connected during the delay, so ragdolls still being knocked over by
    // the last throw count towards the percent that is checked.
    levelController.PlayMethodWithDelay(
        {this, &LevelProcessState::CheckFinalProgress},
        Configuration::Get<GenerallGameConfig>().GetFinalProgressCheckDelay());
}

// The one place in this class that leads to LevelFailedState. It judges the last percent stored:
// with a threshold of 80, 80 wins and 79 loses, and if no ragdoll count ever came the percent is
// still 0.
void LevelProcessState::CheckFinalProgress() {
    const float threshold = static_cast<float>(
        Configuration::Get<GenerallGameConfig>().GetCompleteDestructionPercent());
    if (_progressPercent >= threshold)
        levelController.SetState<LevelCompleteState>();
    else
        levelController.SetState<LevelFailedState>();
}

}  // namespace Game
