#pragma once
// MergeStickmanStorage: the player's army (how many stickmen of each kind are owned), the number
// of purchases made, whether the merge tutorial is pending and whether the starting stickmen have
// been granted. Every change is written to the engine's progress store at the moment it happens.
//
// It is the source of truth for the merge board: each merge phase the board is rebuilt from
// GetMergeStickmanResult(), and while the player buys and merges the level flow keeps this
// inventory in step through AddStickmanToStorageBy / SubtractStickmanFromStorageBy. Throwing
// does not consume stickmen.
//
// Lifecycle: one scene component for the run. Init() runs once at start-up, after the merge
// tables are built (MergeConfig::InitMergeMatch) and after StorageManager::Init(); it loads the
// inventory and, on a fresh install (or after ClearSavedData), grants the configured starting
// stickmen once. The storage raises no event.
//
// Invariant: no count is ever negative; a negative value set or loaded becomes 0. A count loaded
// above MaxStickmanCount (more than any board can hold: a hand-edited or damaged save) is
// logged with its key and used as MaxStickmanCount; so is a negative bought count, used as 0.
// "IsMergeTutorial" holds the opposite of IsMergeTutorial(): 1 once the tutorial is completed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeId.h"
#include "game/core/config/Configuration.h"
#include "game/core/events/MergeStickmanDataResult.h"
#include "game/merge/TypeStorageUnit.h"

namespace Engine {
class KeyValueStore;
}

namespace Game {

class MergeConfig;

class MergeStickmanStorage : public Engine::Component {
public:
    // The most stickmen of one kind a save may hold: far more than a board has plates.
    static constexpr std::int32_t MaxStickmanCount = 100;

    // Counts owned. Setting writes at once; a negative value is stored as 0.
    std::int32_t BabyStickmanCount() const { return _counts[BabySlot]; }
    void SetBabyStickmanCount(std::int32_t value) { SetCount(BabySlot, value); }
    std::int32_t FatStickmanCount() const { return _counts[FatSlot]; }
    void SetFatStickmanCount(std::int32_t value) { SetCount(FatSlot, value); }
    std::int32_t GirlStickmanCount() const { return _counts[GirlSlot]; }
    void SetGirlStickmanCount(std::int32_t value) { SetCount(GirlSlot, value); }
    std::int32_t ManStickmanCount() const { return _counts[ManSlot]; }
    void SetManStickmanCount(std::int32_t value) { SetCount(ManSlot, value); }
    std::int32_t MuscularStickmanCount() const { return _counts[MuscularSlot]; }
    void SetMuscularStickmanCount(std::int32_t value) { SetCount(MuscularSlot, value); }
    std::int32_t TeenagerStickmanCount() const { return _counts[TeenagerSlot]; }
    void SetTeenagerStickmanCount(std::int32_t value) { SetCount(TeenagerSlot, value); }

    // Purchases made so far; drives the purchase cost. Stored unchanged.
    std::int32_t MergeStickmanBoughtCount() const { return _mergeStickmanBoughtCount; }
    void SetMergeStickmanBoughtCount(std::int32_t value);

    // True while the merge tutorial is still to be played.
    bool IsMergeTutorial() const { return _isMergeTutorial; }
    void SetIsMergeTutorial(bool value);

