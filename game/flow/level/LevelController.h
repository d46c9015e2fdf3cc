#pragma once
// LevelController: runs one level through its merge phase, throw phase and end. It belongs to the
// level's content and lives for one level: created with it, started when it first runs (which
// enters the merge phase) and destroyed with it, taking its routines along.
//
// At creation it initialises the player states controller, the camera controller and then
// itself; when it first runs it starts them in the same order.

#include "engine/core/Ref.h"
#include "engine/di/DiContainer.h"
#include "game/core/framework/BaseController.h"
#include "game/flow/level/LevelModel.h"

namespace Game {

class CameraController;
class MergeStickmanStorage;
class PlayerStatesController;
class StorageManager;

class LevelController : public BaseController, public Engine::Injectable {
public:
    void Inject(const Engine::DiContainer& container) override;

    // What the level's states need; injection fills it before Awake (tests may set it directly).
    struct Links {
        Engine::Ref<PlayerStatesController> playerController;
        Engine::Ref<CameraController> cameraController;
        Engine::Ref<StorageManager> storageManager;
        Engine::Ref<MergeStickmanStorage> mergeStickmanStorage;
    };
    void SetLinks(Links links);

    void InitController() override;
    void StartController() override;

    LevelModel& Model() { return _levelModel; }

protected:
    void Awake() override;
    void Start() override;

private:
    // Throws InvalidOperationError naming the first missing link.
    void CheckLinks() const;

    LevelModel _levelModel;
    Engine::Ref<PlayerStatesController> _playerController;
    Engine::Ref<CameraController> _cameraController;
    Engine::Ref<StorageManager> _storageManager;
    Engine::Ref<MergeStickmanStorage> _mergeStickmanStorage;
};

}  // namespace Game
