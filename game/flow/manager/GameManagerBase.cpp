/*
 * Chooses the index of the level to create and hands it to the level system. LevelStarted looks at
 * the level type and the order type, a getter supplies the size of the matching list, and
 * LoopChoice or RandomChoice turns a stored index and that size into the result. Loop order reads
 * the stored loop index, while random order reads the plain level index, so the two can stand at
 * different levels. The remaining virtual methods just log, and a derived class adds the real
 * work.
 */
#include "game/flow/manager/GameManagerBase.h"

#include <fmt/format.h>

#include "engine/core/GameEngine.h"
#include "engine/core/Log.h"
#include "game/core/config/LogSwitches.h"
#include "game/core/storage/StorageManager.h"
#include "game/flow/config/LevelSystem.h"

namespace Game {

void GameManagerBase::Inject(const Engine::DiContainer& container) {
    _storageManager = container.Resolve<StorageManager>();
}

void GameManagerBase::WriteLogs(const std::string& text) const {
    if (LogSwitches::Level())
        Engine::Log::Info("GameManager - " + text);
}

void GameManagerBase::LevelStarted(bool isRestart) {
    if (!isRestart) {
        LevelSystem& levels = LevelSystem::Get();
        // Remains 0, the first entry, when the order type is neither loop nor random.
        int index = 0;
        const bool loop = levels.OrderType() == eLevelSystem::OrderType::LevelLoop;
        const bool random = levels.OrderType() == eLevelSystem::OrderType::LevelRandom;
        switch (levels.LevelType()) {
            case eLevelSystem::LevelType::Template:
                index = loop     ? GetLevelLoopTemplateIndex()
                        : random ? GetLevelRandomTemplateIndex()
                                 : 0;
                break;
            case eLevelSystem::LevelType::Scene:
                index = loop ? GetLevelLoopSceneIndex() : random ? GetLevelRandomSceneIndex() : 0;
                break;
            case eLevelSystem::LevelType::Data:
                index = loop     ? GetLevelLoopDataIndex()
                        : random ? GetLevelRandomDataSceneIndex()
                                 : 0;
                break;
        }
        levels.SetCurrentLevelTemplateIndex(index);
    }
    WriteLogs("LevelStarted");
}

void GameManagerBase::MarkLevelAsCompleted() {
    WriteLogs("Level Completed");
}
void GameManagerBase::ProccedToNextLevel() {
    WriteLogs("Procced To Next Level");
}
void GameManagerBase::ResetLevel() {
    WriteLogs("Level Resetted");
}
void GameManagerBase::GameOver() {
    WriteLogs("Game Over");
}

// With 5 levels, loop index 4 gives 4. Loop index 5 gives 5 when levels are generated past the
// last one; otherwise the stored index is set back to 0 and 0 is returned. Because the reset is
// stored, the next completed level moves it to 1 and not to 6.
int GameManagerBase::LoopChoice(int count) {
    const int i = _storageManager->CurrentLevelLoopIndex();
    if (i < count)
        return i;
    // Past the last template level the generated levels go on, numbered on from it.
    if (LevelSystem::Get().GeneratesPastLast())
        return i;
    // Past the last level the levels repeat from the first.
    _storageManager->SetCurrentLevelLoopIndex(0);
    return 0;
}

// The first pass is in order: with 5 levels, indices 0 to 4 are returned as they are, and the draw
// starts at index 5. The drawn value is not stored, so each later start draws again, while a
// restart reuses the one in the level system.
int GameManagerBase::RandomChoice(int count) {
    const int i = _storageManager->CurrentLevelIndex();
    if (i < count || LevelSystem::Get().GeneratesPastLast())
        return i;
    return GetEngine().GetRandom().Range(0, count);
}

int GameManagerBase::CheckSceneIndex(int index) const {
    // Compares with the number of scenes in the build, not with the list the index was chosen
    // from: with 3 scenes in the build, index 2 passes silently and index 3 is logged.
    if (index >= GetEngine().GetSceneManager().SceneCountInBuildSettings())
        WriteLogs(
            fmt::format("Scene with index №{0} doesn't exist in scene in buld list. Add demand "
                        "level to build settings!",
                        index));
    return index;
}

int GameManagerBase::GetLevelLoopTemplateIndex() {
    return LoopChoice(static_cast<int>(LevelSystem::Get().LevelTemplates().size()));
}
int GameManagerBase::GetLevelRandomTemplateIndex() {
    return RandomChoice(static_cast<int>(LevelSystem::Get().LevelTemplates().size()));
}
int GameManagerBase::GetLevelLoopSceneIndex() {
    return CheckSceneIndex(
        LoopChoice(static_cast<int>(LevelSystem::Get().LevelSceneNames().size())));
}
int GameManagerBase::GetLevelRandomSceneIndex() {
    return CheckSceneIndex(
        RandomChoice(static_cast<int>(LevelSystem::Get().LevelSceneNames().size())));
}
int GameManagerBase::GetLevelLoopDataIndex() {
    return LoopChoice(static_cast<int>(LevelSystem::Get().LevelDatas().size()));
}
int GameManagerBase::GetLevelRandomDataSceneIndex() {
    return RandomChoice(static_cast<int>(LevelSystem::Get().LevelDatas().size()));
}

}  // namespace Game
