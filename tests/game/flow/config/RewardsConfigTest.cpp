#include <gtest/gtest.h>

#include <vector>

#include "game/flow/config/RewardsConfig.h"

namespace {

using Game::Reward;

// Rows are told apart by their win reward: level number × 100 (+ 1 for a second row of a level).
Reward Row(int level, int extra = 0) {
    return Reward(level, level * 100 + extra, level * 10);
}

TEST(RewardsConfig, GetRewardTakesTheFirstRowOfTheLevelElseTheLastRow) {
    struct Case {
        const char* what;
        std::vector<Reward> rows;
        int level;
        int expectedWin;
    };
    const Case cases[] = {
        {"own row", {Row(1), Row(2), Row(3)}, 2, 200},
        {"beyond the table", {Row(1), Row(2), Row(3)}, 7, 300},
        {"below the table (debug mode asks for 0)", {Row(1), Row(2), Row(3)}, 0, 300},
        {"a row for 0 is used for 0", {Row(0), Row(1), Row(2)}, 0, 0},
        {"a gap gets the last row, not the nearest", {Row(1), Row(2), Row(5)}, 3, 500},
        {"out of order: own row", {Row(3), Row(1), Row(2)}, 1, 100},
        {"out of order: missing level gets the last listed", {Row(3), Row(1), Row(2)}, 9, 200},
        {"two rows for a level: the first", {Row(1), Row(2), Row(2, 1), Row(3)}, 2, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Game::RewardsConfig config(c.rows);
        const Reward reward = config.GetReward(c.level);
        EXPECT_EQ(reward.GetWinReward(), c.expectedWin);
        EXPECT_EQ(reward.GetLoseReward(), c.expectedWin / 100 * 10);
    }
}

// Loading refuses an empty table; one made in code pays nothing rather than reading past it.
TEST(RewardsConfig, AnEmptyTablePaysNothing) {
    const Game::RewardsConfig config(std::vector<Reward>{});
    const Reward reward = config.GetReward(4);
    EXPECT_EQ(reward.GetWinReward(), 0);
    EXPECT_EQ(reward.GetLoseReward(), 0);
    EXPECT_TRUE(reward.IsItLevelReward(4));
}

}  // namespace
