/*
 * Loads the reward table and picks the row for a level. Row order matters: the first matching row
 * wins, and the last one also serves levels that no row matches.
 */
#include "game/flow/config/RewardsConfig.h"

#include "game/core/config/ConfigFields.h"

namespace Game {

void RewardsConfig::Load(const Engine::JsonReader& json, Engine::ResourceStore&) {
    ConfigFields::RejectUnknownFields(json, {"rewards"});
    const Engine::JsonReader rows = json["rewards"];
    if (rows.Size() == 0)
        rows.Fail("at least one row: the last row is the reward of every level not listed");
    _rewards.clear();
    for (const Engine::JsonReader& row : rows.Elements()) {
        ConfigFields::RejectUnknownFields(row, {"levelNumber", "winReward", "loseReward"});
        _rewards.emplace_back(row["levelNumber"].Int(),
                              ConfigFields::NonNegativeInt(row["winReward"]),
                              ConfigFields::NonNegativeInt(row["loseReward"]));
    }
}

Reward RewardsConfig::GetReward(int levelNumber) const {
    for (const Reward& reward : _rewards)
        if (reward.IsItLevelReward(levelNumber))
            return reward;
    // Load refuses an empty table, so this covers an object that was not loaded.
    if (_rewards.empty())
        return Reward(levelNumber, 0, 0);
    // With rows for levels 1, 2 and 3, level 9 gets the row of level 3.
    return _rewards.back();
}

}  // namespace Game
