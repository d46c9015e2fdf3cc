/*
 * Keeps the player's progress in fields and mirrors it to the key-value store. The plain setters
 * change a field and write through, while the Data accessors and HighScoreLevelIndex touch only
 * the store, so using those alone leaves field and store different. Init and ClearSavedData are
 * the two places that bring all four values into step, each inside one batch.
 */
#include "game/core/storage/StorageManager.h"

#include "engine/core/GameEngine.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/storage/StorageKeys.h"

namespace Game {

Engine::KeyValueStore& StorageManager::Store() const {
    return GetEngine().GetStore();
}

// The stored flag is the opposite of the field: passing false writes 1, which Init turns back into
// false.
void StorageManager::SetIsItFirstLaunch(bool value) {
    SetIsItFirstLaunchData(ConvertBoolToInt(!value));
    _isItFirstLaunch = value;
}

void StorageManager::SetCurrentLevelIndex(std::int32_t value) {
    _currentLevelIndex = value;
    // Only a higher index is written. With 7 stored, setting 3 leaves 7 in place and setting 8
    // stores 8.
    if (HighScoreLevelIndex() < value)
        SetHighScoreLevelIndex(value);
}

void StorageManager::SetCurrentLevelLoopIndex(std::int32_t value) {
    _currentLevelLoopIndex = value;
    SetLevelLoopIndexData(value);
}

void StorageManager::SetCurrentMoneyCount(std::int32_t value) {
    _currentMoneyCount = value;
    SetCurrentMoneyCountData(value);
}

std::int32_t StorageManager::IsItFirstLaunchData() const {
    return Store().GetInt(StorageKeys::IS_IT_FIRST_LAUNCH);
}
void StorageManager::SetIsItFirstLaunchData(std::int32_t value) {
    Store().SetInt(StorageKeys::IS_IT_FIRST_LAUNCH, value);
}

std::int32_t StorageManager::HighScoreLevelIndex() const {
    return Store().GetInt(StorageKeys::HIGH_SCORE_LEVEL_KEY);
}
void StorageManager::SetHighScoreLevelIndex(std::int32_t value) {
    Store().SetInt(StorageKeys::HIGH_SCORE_LEVEL_KEY, value);
}

std::int32_t StorageManager::LevelLoopIndexData() const {
    return Store().GetInt(StorageKeys::LEVEL_LOOP_INDEX_KEY);
}
void StorageManager::SetLevelLoopIndexData(std::int32_t value) {
    Store().SetInt(StorageKeys::LEVEL_LOOP_INDEX_KEY, value);
}

std::int32_t StorageManager::CurrentMoneyCountData() const {
    return Store().GetInt(StorageKeys::MONEY_COUNT_KEY);
}
void StorageManager::SetCurrentMoneyCountData(std::int32_t value) {
    Store().SetInt(StorageKeys::MONEY_COUNT_KEY, value);
}

namespace {

// An index below 0 names no level: it starts at the first one.
std::int32_t ValidIndex(std::string_view key, std::int32_t stored) {
    if (stored >= 0)
        return stored;
    Engine::Log::Warning("Save: {} holds {}, below 0; it is used as 0", key, stored);
    return 0;
}

}  // namespace

void StorageManager::Init() {
    Engine::KeyValueStore::Batch change(Store());
    _isItFirstLaunch = !ConvertIntToBool(IsItFirstLaunchData());
    const std::int32_t level = ValidIndex(StorageKeys::HIGH_SCORE_LEVEL_KEY, HighScoreLevelIndex());
    // Writes only when ValidIndex replaced the value: a stored -4 becomes 0 here, so the setter
    // below then compares 0 with 0 and writes nothing.
    if (level != HighScoreLevelIndex())
        SetHighScoreLevelIndex(level);
    // Through the property, which leaves the store alone: the value equals the stored score.
    SetCurrentLevelIndex(level);
    SetCurrentLevelLoopIndex(ValidIndex(StorageKeys::LEVEL_LOOP_INDEX_KEY, LevelLoopIndexData()));
    SetCurrentMoneyCount(CurrentMoneyCountData());
}

void StorageManager::ClearSavedData() {
    Engine::KeyValueStore::Batch change(Store());
    // Written directly, because SetCurrentLevelIndex(0) cannot lower a stored score.
    SetHighScoreLevelIndex(0);
    _currentLevelIndex = 0;
    SetLevelLoopIndexData(0);
    _currentLevelLoopIndex = 0;
    SetCurrentMoneyCountData(0);
    _currentMoneyCount = 0;
    // 0 is the stored form of true, matching the field set next.
    SetIsItFirstLaunchData(0);
    _isItFirstLaunch = true;
}

}  // namespace Game
