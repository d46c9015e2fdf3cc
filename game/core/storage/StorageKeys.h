#pragma once
// StorageKeys: every key of the progress store, in one table, so that no two writers share a key
// by accident. Values under all of them are 32-bit integers; a key never written reads as 0.
//
// Owners: StorageManager keeps the level, loop, money and first-launch keys; MergeStickmanStorage
// keeps the bought count, the two merge flags and the six stickman counts.
//
// Two flags are stored inverted against the flags the code works with, so that a store without
// them reads as a first launch with the merge tutorial pending:
//   "IsItFirstLaunch" = 1 means the first launch is over;
//   "IsMergeTutorial" = 1 means the merge tutorial has been completed.
//
// The key texts are what existing saves hold: never change one, misspellings included.

#include <string>
#include <string_view>
#include <vector>

namespace Game {

class StorageKeys {
public:
    StorageKeys() = delete;

    static inline const std::string HIGH_SCORE_LEVEL_KEY = "HighScoreLevelIndex";
    static inline const std::string LEVEL_LOOP_INDEX_KEY = "LevelLoopIndexKey";
    static inline const std::string MONEY_COUNT_KEY = "MoneyCountKey";
    static inline const std::string MERGE_COUNT_BOUGHT_KEY = "MergeCountBoughtKey";

    // 1 once the starting stickmen have been granted.
    static constexpr std::string_view IS_IT_FIRST_INITION = "IsItFirstInition";
    static constexpr std::string_view IS_IT_FIRST_LAUNCH = "IsItFirstLaunch";
    static constexpr std::string_view IS_MERGE_TUTORIAL = "IsMergeTutorial";

    static inline const std::string BABY_STICKMAN_KEY = "BabyStickmanKey";
    static inline const std::string FAT_STICKMAN_KEY = "FatStickmanKey";
    static inline const std::string GIRL_STICKMAN_KEY = "GirlStickmanKey";
    static inline const std::string MAN_STICKMAN_KEY = "ManStickmanKey";
    static inline const std::string MUSCILAR_STICKMAN_KEY = "MuscularStickmanKey";
    static inline const std::string TEENAGER_STICKMAN_KEY = "TeenagerStickmanKey";

    // All thirteen keys, in the order of the table above.
    static std::vector<std::string_view> All() {
        return {HIGH_SCORE_LEVEL_KEY,   LEVEL_LOOP_INDEX_KEY, MONEY_COUNT_KEY,
                MERGE_COUNT_BOUGHT_KEY, IS_IT_FIRST_INITION,  IS_IT_FIRST_LAUNCH,
                IS_MERGE_TUTORIAL,      BABY_STICKMAN_KEY,    FAT_STICKMAN_KEY,
                GIRL_STICKMAN_KEY,      MAN_STICKMAN_KEY,     MUSCILAR_STICKMAN_KEY,
                TEENAGER_STICKMAN_KEY};
    }
};

}  // namespace Game
