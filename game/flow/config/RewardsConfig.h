#pragma once
// RewardsConfig: the money paid when a level ends, per 1-based level number. Read-only at run
// time; the level flow asks it once per level end.
//
// Lookup rule (GetReward): the first row for the level number; with none, the last row of the
// table, whether the number lies below the table, beyond it or in a gap between its rows. So
// the last row is the reward of every level the table does not list.

#include <vector>

#include "engine/core/ResourceStore.h"

namespace Game {

class Reward {
public:
    Reward() = default;
    Reward(int levelNumber, int winReward, int loseReward)
        : _levelNumber(levelNumber), _winReward(winReward), _loseReward(loseReward) {}

    int GetLevelNumber() const { return _levelNumber; }
    // Money paid when the level is completed.
    int GetWinReward() const { return _winReward; }
    // Money paid when the level is failed.
    int GetLoseReward() const { return _loseReward; }
    bool IsItLevelReward(int levelNumber) const { return _levelNumber == levelNumber; }

private:
    int _levelNumber = 0;
    int _winReward = 0;
    int _loseReward = 0;
};

class RewardsConfig : public Engine::Asset {
public:
    RewardsConfig() = default;
    // A table made in code (tests, generated content).
    explicit RewardsConfig(std::vector<Reward> rewards) : _rewards(std::move(rewards)) {}

    // Loading requires at least one row.
    void Load(const Engine::JsonReader& json, Engine::ResourceStore& store) override;

    // A copy of the row for `levelNumber` (see the lookup rule above). A table made in code
    // without rows pays nothing: the result is a row for `levelNumber` with both rewards 0.
    Reward GetReward(int levelNumber) const;
    const std::vector<Reward>& GetRewards() const { return _rewards; }

private:
    std::vector<Reward> _rewards;
};

}  // namespace Game
