/*
 * Plays one session on an SQLite store in a temporary folder, ends it, then opens a second session
 * on the same folder to check that progress and inventory were kept. Session puts both storages on
 * one StoreRun and initialises them; the test changes them through their own methods and reads the
 * result back through a new pair. The first session must end before the second begins, since only
 * one engine may exist at a time, hence the inner block.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/core/TypeId.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "game/core/storage/StorageManager.h"
#include "game/merge/MergeConfig.h"
#include "game/merge/MergeMatchRecords.h"
#include "game/merge/MergeStickmanKinds.h"
#include "game/merge/MergeStickmanStorage.h"
#include "tests/game/core/storage/StoreRun.h"

namespace {

using Game::MergeConfig;
using Game::MergeStickmanStorage;
using Game::MergeStickmanType;
using Game::StorageManager;
using Testing::StoreRun;
using Testing::TempDir;

// Slots follow the order of the returned records. The array starts zeroed and the loop stops at
// the shorter length, so missing records read as 0 and records past the sixth are ignored.
std::array<std::int32_t, 6> Counts(const MergeStickmanStorage& storage) {
    std::array<std::int32_t, 6> counts{};
    const auto records = storage.GetMergeStickmanResult();
    for (std::size_t i = 0; i < counts.size() && i < records.size(); ++i)
        counts[i] = records[i].GetCount();
    return counts;
}

// Both stores on the real save file, loaded in the order the game manager loads them.
struct Session {
    explicit Session(const TempDir& saveDir)
        : run(Engine::SqliteKeyValueStore::Open(saveDir.Path())),
          progress(run.Add<StorageManager>()),
          inventory(run.Add<MergeStickmanStorage>()) {
        rules.InitMergeMatch();
        progress.Init();
        inventory.Init(rules);
    }

    // The only starting grant is two Babies, which is why a new save begins with 2 in the first
    // slot.
    MergeConfig rules{{.stickmanGroupUnits = {{MergeStickmanType::Baby, 2}}}};
    // Must stay declared above the two references: members initialise in declaration order, and
    // both references are made by calling run.Add.
    StoreRun run;
    StorageManager& progress;
    MergeStickmanStorage& inventory;
};

TEST(SaveFile, ProgressAndInventoryComeBackAfterARestart) {
    TempDir saveDir;
    {
        Session first(saveDir);
        EXPECT_TRUE(first.progress.IsItFirstLaunch());
        EXPECT_EQ(Counts(first.inventory), (std::array<std::int32_t, 6>{2, 0, 0, 0, 0, 0}));
        // One level played: two Babies merged into a Teenager, one purchase, level complete.
        first.inventory.SubtractStickmanFromStorageBy(Engine::TypeOf<Game::BabyMergeStickman>());
        first.inventory.SubtractStickmanFromStorageBy(Engine::TypeOf<Game::BabyMergeStickman>());
        first.inventory.AddStickmanToStorageBy(Engine::TypeOf<Game::TeenagerMergeStickman>());
        first.inventory.AddStickmanToStorageBy(Engine::TypeOf<Game::BabyMergeStickman>());
        first.inventory.SetMergeStickmanBoughtCount(1);
        first.inventory.SetIsMergeTutorial(false);
        first.progress.SetIsItFirstLaunch(false);
        first.progress.SetCurrentLevelIndex(1);
        first.progress.SetCurrentLevelLoopIndex(1);
        first.progress.SetCurrentMoneyCount(140);
    }
    Session second(saveDir);
    EXPECT_FALSE(second.progress.IsItFirstLaunch());
    EXPECT_EQ(second.progress.CurrentLevelIndex(), 1);
    EXPECT_EQ(second.progress.CurrentLevelLoopIndex(), 1);
    EXPECT_EQ(second.progress.CurrentMoneyCount(), 140);
    // Babies go 2 - 1 - 1 + 1 = 1 and the Teenager in the last slot goes 0 + 1 = 1. A second grant
    // of two Babies would show 3 in the first slot.
    EXPECT_EQ(Counts(second.inventory), (std::array<std::int32_t, 6>{1, 0, 0, 0, 0, 1}))
        << "the starting Babies are not granted twice";
    EXPECT_EQ(second.inventory.MergeStickmanBoughtCount(), 1);
    EXPECT_FALSE(second.inventory.IsMergeTutorial());
    EXPECT_EQ(second.run.World().Log().Count(Engine::LogLevel::Error), 0u);
}

}  // namespace
