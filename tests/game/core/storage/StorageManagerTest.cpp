/*
 * Checks how StorageManager keeps level, loop index, money and the first-launch flag in step with
 * the key-value store: what it loads, when it writes and what the next run sees. Each test goes
 * through PlayRun, which seeds an in-memory store, initialises the manager, runs the checks and
 * returns the entries left behind. Feeding those entries to another PlayRun stands for a restart.
 * The manager's own values and the stored ones may differ on purpose, above all for the level, so
 * tests often look at both.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "game/core/storage/StorageKeys.h"
#include "game/core/storage/StorageManager.h"
#include "tests/game/core/storage/StoreRun.h"

namespace {

using Game::StorageKeys;
using Game::StorageManager;
using Testing::StoreEntries;
using Testing::StoreRun;

// The values the manager reports, not the raw entries: firstLaunch is true when the stored flag is
// 0 or missing.
struct Progress {
    bool firstLaunch;
    std::int32_t level;
    std::int32_t loop;
    std::int32_t money;
};

void ExpectProgress(const StorageManager& storage, const Progress& expected) {
    EXPECT_EQ(storage.IsItFirstLaunch(), expected.firstLaunch);
    EXPECT_EQ(storage.CurrentLevelIndex(), expected.level);
    EXPECT_EQ(storage.CurrentLevelLoopIndex(), expected.loop);
    EXPECT_EQ(storage.CurrentMoneyCount(), expected.money);
}

// Starts a run on `saved`, loads the progress and hands it to `check`; returns what the run left.
template <class Check>
StoreEntries PlayRun(const StoreEntries& saved, Check&& check) {
    // The run ends with this function, so tests may call PlayRun several times in a row without
    // two engines alive at once. A check must not call PlayRun itself.
    StoreRun run(saved);
    auto& storage = run.Add<StorageManager>();
    // The store was already seeded by the StoreRun constructor, so Init finds the saved entries.
    storage.Init();
    check(storage, run);
    // The entries are returned by value and outlive the run and its store.
    return run.Saved();
}

TEST(StorageManager, AnEmptyStoreIsAFirstLaunchAtTheStartAndOnlyLoopAndMoneyAreWritten) {
    PlayRun({}, [](StorageManager& storage, StoreRun& run) {
        ExpectProgress(storage, {.firstLaunch = true, .level = 0, .loop = 0, .money = 0});
        EXPECT_TRUE(run.Has(StorageKeys::LEVEL_LOOP_INDEX_KEY));
        EXPECT_TRUE(run.Has(StorageKeys::MONEY_COUNT_KEY));
        // Init leaves these two keys absent, so a store without them must keep loading as level 0
        // and first launch.
        EXPECT_FALSE(run.Has(StorageKeys::HIGH_SCORE_LEVEL_KEY));
        EXPECT_FALSE(run.Has(StorageKeys::IS_IT_FIRST_LAUNCH));
    });
}

TEST(StorageManager, LoadsStoredProgressAndNoIndexBelowZero) {
    struct Case {
        const char* name;
        StoreEntries saved;
        Progress expected;
    };
    const Case cases[] = {
        {"returning player",
         {{"IsItFirstLaunch", 1},
          {"HighScoreLevelIndex", 5},
          {"LevelLoopIndexKey", 2},
          {"MoneyCountKey", 340}},
         {.firstLaunch = false, .level = 5, .loop = 2, .money = 340}},
        {"any non-zero flag ends the first launch",
         {{"IsItFirstLaunch", 7}},
         {.firstLaunch = false, .level = 0, .loop = 0, .money = 0}},
        {"flag written as 0 is still the first launch",
         {{"IsItFirstLaunch", 0}, {"MoneyCountKey", 15}},
         {.firstLaunch = true, .level = 0, .loop = 0, .money = 15}},
        {"negative indices load as 0; the money is used as found",
         {{"HighScoreLevelIndex", -3}, {"LevelLoopIndexKey", -1}, {"MoneyCountKey", -50}},
         {.firstLaunch = true, .level = 0, .loop = 0, .money = -50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StoreEntries left = PlayRun(c.saved, [&](StorageManager& storage, StoreRun& run) {
            ExpectProgress(storage, c.expected);
            // The store is checked as well as the manager, because a bad index is also repaired
            // there: after loading -3 the key holds 0. The money of -50 stays as it was.
            EXPECT_EQ(run.Get(StorageKeys::HIGH_SCORE_LEVEL_KEY), c.expected.level);
            EXPECT_EQ(run.Get(StorageKeys::LEVEL_LOOP_INDEX_KEY), c.expected.loop);
            EXPECT_EQ(run.Get(StorageKeys::MONEY_COUNT_KEY), c.expected.money);
        });
        // Loading what the first run left must give the same progress, so a load does not drift
        // from run to run.
        PlayRun(left,
                [&](StorageManager& storage, StoreRun&) { ExpectProgress(storage, c.expected); });
    }
}

TEST(StorageManager, ANegativeStoredIndexIsLoggedWithItsKey) {
    Engine::MemorySink log;
    // Attached before PlayRun, because the warning is raised while the manager initialises inside
    // it. The sink is declared first so that it outlives the attachment.
    Engine::ScopedLogSink attach(log);
    PlayRun({{"HighScoreLevelIndex", -3}}, [](StorageManager&, StoreRun&) {});
    EXPECT_TRUE(log.Contains("HighScoreLevelIndex holds -3, below 0; it is used as 0"));
    // Only the negative level warns; the loop and money keys are missing here, and that is no
    // fault.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
}

TEST(StorageManager, TheStoredLevelIsTheHighestEverReached) {
    struct Case {
        std::int32_t stored;
        std::int32_t set;
        std::int32_t storedAfter;
    };
    // With {5, 3, 5} the player moves to level 3 but the stored 5 stays; with {5, 6, 6} the new
    // level beats the stored one and replaces it.
    const Case cases[] = {{5, 3, 5}, {5, 5, 5}, {5, 6, 6}, {0, 1, 1}, {2, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored << ", set " << c.set);
        const StoreEntries left = PlayRun(
            {{"HighScoreLevelIndex", c.stored}}, [&](StorageManager& storage, StoreRun& run) {
                storage.SetCurrentLevelIndex(c.set);
                EXPECT_EQ(storage.CurrentLevelIndex(), c.set);
                EXPECT_EQ(run.Get(StorageKeys::HIGH_SCORE_LEVEL_KEY), c.storedAfter);
            });
        // A restart resumes at the stored maximum and not at the level last set: after {5, 3, 5}
        // the player left at 3 and comes back at 5.
        PlayRun(left, [&](StorageManager& storage, StoreRun&) {
            EXPECT_EQ(storage.CurrentLevelIndex(), c.storedAfter) << "the next run starts here";
        });
    }
}

TEST(StorageManager, TheHighScoreIsComparedWithTheStoreAtTheMomentOfTheChange) {
    PlayRun({}, [](StorageManager& storage, StoreRun& run) {
        // Something else raised the stored score after loading.
        storage.SetHighScoreLevelIndex(10);
        // The level loaded from the empty store was 0, so comparing 8 with that remembered value
        // would overwrite the 10. The comparison has to read the store again.
        storage.SetCurrentLevelIndex(8);
        EXPECT_EQ(run.Get(StorageKeys::HIGH_SCORE_LEVEL_KEY), 10);
        EXPECT_EQ(storage.CurrentLevelIndex(), 8);
    });
}

TEST(StorageManager, FirstLaunchFlagIsStoredInverted) {
    StoreEntries left = PlayRun({}, [](StorageManager& storage, StoreRun& run) {
        storage.SetIsItFirstLaunch(false);
        EXPECT_FALSE(storage.IsItFirstLaunch());
        // A stored 1 means the first launch is over, so a missing key, read as 0, naturally counts
        // as a first launch.
        EXPECT_EQ(run.Get(StorageKeys::IS_IT_FIRST_LAUNCH), 1);
        EXPECT_EQ(storage.IsItFirstLaunchData(), 1);
    });
    left = PlayRun(left, [](StorageManager& storage, StoreRun& run) {
        EXPECT_FALSE(storage.IsItFirstLaunch());
        // Setting the flag back writes 0 rather than leaving the earlier 1, and the third run
        // below must then see a first launch again.
        storage.SetIsItFirstLaunch(true);
        EXPECT_EQ(run.Get(StorageKeys::IS_IT_FIRST_LAUNCH), 0);
    });
    PlayRun(left,
            [](StorageManager& storage, StoreRun&) { EXPECT_TRUE(storage.IsItFirstLaunch()); });
}

TEST(StorageManager, LoopIndexAndMoneyAreStoredOnEveryChangeButTheLevelOnlyWhenItRises) {
    const StoreEntries left = PlayRun({}, [](StorageManager& storage, StoreRun& run) {
        storage.SetCurrentLevelIndex(4);
        storage.SetCurrentLevelLoopIndex(4);
        storage.SetCurrentMoneyCount(250);
        // The developer's previous-level button steps both indices back.
        storage.SetCurrentLevelIndex(3);
        storage.SetCurrentLevelLoopIndex(3);
        storage.SetCurrentMoneyCount(100);
        EXPECT_EQ(run.Get(StorageKeys::LEVEL_LOOP_INDEX_KEY), 3);
        EXPECT_EQ(run.Get(StorageKeys::MONEY_COUNT_KEY), 100);
        EXPECT_EQ(storage.LevelLoopIndexData(), 3);
        EXPECT_EQ(storage.CurrentMoneyCountData(), 100);
    });
    PlayRun(left, [](StorageManager& storage, StoreRun&) {
        // Level and loop index come back different: stepping from 4 to 3 lowered the stored loop
        // index, while the stored level kept its maximum of 4.
        ExpectProgress(storage, {.firstLaunch = true, .level = 4, .loop = 3, .money = 100});
    });
}

TEST(StorageManager, DataPropertiesGoStraightToTheStoreAndLeaveTheFieldsAlone) {
    PlayRun({{"MoneyCountKey", 5}}, [](StorageManager& storage, StoreRun& run) {
        // The setters ending in Data write the entry only. Money shows the split: the store goes
        // to 900 while the manager still reports the 5 it loaded.
        storage.SetCurrentMoneyCountData(900);
        storage.SetLevelLoopIndexData(7);
        storage.SetIsItFirstLaunchData(1);
        EXPECT_EQ(storage.CurrentMoneyCount(), 5);
        EXPECT_EQ(storage.CurrentLevelLoopIndex(), 0);
        EXPECT_TRUE(storage.IsItFirstLaunch());
        EXPECT_EQ(run.Get(StorageKeys::MONEY_COUNT_KEY), 900);
        EXPECT_EQ(run.Get(StorageKeys::LEVEL_LOOP_INDEX_KEY), 7);
        EXPECT_EQ(run.Get(StorageKeys::IS_IT_FIRST_LAUNCH), 1);
    });
}

TEST(StorageManager, WritesGoToTheStoreTheEngineHasNow) {
    PlayRun({{"MoneyCountKey", 5}}, [](StorageManager& storage, StoreRun& run) {
        // Replaces the store after Init has run. A manager that held on to the store it loaded
        // from would miss the new one, which is also where run.Get looks. The new store is empty,
        // so level 2 counts as a rise and is written.
        run.World().GetEngine().SetStore(std::make_unique<Engine::MemoryKeyValueStore>());
        storage.SetCurrentMoneyCount(40);
        storage.SetCurrentLevelIndex(2);
        EXPECT_EQ(run.Get(StorageKeys::MONEY_COUNT_KEY), 40);
        EXPECT_EQ(run.Get(StorageKeys::HIGH_SCORE_LEVEL_KEY), 2);
    });
}

TEST(StorageManager, ClearedProgressIsAFreshInstallInThisRunAndTheNext) {
    const StoreEntries saved = {{"IsItFirstLaunch", 1},
                                {"HighScoreLevelIndex", 9},
                                {"LevelLoopIndexKey", 4},
                                {"MoneyCountKey", 1200},
                                {"BabyStickmanKey", 3}};
    const StoreEntries left = PlayRun(saved, [](StorageManager& storage, StoreRun& run) {
        storage.ClearSavedData();
        ExpectProgress(storage, {.firstLaunch = true, .level = 0, .loop = 0, .money = 0});
        // The last key is wrapped in a std::string because a braced list in a range-for needs a
        // single element type.
        for (const std::string& key :
             {StorageKeys::HIGH_SCORE_LEVEL_KEY, StorageKeys::LEVEL_LOOP_INDEX_KEY,
              StorageKeys::MONEY_COUNT_KEY, std::string(StorageKeys::IS_IT_FIRST_LAUNCH)}) {
            // Has is needed beside Get, since a missing key would read as 0 too and the value
            // alone could not tell overwriting from deleting.
            EXPECT_TRUE(run.Has(key)) << key << " is overwritten, not deleted";
            EXPECT_EQ(run.Get(key), 0) << key;
        }
        EXPECT_EQ(run.Get(StorageKeys::BABY_STICKMAN_KEY), 3) << "the inventory clears itself";
    });
    // The zeros left behind must load as a new game; the flag in particular was overwritten from 1
    // to 0.
    PlayRun(left, [](StorageManager& storage, StoreRun&) {
        ExpectProgress(storage, {.firstLaunch = true, .level = 0, .loop = 0, .money = 0});
    });
}

}  // namespace
