#pragma once
// GameManagerBase: the bookkeeping of the level index. It chooses which level to create (by the
// level system's level type and order type), and writes the game manager's log lines under the
// level log switch.

#include <string>

#include "engine/core/Component.h"
#include "engine/di/DiContainer.h"

namespace Game {

class StorageManager;

class GameManagerBase : public Engine::Component, public Engine::Injectable {
public:
    void Inject(const Engine::DiContainer& container) override;

    // Chooses the level unless restarting (the index then stays), and logs "LevelStarted".
    virtual void LevelStarted(bool isRestart);
    virtual void MarkLevelAsCompleted();
    virtual void ProccedToNextLevel();
    virtual void ResetLevel();
    virtual void GameOver();

protected:
    void WriteLogs(const std::string& text) const;

    Engine::Ref<StorageManager> _storageManager;

private:
    int GetLevelRandomTemplateIndex();
    int GetLevelRandomSceneIndex();
    int GetLevelRandomDataSceneIndex();
    int GetLevelLoopTemplateIndex();
    int GetLevelLoopSceneIndex();
    int GetLevelLoopDataIndex();

    // The loop and random choices over a list of `count` levels.
    int LoopChoice(int count);
    int RandomChoice(int count);
    // Logs a scene index past the build's scene list; the index is used all the same.
    int CheckSceneIndex(int index) const;
};

}  // namespace Game
