/*
 * Wires up one level: the links are filled, checked, and handed to four states that share one
 * model and one state machine. Injection or SetLinks has to come before Awake, which turns the
 * links into plain references, and InitController before StartController, which enters
 * LevelMergeState. From there the states move themselves on through this controller: merge, throw,
 * then complete or failed.
 */
#include "game/flow/level/LevelController.h"

#include "game/camera/CameraController.h"
#include "game/core/storage/StorageManager.h"
#include "game/flow/level/LevelEndStates.h"
#include "game/flow/level/LevelMergeState.h"
#include "game/flow/level/LevelProcessState.h"
#include "game/merge/MergeStickmanStorage.h"
#include "game/throwing/PlayerStatesController.h"

namespace Game {

void LevelController::Inject(const Engine::DiContainer& container) {
    SetLinks({.playerController = container.Resolve<PlayerStatesController>(),
              .cameraController = container.Resolve<CameraController>(),
              .storageManager = container.Resolve<StorageManager>(),
              .mergeStickmanStorage = container.Resolve<MergeStickmanStorage>()});
}

void LevelController::SetLinks(Links links) {
    _playerController = links.playerController;
    _cameraController = links.cameraController;
    _storageManager = links.storageManager;
    _mergeStickmanStorage = links.mergeStickmanStorage;
}

// The chain stops at the first empty link, so with both the camera and the storage absent the
// message names the camera. Null means that all four are set.
void LevelController::CheckLinks() const {
    const char* missing = !_playerController       ? "the player states controller"
                          : !_cameraController     ? "the camera controller"
                          : !_storageManager       ? "the StorageManager"
                          : !_mergeStickmanStorage ? "the MergeStickmanStorage"
                                                   : nullptr;
    if (missing != nullptr)
        throw Engine::InvalidOperationError(std::string("LevelController has no link to ") +
                                            missing + ": bind it in the level's installers");
}

void LevelController::Awake() {
    // A level without its controllers cannot run: switch off, then report.
    try {
        CheckLinks();
    } catch (const Engine::InvalidOperationError&) {
        SetEnabled(false);
        throw;
    }
    // CheckLinks has passed, so these calls and the dereferences in InitController need no test of
    // their own.
    _playerController->InitController();
    _cameraController->InitController();
    InitController();
}

void LevelController::InitController() {
    BaseController::InitController();
    PlayerStatesController& player = *_playerController;
    CameraController& camera = *_cameraController;
    StorageManager& storage = *_storageManager;
    MergeStickmanStorage& inventory = *_mergeStickmanStorage;
    AddState<LevelMergeState>(_levelModel, *stateMachine, *this, player, camera, storage,
                              inventory);
    // Here the inventory goes before the storage, unlike in the other three states, to match this
    // constructor's parameters.
    AddState<LevelProcessState>(_levelModel, *stateMachine, *this, player, camera, inventory,
                                storage);
    AddState<LevelCompleteState>(_levelModel, *stateMachine, *this, player, storage, inventory);
    AddState<LevelFailedState>(_levelModel, *stateMachine, *this, player, storage, inventory);
}

void LevelController::Start() {
    StartController();
}

void LevelController::StartController() {
    // Without a state machine nothing starts, the player and camera controllers included.
    if (!stateMachine)
        return;
    _playerController->StartController();
    _cameraController->StartController();
    // Goes last: LevelMergeState sets states on both controllers as it is entered, so they must be
    // started by then.
    StartWith(Engine::TypeOf<LevelMergeState>());
}

}  // namespace Game