    // The raw stored values, read and written straight through, without touching the fields.
    std::int32_t BabyStickmanCountData() const { return CountData(BabySlot); }
    void SetBabyStickmanCountData(std::int32_t value) { SetCountData(BabySlot, value); }
    std::int32_t FatStickmanCountData() const { return CountData(FatSlot); }
    void SetFatStickmanCountData(std::int32_t value) { SetCountData(FatSlot, value); }
    std::int32_t GirlStickmanCountData() const { return CountData(GirlSlot); }
    void SetGirlStickmanCountData(std::int32_t value) { SetCountData(GirlSlot, value); }
    std::int32_t ManStickmanCountData() const { return CountData(ManSlot); }
    void SetManStickmanCountData(std::int32_t value) { SetCountData(ManSlot, value); }
    std::int32_t MuscularStickmanCountData() const { return CountData(MuscularSlot); }
    void SetMuscularStickmanCountData(std::int32_t value) { SetCountData(MuscularSlot, value); }
    std::int32_t TeenagerStickmanCountData() const { return CountData(TeenagerSlot); }
    void SetTeenagerStickmanCountData(std::int32_t value) { SetCountData(TeenagerSlot, value); }
    std::int32_t MergeStickmanBoughtCountData() const;
    void SetMergeStickmanBoughtCountData(std::int32_t value);
    // 1 once the tutorial is completed, 0 (or never written) while it is pending.
    std::int32_t IsMergeTutorialData() const;
    void SetIsMergeTutorialData(std::int32_t value);

    // Loads the inventory and, if they have not been granted yet, grants the starting groups of
    // the game's MergeConfig (Configuration::Find<MergeConfig>()). Without a configuration nothing
    // is granted and the grant stays due, so a later start-up with its content in place still gives
    // the player the starting army.
    void Init();
    // The same with the rules given, for a configuration made in code. Its merge tables must be
    // built (MergeConfig::InitMergeMatch) when a grant is due: without them no kind resolves, and
    // granting nothing would use up the one grant, so that is an InvalidOperationError.
    void Init(const MergeConfig& config);
    // Resets the counts, the bought count and both flags (the keys stay, holding 0). The starting
    // stickmen are granted again by the next Init(), not here.
    void ClearSavedData();

    // The inventory as six fresh records, in the order Baby, Fat, Girl, Man, Muscular, Teenager,
    // kinds with no stickman included.
    std::vector<MergeStickmanDataResult> GetMergeStickmanResult() const;

    // One stickman more or less of kind class `stickmanType`; a kind without a unit (or before
    // Init) changes nothing.
    void AddStickmanToStorageBy(Engine::TypeId stickmanType);
    void SubtractStickmanFromStorageBy(Engine::TypeId stickmanType);
    // The unit of kind class `stickmanType`, with true; otherwise an empty unit and false.
    bool GetTypeStorageUnitBy(Engine::TypeId stickmanType, TypeStorageUnit& unit) const;

private:
    // The six kinds in the order of GetMergeStickmanResult(); each has its count and its key.
    enum Slot : std::size_t {
        BabySlot,
        FatSlot,
        GirlSlot,
        ManSlot,
        MuscularSlot,
        TeenagerSlot,
        SlotCount
    };
    struct KindSlot {
        Engine::TypeId kind;
        std::string key;
    };
    static const std::array<KindSlot, SlotCount>& Slots();

    void SetCount(Slot slot, std::int32_t value);
    std::int32_t CountData(Slot slot) const;
    void SetCountData(Slot slot, std::int32_t value);
    // The inventory's actions for one kind (the units' delegates).
    template <Slot slot>
    void AddTo();
    template <Slot slot>
    void SubtractFrom();
    template <std::size_t... slots>
    void BuildTypeStorageUnits(std::index_sequence<slots...>);

    void BuildTypeStorageUnits();
    void LoadInventory();
    void GrantStartingGroups(const MergeConfig& config);

    // "IsItFirstInition": 1 once the starting stickmen have been granted.
    std::int32_t InitionData() const;
    void SetInitionData(std::int32_t value);

    static bool ConvertIntToBool(std::int32_t data) { return data != 0; }
    static std::int32_t ConvertBoolToInt(bool value) { return value ? 1 : 0; }

    // Looked up at each access: the engine may be given another store at any time.
    Engine::KeyValueStore& Store() const;

    std::array<std::int32_t, SlotCount> _counts{};
    std::int32_t _mergeStickmanBoughtCount = 0;
    bool _isMergeTutorial = false;
    std::vector<TypeStorageUnit> _typeStorageUnits;
    bool _isItInited = false;
};

}  // namespace Game
