/*
 * Checks the saved stickman inventory over its whole life: loading, adding and subtracting,
 * clearing, and the one-time grant of starting stickmen. A test seeds a StoreRun with entries,
 * adds the storage, usually calls Init, acts, and compares Result, which asks the storage, with
 * Stored, which asks the store. What one run leaves can seed the next, which is how persistence is
 * shown. Init has to come before adding or subtracting, because the units that carry out those
 * changes exist only after it. A grant also needs a MergeConfig whose tables InitMergeMatch has
 * built.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/TypeId.h"
#include "game/core/config/Configuration.h"
#include "game/core/framework/SingletonAsset.h"
#include "game/core/storage/StorageKeys.h"
#include "game/core/storage/StorageManager.h"
#include "game/flow/config/ConfigurationLoader.h"
#include "game/merge/MergeConfig.h"
#include "game/merge/MergeMatchRecords.h"
#include "game/merge/MergeStickmanKinds.h"
#include "game/merge/MergeStickmanStorage.h"
#include "tests/game/core/storage/StoreRun.h"

namespace {

using Engine::TypeId;
using Engine::TypeOf;
using Game::MergeConfig;
using Game::MergeStickmanStorage;
using Game::MergeStickmanType;
using Game::StickmanGroupUnit;
using Game::StorageKeys;
using Game::TypeStorageUnit;
using Testing::StoreEntries;
using Testing::StoreRun;
using Testing::TempDir;

using Counts = std::array<std::int32_t, 6>;

// The six kinds in inventory order, with the key each is saved under.
struct Kind {
    const char* name;
    TypeId type;
    std::string key;
};
// The position is shared knowledge: it is the index into Counts, the order of the storage's
// records and the enum value of the kind. Tests rely on it directly, as with 3 for Man and 5 for
// Teenager. The array is built on the first call, so it does not depend on the order in which
// globals are initialised.
const std::array<Kind, 6>& Kinds() {
    static const std::array<Kind, 6> kinds = {{
        {"Baby", TypeOf<Game::BabyMergeStickman>(), StorageKeys::BABY_STICKMAN_KEY},
        {"Fat", TypeOf<Game::FatMergeStickman>(), StorageKeys::FAT_STICKMAN_KEY},
        {"Girl", TypeOf<Game::GirlMergeStickman>(), StorageKeys::GIRL_STICKMAN_KEY},
        {"Man", TypeOf<Game::ManMergeStickman>(), StorageKeys::MAN_STICKMAN_KEY},
        {"Muscular", TypeOf<Game::MuscularMergeStickman>(), StorageKeys::MUSCILAR_STICKMAN_KEY},
        {"Teenager", TypeOf<Game::TeenagerMergeStickman>(), StorageKeys::TEENAGER_STICKMAN_KEY},
    }};
    return kinds;
}

// A save whose starting stickmen were granted long ago, so Init grants nothing.
StoreEntries Granted(StoreEntries entries = {}) {
    entries.emplace_back("IsItFirstInition", 1);
    return entries;
}

// The counts as the board receives them, after checking the records' kinds and order.
Counts Result(const MergeStickmanStorage& storage) {
    const auto records = storage.GetMergeStickmanResult();
    Counts counts{};
    // This cannot be an ASSERT, which needs a function returning void. The loop is bounded by both
    // sizes instead, so a wrong number of records fails the test without reading past either
    // array.
    EXPECT_EQ(records.size(), 6u);
    for (std::size_t i = 0; i < records.size() && i < 6; ++i) {
        EXPECT_EQ(records[i].GetMergeStickmanType(), Kinds()[i].type) << "record " << i;
        counts[i] = records[i].GetCount();
    }
    return counts;
}

// Bypasses the storage and reads the store itself, so equality with Result means that fields and
// save agree.
Counts Stored(StoreRun& run) {
    Counts counts{};
    for (std::size_t i = 0; i < 6; ++i)
        counts[i] = run.Get(Kinds()[i].key);
    return counts;
}

// Merge rules with these starting groups and their tables built, as the game manager leaves them
// before the inventory loads.
MergeConfig Rules(std::vector<StickmanGroupUnit> groups) {
    // The groups name their kinds by enum value, and the grant needs the tables to find the
    // matching TypeId. Init throws if there is a group to grant and the tables were not built.
    MergeConfig config({.stickmanGroupUnits = std::move(groups)});
    config.InitMergeMatch();
    return config;
}

// Starts a run on `saved`, loads the inventory (with no starting groups) and hands it to
// `check`; returns what the run left.
template <class Check>
StoreEntries PlayRun(const StoreEntries& saved, Check&& check) {
    // The run is a local, so `check` must not keep its references to the storage or the run.
    // Whatever a later run needs has to come out through the returned entries.
    StoreRun run(saved);
    auto& storage = run.Add<MergeStickmanStorage>();
    storage.Init(Rules({}));
    check(storage, run);
    return run.Saved();
}

TEST(MergeStickmanStorage, AnEmptyInventoryStillListsAllSixKindsInOrder) {
    StoreRun run(Granted());
    auto& storage = run.Add<MergeStickmanStorage>();
    // The list has its six records from the start, so a reader need not handle a missing kind or
    // wait for Init.
    EXPECT_EQ(Result(storage), Counts{}) << "before Init";
    storage.Init();
    EXPECT_EQ(Result(storage), Counts{});
    EXPECT_TRUE(storage.IsMergeTutorial());
    EXPECT_EQ(storage.MergeStickmanBoughtCount(), 0);
    // Init writes back what it loaded, zeros included, so after one start-up each kind has a key.
    for (const Kind& kind : Kinds())
        EXPECT_TRUE(run.Has(kind.key)) << kind.name << " written back";
    EXPECT_TRUE(run.Has(StorageKeys::MERGE_COUNT_BOUGHT_KEY));
    EXPECT_FALSE(run.Has(StorageKeys::IS_MERGE_TUTORIAL)) << "loading leaves the flag unwritten";
}

TEST(MergeStickmanStorage, LoadsTheStoredInventory) {
    struct Case {
        const char* name;
        StoreEntries saved;
        Counts counts;
        std::int32_t bought;
        bool tutorial;
    };
    // A stickman count is limited at both ends on loading, to 0 and to MaxStickmanCount, which is
    // 100. The tutorial column is what IsMergeTutorial returns, true while the tutorial is
    // pending, so the stored 1 and 9 both give false.
    const Case cases[] = {
        {"returning player",
         Granted({{"BabyStickmanKey", 3},
                  {"FatStickmanKey", 1},
                  {"GirlStickmanKey", 4},
                  {"ManStickmanKey", 2},
                  {"MuscularStickmanKey", 5},
                  {"TeenagerStickmanKey", 6},
                  {"MergeCountBoughtKey", 7},
                  {"IsMergeTutorial", 1}}),
         {3, 1, 4, 2, 5, 6},
         7,
         false},
        {"negative counts load as 0, the bought count too",
         Granted({{"BabyStickmanKey", -2},
                  {"MuscularStickmanKey", -1},
                  {"ManStickmanKey", 2},
                  {"MergeCountBoughtKey", -4}}),
         {0, 0, 0, 2, 0, 0},
         0,
         true},
        {"counts past what a board can hold load as the cap",
         Granted({{"BabyStickmanKey", 100000},
                  {"TeenagerStickmanKey", std::numeric_limits<std::int32_t>::max()},
                  {"GirlStickmanKey", MergeStickmanStorage::MaxStickmanCount}}),
         {MergeStickmanStorage::MaxStickmanCount, 0, MergeStickmanStorage::MaxStickmanCount, 0, 0,
          MergeStickmanStorage::MaxStickmanCount},
         0,
         true},
        {"any non-zero tutorial value means completed",
         Granted({{"IsMergeTutorial", 9}}),
         {},
         0,
         false},
        {"tutorial written as 0 is still pending", Granted({{"IsMergeTutorial", 0}}), {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StoreEntries left =
            PlayRun(c.saved, [&](MergeStickmanStorage& storage, StoreRun& run) {
                EXPECT_EQ(Result(storage), c.counts);
                // The corrected value replaces the bad one: a stored -2 becomes 0 and a stored
                // 100000 becomes 100.
                EXPECT_EQ(Stored(run), c.counts) << "loaded counts are written back";
                EXPECT_EQ(storage.MergeStickmanBoughtCount(), c.bought);
                EXPECT_EQ(run.Get(StorageKeys::MERGE_COUNT_BOUGHT_KEY), c.bought);
                EXPECT_EQ(storage.IsMergeTutorial(), c.tutorial);
            });
        // Starts again from the corrected save to show that loading it a second time changes
        // nothing more.
        PlayRun(left, [&](MergeStickmanStorage& storage, StoreRun&) {
            EXPECT_EQ(Result(storage), c.counts);
            EXPECT_EQ(storage.IsMergeTutorial(), c.tutorial);
        });
    }
}

TEST(MergeStickmanStorage, AddingAndSubtractingChangeOnlyTheirKindAndAreSavedAtOnce) {
    for (std::size_t i = 0; i < Kinds().size(); ++i) {
        const Kind& kind = Kinds()[i];
        SCOPED_TRACE(kind.name);
        StoreEntries saved = Granted();
        // Each kind starts at 1 and not at 0, so a change that hit the wrong kind would show in
        // either direction, even a subtraction.
        for (const Kind& k : Kinds())
            saved.emplace_back(k.key, 1);
        Counts expected = {1, 1, 1, 1, 1, 1};
        // 1 + 2 added - 1 subtracted = 2 for the kind under test, and the others keep their 1.
        expected[i] = 2;

        const StoreEntries left = PlayRun(saved, [&](MergeStickmanStorage& storage, StoreRun& run) {
            storage.AddStickmanToStorageBy(kind.type);
            storage.AddStickmanToStorageBy(kind.type);
            // Read between two changes, so the adds must have been saved by themselves and not by
            // a later step.
            EXPECT_EQ(run.Get(kind.key), 3);
            storage.SubtractStickmanFromStorageBy(kind.type);
            EXPECT_EQ(Result(storage), expected);
            EXPECT_EQ(Stored(run), expected);
        });
        PlayRun(left, [&](MergeStickmanStorage& storage, StoreRun&) {
            EXPECT_EQ(Result(storage), expected);
        });
    }
}

TEST(MergeStickmanStorage, SubtractingFromAnEmptyKindLeavesZero) {
    PlayRun(Granted(), [](MergeStickmanStorage& storage, StoreRun& run) {
        for (const Kind& kind : Kinds()) {
            SCOPED_TRACE(kind.name);
            // Init has already written this key. Deleting it first makes its return proof that the
            // subtraction wrote the 0.
            run.Store().DeleteKey(kind.key);
            storage.SubtractStickmanFromStorageBy(kind.type);
            EXPECT_TRUE(run.Has(kind.key)) << "the 0 is written";
            EXPECT_EQ(run.Get(kind.key), 0);
        }
        EXPECT_EQ(Result(storage), Counts{});
        // Guards against a count that is shown as 0 but kept as -1, where this add would appear to
        // do nothing.
        storage.AddStickmanToStorageBy(Kinds()[0].type);
        EXPECT_EQ(storage.BabyStickmanCount(), 1) << "a later add starts from 0, not from -1";
    });
}

TEST(MergeStickmanStorage, KindsWithoutAUnitChangeNothing) {
    // Covers an empty id, the controller base class and two types that are not stickmen. Kinds are
    // matched by exact type, so the base class does not stand for its kinds.
    const TypeId strangers[] = {TypeId(), TypeOf<Game::BaseMergeStickmanController>(),
                                TypeOf<Game::StorageManager>(), TypeOf<MergeStickmanStorage>()};
    const StoreEntries saved = Granted({{"BabyStickmanKey", 2}, {"TeenagerStickmanKey", 1}});
    PlayRun(saved, [&](MergeStickmanStorage& storage, StoreRun& run) {
        const StoreEntries before = run.Saved();
        for (const TypeId& stranger : strangers) {
            storage.AddStickmanToStorageBy(stranger);
            storage.SubtractStickmanFromStorageBy(stranger);
            // Filled with a real kind beforehand, so a failed lookup that left the unit alone
            // would be caught.
            TypeStorageUnit unit(Kinds()[0].type, {}, {});
            EXPECT_FALSE(storage.GetTypeStorageUnitBy(stranger, unit));
            EXPECT_TRUE(unit.GetStickmanType().IsEmpty()) << "the out unit is emptied";
            // The actions are empty as well, so a caller has to check the result of the lookup
            // before calling one.
            EXPECT_FALSE(unit.OnAdd());
            EXPECT_FALSE(unit.OnSubract());
        }
        // Compares the whole save, so an unknown kind may neither change a value nor create a key.
        EXPECT_EQ(run.Saved(), before);
        EXPECT_EQ(Result(storage), (Counts{2, 0, 0, 0, 0, 1}));
    });
}

TEST(MergeStickmanStorage, EachKindHasAUnitWhoseActionsChangeThatKind) {
    PlayRun(Granted(), [](MergeStickmanStorage& storage, StoreRun&) {
        for (std::size_t i = 0; i < Kinds().size(); ++i) {
            SCOPED_TRACE(Kinds()[i].name);
            TypeStorageUnit unit;
            ASSERT_TRUE(storage.GetTypeStorageUnitBy(Kinds()[i].type, unit));
            EXPECT_EQ(unit.GetStickmanType(), Kinds()[i].type);
            // The first pair of parentheses fetches the action and the second runs it. The unit is
            // a local of this test, yet its actions change the storage it came from.
            unit.OnAdd()();
            unit.OnAdd()();
            unit.OnSubract()();
            Counts expected{};
            expected[i] = 1;
            EXPECT_EQ(Result(storage), expected);
            // Brings the kind back to 0, because the next round expects every other kind to be
            // empty.
            unit.OnSubract()();
        }
    });
}

TEST(MergeStickmanStorage, BeforeInitNoKindHasAUnit) {
    StoreRun run(Granted({{"BabyStickmanKey", 2}}));
    auto& storage = run.Add<MergeStickmanStorage>();
    TypeStorageUnit unit;
    EXPECT_FALSE(storage.GetTypeStorageUnitBy(Kinds()[0].type, unit));
    // The save holds 2 but the fields are not loaded yet. An add that went through now would write
    // 0 + 1 = 1 over the saved 2, so it has to be ignored.
    storage.AddStickmanToStorageBy(Kinds()[0].type);
    EXPECT_EQ(run.Get(StorageKeys::BABY_STICKMAN_KEY), 2);
}

TEST(MergeStickmanStorage, NoCountIsEverNegative) {
    PlayRun(Granted({{"GirlStickmanKey", 3}}), [](MergeStickmanStorage& storage, StoreRun& run) {
        // The setters limit the value themselves, so the field and the store both get 0 and a
        // negative count does not wait for the next load to be corrected.
        storage.SetGirlStickmanCount(-5);
        storage.SetTeenagerStickmanCount(-1);
        EXPECT_EQ(storage.GirlStickmanCount(), 0);
        EXPECT_EQ(run.Get(StorageKeys::GIRL_STICKMAN_KEY), 0);
        EXPECT_EQ(run.Get(StorageKeys::TEENAGER_STICKMAN_KEY), 0);
        // The bought count has no lower bound.
        storage.SetMergeStickmanBoughtCount(-2);
        // The -2 lasts only until the next start-up, where loading turns a negative bought count
        // into 0.
        EXPECT_EQ(run.Get(StorageKeys::MERGE_COUNT_BOUGHT_KEY), -2);
    });
}

TEST(MergeStickmanStorage, AnOutOfRangeStoredValueIsLoggedWithItsKey) {
    Engine::MemorySink log;
    // Attached before the run, because the warnings come while Init loads. It is declared after
    // the sink and so is destroyed first, which means that logging does not reach a sink that is
    // gone.
    Engine::ScopedLogSink attach(log);
    PlayRun(Granted({{"FatStickmanKey", 100000}, {"MergeCountBoughtKey", -1}}),
            [](MergeStickmanStorage&, StoreRun&) {});
    EXPECT_TRUE(log.Contains("FatStickmanKey holds 100000, outside 0..100; it is used as 100"));
    EXPECT_TRUE(log.Contains("MergeCountBoughtKey holds -1"));
    // Exactly two: the kinds that have no stored value count as 0 without a warning.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2u);
}

TEST(MergeStickmanStorage, AFullCountStaysFullInsteadOfWrappingToAnEmptyOne) {
    constexpr std::int32_t full = std::numeric_limits<std::int32_t>::max();
    PlayRun(Granted(), [&](MergeStickmanStorage& storage, StoreRun& run) {
        // The setter has no upper limit, unlike loading, which would bring this value down to 100.
        // A count can therefore reach the largest integer during a run.
        storage.SetManStickmanCount(full);
        // One more would overflow, which is undefined for a signed integer and in practice often
        // gives a negative number that the lower limit would then turn into 0.
        storage.AddStickmanToStorageBy(Kinds()[3].type);
        EXPECT_EQ(storage.ManStickmanCount(), full);
        EXPECT_EQ(run.Get(StorageKeys::MAN_STICKMAN_KEY), full);
    });
}

TEST(MergeStickmanStorage, TheBoughtCountIsSavedAsSet) {
    const StoreEntries left = PlayRun(Granted(), [](MergeStickmanStorage& storage, StoreRun& run) {
        // The caller does the counting by reading the value and setting it one higher, so this is
        // the pattern a purchase needs.
        storage.SetMergeStickmanBoughtCount(storage.MergeStickmanBoughtCount() + 1);
        storage.SetMergeStickmanBoughtCount(storage.MergeStickmanBoughtCount() + 1);
        EXPECT_EQ(run.Get(StorageKeys::MERGE_COUNT_BOUGHT_KEY), 2);
    });
    PlayRun(left, [](MergeStickmanStorage& storage, StoreRun&) {
        EXPECT_EQ(storage.MergeStickmanBoughtCount(), 2);
    });
}

// IsMergeTutorial means that the tutorial is still to come, while the store holds 1 once it is
// done. A save without the key therefore reads as pending, which is what a new player needs.
TEST(MergeStickmanStorage, TheTutorialFlagIsStoredInverted) {
    StoreEntries left = PlayRun(Granted(), [](MergeStickmanStorage& storage, StoreRun& run) {
        EXPECT_TRUE(storage.IsMergeTutorial());
        storage.SetIsMergeTutorial(false);
        EXPECT_FALSE(storage.IsMergeTutorial());
        EXPECT_EQ(run.Get(StorageKeys::IS_MERGE_TUTORIAL), 1);
        // The data property returns the stored number as it is, so it reads 1 where
        // IsMergeTutorial reads false.
        EXPECT_EQ(storage.IsMergeTutorialData(), 1);
    });
    left = PlayRun(left, [](MergeStickmanStorage& storage, StoreRun& run) {
        EXPECT_FALSE(storage.IsMergeTutorial()) << "a completed tutorial stays completed";
        // Clearing makes the tutorial pending again by writing 0, and the third run confirms that
        // a written 0 means the same as no key.
        storage.ClearSavedData();
        EXPECT_TRUE(storage.IsMergeTutorial());
        EXPECT_TRUE(run.Has(StorageKeys::IS_MERGE_TUTORIAL));
        EXPECT_EQ(run.Get(StorageKeys::IS_MERGE_TUTORIAL), 0);
    });
    PlayRun(left, [](MergeStickmanStorage& storage, StoreRun&) {
        EXPECT_TRUE(storage.IsMergeTutorial());
    });
}

// Each value has two faces: the plain property works on the field and saves it, the data property
// works on the store alone. After a data setter the two disagree, here 2 in the field and 8 in the
// store, until the inventory is loaded again.
TEST(MergeStickmanStorage, DataPropertiesGoStraightToTheStoreAndLeaveTheFieldsAlone) {
    PlayRun(Granted({{"FatStickmanKey", 2}}), [](MergeStickmanStorage& storage, StoreRun& run) {
        storage.SetFatStickmanCountData(8);
        storage.SetMergeStickmanBoughtCountData(4);
        storage.SetIsMergeTutorialData(1);
        EXPECT_EQ(storage.FatStickmanCount(), 2);
        EXPECT_EQ(storage.MergeStickmanBoughtCount(), 0);
        EXPECT_TRUE(storage.IsMergeTutorial());
        EXPECT_EQ(run.Get(StorageKeys::FAT_STICKMAN_KEY), 8);
        EXPECT_EQ(storage.FatStickmanCountData(), 8);
    });
}

TEST(MergeStickmanStorage, ClearingOverwritesEveryInventoryKeyWithZero) {
    // Each inventory key starts with a non-zero value, so one that clearing forgot would stand
    // out. The money belongs to other progress and is there to show that clearing stops at the
    // inventory.
    const StoreEntries saved = Granted({{"BabyStickmanKey", 3},
                                        {"FatStickmanKey", 1},
                                        {"GirlStickmanKey", 4},
                                        {"ManStickmanKey", 2},
                                        {"MuscularStickmanKey", 5},
                                        {"TeenagerStickmanKey", 6},
                                        {"MergeCountBoughtKey", 7},
                                        {"IsMergeTutorial", 1},
                                        {"MoneyCountKey", 500}});
    PlayRun(saved, [](MergeStickmanStorage& storage, StoreRun& run) {
        storage.ClearSavedData();
        EXPECT_EQ(Result(storage), Counts{});
        EXPECT_EQ(storage.MergeStickmanBoughtCount(), 0);
        EXPECT_TRUE(storage.IsMergeTutorial());
        // The list includes the first-initiation flag, and its 0 is what makes the starting groups
        // due again at the next start-up.
        for (const std::string& key :
             {StorageKeys::BABY_STICKMAN_KEY, StorageKeys::FAT_STICKMAN_KEY,
              StorageKeys::GIRL_STICKMAN_KEY, StorageKeys::MAN_STICKMAN_KEY,
              StorageKeys::MUSCILAR_STICKMAN_KEY, StorageKeys::TEENAGER_STICKMAN_KEY,
              StorageKeys::MERGE_COUNT_BOUGHT_KEY, std::string(StorageKeys::IS_IT_FIRST_INITION),
              std::string(StorageKeys::IS_MERGE_TUTORIAL)}) {
            EXPECT_TRUE(run.Has(key)) << key << " is overwritten, not deleted";
            EXPECT_EQ(run.Get(key), 0) << key;
        }
        EXPECT_EQ(run.Get(StorageKeys::MONEY_COUNT_KEY), 500) << "progress clears itself";
    });
}

// Starting groups.

TEST(MergeStickmanStorage, StartingGroupsAreGrantedOnceOnTopOfWhatWasLoaded) {
    struct Case {
        const char* name;
        std::vector<StickmanGroupUnit> groups;
        StoreEntries saved;
        Counts granted;
    };
    // In the last case the saved 3 babies and the granted 2 make 5, and the saved -1 for Man is
    // raised to 0 before anything is added. Its flag is stored as 0, which counts as not yet
    // granted, just like a missing one.
    const Case cases[] = {
        {"fresh install",
         {{MergeStickmanType::Baby, 2}, {MergeStickmanType::Fat, 1}},
         {},
         {2, 1, 0, 0, 0, 0}},
        {"groups of 0 or fewer grant nothing",
         {{MergeStickmanType::Girl, 0},
          {MergeStickmanType::Man, -3},
          {MergeStickmanType::Teenager, 1}},
         {},
         {0, 0, 0, 0, 0, 1}},
        {"groups of one kind add up",
         {{MergeStickmanType::Baby, 1},
          {MergeStickmanType::Muscular, 2},
          {MergeStickmanType::Baby, 1}},
         {},
         {2, 0, 0, 0, 2, 0}},
        {"a kind value outside the six is skipped",
         {{static_cast<MergeStickmanType>(7), 2}, {MergeStickmanType::Fat, 1}},
         {},
         {0, 1, 0, 0, 0, 0}},
        {"no groups", {}, {}, {}},
        {"added to counts already saved",
         {{MergeStickmanType::Baby, 2}},
         {{"BabyStickmanKey", 3}, {"IsItFirstInition", 0}, {"ManStickmanKey", -1}},
         {5, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MergeConfig rules = Rules(c.groups);
        StoreEntries left;
        {
            // PlayRun is of no use here because it loads with no starting groups. The block ends
            // this run before the next one starts from what it left.
            StoreRun run(c.saved);
            auto& storage = run.Add<MergeStickmanStorage>();
            storage.Init(rules);
            EXPECT_EQ(Result(storage), c.granted);
            EXPECT_EQ(Stored(run), c.granted);
            // The flag is set even when there was nothing to grant, so groups added to the config
            // later do not reach a player who has already started once.
            EXPECT_EQ(run.Get(StorageKeys::IS_IT_FIRST_INITION), 1);
            left = run.Saved();
        }
        StoreRun next(left);
        auto& storage = next.Add<MergeStickmanStorage>();
        // The same rules are passed again on purpose: a second grant would turn the 2 babies of a
        // fresh install into 4.
        storage.Init(rules);
        EXPECT_EQ(Result(storage), c.granted) << "the next start-up grants nothing more";
    }
}

TEST(MergeStickmanStorage, ClearingMakesTheNextStartUpGrantTheStartingGroupsAgain) {
    const MergeConfig rules = Rules({{MergeStickmanType::Baby, 2}, {MergeStickmanType::Fat, 1}});
    StoreEntries left;
    {
        StoreRun run;
        auto& storage = run.Add<MergeStickmanStorage>();
        storage.Init(rules);
        // Adds something that the starting groups do not contain, so the final counts show that
        // the old inventory is gone and not merely topped up.
        storage.AddStickmanToStorageBy(Kinds()[5].type);
        storage.SetMergeStickmanBoughtCount(3);
        storage.ClearSavedData();
        EXPECT_EQ(Result(storage), Counts{}) << "clearing grants nothing by itself";
        EXPECT_EQ(run.Get(StorageKeys::IS_IT_FIRST_INITION), 0);
        left = run.Saved();
    }
    StoreRun next(left);
    auto& storage = next.Add<MergeStickmanStorage>();
    storage.Init(rules);
    // The teenager and the bought count of 3 do not come back, and the groups are granted once, as
    // for a new player.
    EXPECT_EQ(Result(storage), (Counts{2, 1, 0, 0, 0, 0}));
    EXPECT_EQ(storage.MergeStickmanBoughtCount(), 0);
    EXPECT_TRUE(storage.IsMergeTutorial());
}

TEST(MergeStickmanStorage, AGrantWithoutTheMergeTablesFailsAndStaysDue) {
    // The groups are there but InitMergeMatch was not called, so Girl cannot be resolved to a
    // TypeId.
    const MergeConfig unbuilt({.stickmanGroupUnits = {{MergeStickmanType::Girl, 2}}});
    StoreEntries left;
    {
        StoreRun run({{"BabyStickmanKey", 1}});
        auto& storage = run.Add<MergeStickmanStorage>();
        EXPECT_THROW(storage.Init(unbuilt), Engine::InvalidOperationError);
        // Accepts a missing flag as well as a 0, since both leave the grant due. Had the flag been
        // set before the failure, the player would have lost the starting stickmen for good.
        EXPECT_NE(run.Get(StorageKeys::IS_IT_FIRST_INITION), 1);
        // Loading comes before the grant, so the saved baby is in place although Init threw.
        EXPECT_EQ(Result(storage), (Counts{1, 0, 0, 0, 0, 0}));
        left = run.Saved();
    }
    StoreRun next(left);
    auto& storage = next.Add<MergeStickmanStorage>();
    storage.Init(Rules({{MergeStickmanType::Girl, 2}}));
    // The 1 baby comes from the save and the 2 girls from the grant that had failed before.
    EXPECT_EQ(Result(storage), (Counts{1, 0, 2, 0, 0, 0}));
}

// The game's own content, as the game manager leaves it before the inventory loads.
Engine::EngineOptions ShippedContent() {
    // The path is joined from two adjacent literals, so the build has to define the macro as a
    // quoted string.
    return {.contentDir = STICKFLING_SOURCE_DIR "/content"};
}

// Needs a running engine, so a StoreRun has to exist before the call. The returned reference is
// the registered config itself, and building its tables here is what lets a later Init without
// arguments make the grant.
MergeConfig& ShippedRules() {
    Game::LoadConfiguration(Engine::GameEngine::Current());
    MergeConfig& rules = Game::Configuration::Get<MergeConfig>();
    rules.InitMergeMatch();
    return rules;
}

// What a fresh install owns under these rules.
Counts Starting(const MergeConfig& rules) {
    // Works out the grant independently of the storage, with the same rules: groups of one kind
    // add up, and groups of 0 or fewer are skipped.
    Counts counts{};
    for (const StickmanGroupUnit& group : rules.GetStickmanGroupUnits()) {
        const auto value = static_cast<std::size_t>(group.GetMergeStickmanType());
        // The cast to an unsigned type turns a negative kind into a very large number, so this one
        // comparison rejects values on both sides of the six.
        if (value < counts.size() && group.GetCount() > 0)
            counts[value] += group.GetCount();
    }
    return counts;
}

TEST(MergeStickmanStorage, InitGrantsTheStartingGroupsOfTheGameConfig) {
    StoreRun run(Testing::StoreEntries{}, ShippedContent());
    // Must come before Init, which is called without arguments and takes the rules from the loaded
    // configuration.
    const Counts starting = Starting(ShippedRules());
    auto& storage = run.Add<MergeStickmanStorage>();
    storage.Init();
    EXPECT_EQ(Result(storage), starting);
    // Without this check the comparison above would also pass on a config that grants nothing.
    EXPECT_NE(starting, Counts{}) << "a new player starts with an army";
    EXPECT_EQ(run.Get(StorageKeys::IS_IT_FIRST_INITION), 1);
    EXPECT_EQ(run.World().Log().Count(Engine::LogLevel::Error), 0u);
}

TEST(MergeStickmanStorage, WithoutAGameConfigTheGrantWaitsForAStartUpThatHasOne) {
    StoreEntries left;
    {
        // Declared before the run that reads from it, so the folder is removed only after the run
        // has ended.
        TempDir empty;
        StoreRun run({{"FatStickmanKey", 1}}, {.contentDir = empty.Path()});
        auto& storage = run.Add<MergeStickmanStorage>();
        // A missing config is tolerated, unlike one with unbuilt tables: the saved inventory is
        // loaded, a message is logged and the grant stays due.
        storage.Init();
        EXPECT_EQ(Result(storage), (Counts{0, 1, 0, 0, 0, 0}));
        EXPECT_NE(run.Get(StorageKeys::IS_IT_FIRST_INITION), 1);
        EXPECT_TRUE(run.World().Log().Contains("starting stickmen are not granted"));
        left = run.Saved();
    }
    StoreRun next(left, ShippedContent());
    Counts expected = Starting(ShippedRules());
    // Index 1 is Fat. The one saved before the grant was possible is kept and the starting groups
    // come on top of it.
    expected[1] += 1;
    auto& storage = next.Add<MergeStickmanStorage>();
    storage.Init();
    EXPECT_EQ(Result(storage), expected);
}

}  // namespace
