/*
 * Keeps the player's merge stickman inventory in memory and in the key-value store: a count per
 * kind, the number of purchases, the tutorial flag and the mark that the starting stickmen were
 * granted. Init loads and corrects the saved values, then grants the starting groups if that mark
 * is unset. Changes by kind look up a unit holding an add and a subtract action, which end in
 * SetCount, where memory and store are written together. Those units are built during Init, so it
 * has to run before any change by kind.
 */
#include "game/merge/MergeStickmanStorage.h"

#include <limits>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/config/Configuration.h"
#include "game/core/framework/SingletonAsset.h"
#include "game/core/storage/StorageKeys.h"
#include "game/merge/MergeConfig.h"
#include "game/merge/MergeMatchRecords.h"
#include "game/merge/MergeStickmanKinds.h"

namespace Game {

namespace {

std::int32_t NotNegative(std::int32_t value) {
    return value < 0 ? 0 : value;
}

// A count at the top of the range stays there rather than wrapping to a negative number, which
// the never-negative rule would then turn into an empty inventory.
std::int32_t OneMore(std::int32_t count) {
    return Engine::SaturatingAdd(count, 1);
}

// A stored value the game can hold: within [0, maximum], logged with its key otherwise.
std::int32_t Loaded(std::string_view key, std::int32_t stored, std::int32_t maximum) {
    // With a maximum of 50, a stored 70 is used as 50 and a stored -3 as 0; both are logged, while
    // 0 and 50 pass silently.
    const std::int32_t used = stored < 0 ? 0 : (stored > maximum ? maximum : stored);
    if (used != stored)
        Engine::Log::Warning("Save: {} holds {}, outside 0..{}; it is used as {}", key, stored,
                             maximum, used);
    return used;
}

// Taking from an empty slot leaves it at 0 instead of going negative.
std::int32_t OneLess(std::int32_t count) {
    return count > 0 ? count - 1 : 0;
}

}  // namespace

Engine::KeyValueStore& MergeStickmanStorage::Store() const {
    return GetEngine().GetStore();
}

// The kinds.

const std::array<MergeStickmanStorage::KindSlot, MergeStickmanStorage::SlotCount>&
MergeStickmanStorage::Slots() {
    // A row's position is its slot number, shared with _counts and with the actions built per
    // slot. Moving a row without the others would pair a kind with another kind's count.
    static const std::array<KindSlot, SlotCount> slots = {{
        {Engine::TypeOf<BabyMergeStickman>(), StorageKeys::BABY_STICKMAN_KEY},
        {Engine::TypeOf<FatMergeStickman>(), StorageKeys::FAT_STICKMAN_KEY},
        {Engine::TypeOf<GirlMergeStickman>(), StorageKeys::GIRL_STICKMAN_KEY},
        {Engine::TypeOf<ManMergeStickman>(), StorageKeys::MAN_STICKMAN_KEY},
        {Engine::TypeOf<MuscularMergeStickman>(), StorageKeys::MUSCILAR_STICKMAN_KEY},
        {Engine::TypeOf<TeenagerMergeStickman>(), StorageKeys::TEENAGER_STICKMAN_KEY},
    }};
    return slots;
}

// The value is limited before it is stored, and the store receives the limited number, so memory
// and save agree.
void MergeStickmanStorage::SetCount(Slot slot, std::int32_t value) {
    _counts[slot] = NotNegative(value);
    SetCountData(slot, _counts[slot]);
}

std::int32_t MergeStickmanStorage::CountData(Slot slot) const {
    return Store().GetInt(Slots()[slot].key);
}
void MergeStickmanStorage::SetCountData(Slot slot, std::int32_t value) {
    Store().SetInt(Slots()[slot].key, value);
}

// The slot is a template argument so that each kind gets its own member function without
// parameters, which an action can bind directly.
template <MergeStickmanStorage::Slot slot>
void MergeStickmanStorage::AddTo() {
    SetCount(slot, OneMore(_counts[slot]));
}
template <MergeStickmanStorage::Slot slot>
void MergeStickmanStorage::SubtractFrom() {
    SetCount(slot, OneLess(_counts[slot]));
}

void MergeStickmanStorage::SetMergeStickmanBoughtCount(std::int32_t value) {
    _mergeStickmanBoughtCount = value;
    SetMergeStickmanBoughtCountData(value);
}

void MergeStickmanStorage::SetIsMergeTutorial(bool value) {
    // The store holds the opposite of the flag: true is kept as 0, the value ClearSavedData also
    // writes. LoadInventory inverts it again when reading.
    _isMergeTutorial = value;
    SetIsMergeTutorialData(ConvertBoolToInt(!value));
}

// Raw store access.

std::int32_t MergeStickmanStorage::MergeStickmanBoughtCountData() const {
    return Store().GetInt(StorageKeys::MERGE_COUNT_BOUGHT_KEY);
}
void MergeStickmanStorage::SetMergeStickmanBoughtCountData(std::int32_t value) {
    Store().SetInt(StorageKeys::MERGE_COUNT_BOUGHT_KEY, value);
}
std::int32_t MergeStickmanStorage::IsMergeTutorialData() const {
    return Store().GetInt(StorageKeys::IS_MERGE_TUTORIAL);
}
void MergeStickmanStorage::SetIsMergeTutorialData(std::int32_t value) {
    Store().SetInt(StorageKeys::IS_MERGE_TUTORIAL, value);
}
std::int32_t MergeStickmanStorage::InitionData() const {
    return Store().GetInt(StorageKeys::IS_IT_FIRST_INITION);
}
void MergeStickmanStorage::SetInitionData(std::int32_t value) {
    Store().SetInt(StorageKeys::IS_IT_FIRST_INITION, value);
}

// Start-up and clearing.

template <std::size_t... slots>
void MergeStickmanStorage::BuildTypeStorageUnits(std::index_sequence<slots...>) {
    using Self = MergeStickmanStorage;
    using Action = TypeStorageUnit::Action;
    // Expands to one unit per slot, each pairing a kind with its two actions. The actions are
    // bound to this object, so they change this instance's counts.
    _typeStorageUnits = {{Slots()[slots].kind, Action(this, &Self::AddTo<static_cast<Slot>(slots)>),
                          Action(this, &Self::SubtractFrom<static_cast<Slot>(slots)>)}...};
}

void MergeStickmanStorage::LoadInventory() {
    BuildTypeStorageUnits(std::make_index_sequence<SlotCount>());
    _isMergeTutorial = !ConvertIntToBool(IsMergeTutorialData());
    _isItInited = ConvertIntToBool(InitionData());
    // Purchases have no cap of their own, so only a negative stored number is corrected here.
    // Stickman counts below are also limited from above by MaxStickmanCount.
    constexpr std::int32_t anyCount = std::numeric_limits<std::int32_t>::max();
    SetMergeStickmanBoughtCount(
        Loaded(StorageKeys::MERGE_COUNT_BOUGHT_KEY, MergeStickmanBoughtCountData(), anyCount));
    // Going through SetCount writes each value back, so a corrected count replaces the bad one in
    // the store and is not reported again at the next start.
    for (std::size_t slot = 0; slot < SlotCount; ++slot)
        SetCount(static_cast<Slot>(slot),
                 Loaded(Slots()[slot].key, CountData(static_cast<Slot>(slot)), MaxStickmanCount));
}

void MergeStickmanStorage::Init() {
    // Opened before loading because LoadInventory writes as well as reads; the batch then spans
    // both the corrections and the grant.
    Engine::KeyValueStore::Batch change(Store());
    LoadInventory();
    // The starting stickmen are granted once. A returning player keeps the loaded counts, even if
    // they are all 0.
    if (_isItInited)
        return;
    const MergeConfig* config = Configuration::Find<MergeConfig>();
    if (config == nullptr) {
        Engine::Log::Error(
            "MergeStickmanStorage: no MergeConfig loaded, so the starting stickmen are not "
            "granted now; they will be at the first start-up that has one");
        return;
    }
    GrantStartingGroups(*config);
}

void MergeStickmanStorage::Init(const MergeConfig& config) {
    Engine::KeyValueStore::Batch change(Store());
    LoadInventory();
    if (!_isItInited)
        GrantStartingGroups(config);
}

void MergeStickmanStorage::GrantStartingGroups(const MergeConfig& config) {
    const std::vector<StickmanGroupUnit>& groups = config.GetStickmanGroupUnits();
    // Checked before any count changes, so a refused grant adds nothing and leaves the mark unset.
    // With no groups configured the tables are not needed, and the grant still counts as done.
    if (!groups.empty() && config.GetMergeMatchBundle().empty())
        throw Engine::InvalidOperationError(
            "MergeStickmanStorage::Init: build the merge tables first "
            "(MergeConfig::InitMergeMatch) so that the starting stickmen resolve to their kinds");
    // Added on top of the loaded counts, which are 0 on a fresh install.
    for (const StickmanGroupUnit& group : groups) {
        // Stickmen are added one at a time through the same action as later additions: a group of
        // 2 on a loaded count of 1 goes 1, 2, 3. A group count of 0 or less adds nothing, and a
        // kind value that does not resolve is skipped.
        for (int i = 0; i < group.GetCount(); ++i) {
            Engine::TypeId kind;
            if (!config.GetStickmanTypeBy(group.GetMergeStickmanType(), kind))
                continue;
            TypeStorageUnit unit;
            if (GetTypeStorageUnitBy(kind, unit) && unit.OnAdd())
                unit.OnAdd()();
        }
    }
    // Marked only after every group has been added, so an exception in the loop leaves the grant
    // to be tried again.
    _isItInited = true;
    SetInitionData(ConvertBoolToInt(true));
}

// Writes starting values over the saved ones and resets memory to match. The grant mark is cleared
// too, but the starting stickmen come back only when Init runs again.
void MergeStickmanStorage::ClearSavedData() {
    Engine::KeyValueStore::Batch change(Store());
    for (std::size_t slot = 0; slot < SlotCount; ++slot) {
        SetCountData(static_cast<Slot>(slot), 0);
        _counts[slot] = 0;
    }

    _isItInited = false;
    SetInitionData(0);
    _mergeStickmanBoughtCount = 0;
    SetMergeStickmanBoughtCountData(0);
    // Written raw as 0, which stands for a true flag in the stored, inverted form.
    SetIsMergeTutorialData(0);
    _isMergeTutorial = true;
}

// Queries and changes by kind.

std::vector<MergeStickmanDataResult> MergeStickmanStorage::GetMergeStickmanResult() const {
    // One entry per kind in slot order, including kinds whose count is 0.
    std::vector<MergeStickmanDataResult> result;
    result.reserve(SlotCount);
    for (std::size_t slot = 0; slot < SlotCount; ++slot)
        result.emplace_back(Slots()[slot].kind, _counts[slot]);
    return result;
}

bool MergeStickmanStorage::GetTypeStorageUnitBy(Engine::TypeId stickmanType,
                                                TypeStorageUnit& unit) const {
    for (const TypeStorageUnit& candidate : _typeStorageUnits) {
        if (candidate.GetStickmanType() == stickmanType) {
            unit = candidate;
            return true;
        }
    }
    // On a miss the caller's unit is emptied, so no action from an earlier lookup can be run by
    // mistake.
    unit = TypeStorageUnit();
    return false;
}

// A class that is not one of the stored kinds is ignored without an error.
void MergeStickmanStorage::AddStickmanToStorageBy(Engine::TypeId stickmanType) {
    TypeStorageUnit unit;
    if (GetTypeStorageUnitBy(stickmanType, unit))
        unit.OnAdd()();
}

// Unknown kinds are ignored here as well, and subtracting from a count of 0 leaves it at 0.
void MergeStickmanStorage::SubtractStickmanFromStorageBy(Engine::TypeId stickmanType) {
    TypeStorageUnit unit;
    if (GetTypeStorageUnitBy(stickmanType, unit))
        unit.OnSubract()();
}

}  // namespace Game
