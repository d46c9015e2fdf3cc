#pragma once
// StorageManager: the player's progress (level index, loop index, money, first-launch flag),
// kept in fields and written through to the engine's progress store at the moment of each
// change.
//
// Lifecycle: one scene component for the whole run. Init() loads the fields once, before
// anything reads them; from then on the fields are the working copy and the store is read again
// only for the highest level index. The store's durability is the engine's business.
//
// The level index a new run starts with is the highest one ever reached ("HighScoreLevelIndex"),
// not the last one played: lowering CurrentLevelIndex changes only the field. The loop index and
// the money are stored on every change.
//
// A negative level or loop index found in the store (a hand-edited or damaged save) is logged
// with its key and read as 0; the money is used as found.

#include <cstdint>

#include "engine/core/Component.h"

namespace Engine {
class KeyValueStore;
}

namespace Game {

class StorageManager : public Engine::Component {
public:
    // True until the first level ends, complete or failed; true again after ClearSavedData.
    bool IsItFirstLaunch() const { return _isItFirstLaunch; }
    void SetIsItFirstLaunch(bool value);

    // 0-based; the player sees it + 1. Raising it past the stored high score raises the score.
    std::int32_t CurrentLevelIndex() const { return _currentLevelIndex; }
    void SetCurrentLevelIndex(std::int32_t value);

    std::int32_t CurrentLevelLoopIndex() const { return _currentLevelLoopIndex; }
    void SetCurrentLevelLoopIndex(std::int32_t value);

    std::int32_t CurrentMoneyCount() const { return _currentMoneyCount; }
    void SetCurrentMoneyCount(std::int32_t value);

    // The raw stored values, read and written straight through, without touching the fields.
    // IsItFirstLaunchData is the stored (inverted) flag: 1 once the first launch is over.
    std::int32_t IsItFirstLaunchData() const;
    void SetIsItFirstLaunchData(std::int32_t value);
    std::int32_t HighScoreLevelIndex() const;
    void SetHighScoreLevelIndex(std::int32_t value);
    std::int32_t LevelLoopIndexData() const;
    void SetLevelLoopIndexData(std::int32_t value);
    std::int32_t CurrentMoneyCountData() const;
    void SetCurrentMoneyCountData(std::int32_t value);

    // Loads the four fields from the store; the loop index and the money are written back, so
    // their keys exist afterwards.
    void Init();

    // The store the progress is written to, looked up at each access (the engine may be given
    // another store at any time); a change of several keys opens its batch on it.
    Engine::KeyValueStore& Store() const;
    // Overwrites the four values with their fresh-install state (the keys stay, holding 0) and
    // resets the fields to match. The stickman inventory is cleared on its own.
    void ClearSavedData();

private:
    static bool ConvertIntToBool(std::int32_t data) { return data != 0; }
    static std::int32_t ConvertBoolToInt(bool value) { return value ? 1 : 0; }

    std::int32_t _currentLevelIndex = 0;
    std::int32_t _currentLevelLoopIndex = 0;
    std::int32_t _currentMoneyCount = 0;
    bool _isItFirstLaunch = false;
};

}  // namespace Game
