#include "game/merge/MergeStickmanStorage.h"

#include <limits>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Log.h"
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
    return count == std::numeric_limits<std::int32_t>::max() ? count : count + 1;
}

std::int32_t OneLess(std::int32_t count) {
    return count > 0 ? count - 1 : 0;
}

}  // namespace

Engine::KeyValueStore& MergeStickmanStorage::Store() const {
    return GetEngine().GetStore();
}

// Counts.

void MergeStickmanStorage::SetBabyStickmanCount(std::int32_t value) {
    _babyStickmanCount = NotNegative(value);
    SetBabyStickmanCountData(_babyStickmanCount);
}
void MergeStickmanStorage::SetFatStickmanCount(std::int32_t value) {
    _fatStickmanCount = NotNegative(value);
    SetFatStickmanCountData(_fatStickmanCount);
}
void MergeStickmanStorage::SetGirlStickmanCount(std::int32_t value) {
    _girlStickmanCount = NotNegative(value);
    SetGirlStickmanCountData(_girlStickmanCount);
}
void MergeStickmanStorage::SetManStickmanCount(std::int32_t value) {
    _manStickmanCount = NotNegative(value);
    SetManStickmanCountData(_manStickmanCount);
}
void MergeStickmanStorage::SetMuscularStickmanCount(std::int32_t value) {
    _muscularStickmanCount = NotNegative(value);
    SetMuscularStickmanCountData(_muscularStickmanCount);
}
void MergeStickmanStorage::SetTeenagerStickmanCount(std::int32_t value) {
    _teenagerStickmanCount = NotNegative(value);
    SetTeenagerStickmanCountData(_teenagerStickmanCount);
}

void MergeStickmanStorage::SetMergeStickmanBoughtCount(std::int32_t value) {
    _mergeStickmanBoughtCount = value;
    SetMergeStickmanBoughtCountData(value);
}

void MergeStickmanStorage::SetIsMergeTutorial(bool value) {
    _isMergeTutorial = value;
    SetIsMergeTutorialData(ConvertBoolToInt(!value));
}

// Raw store access.

std::int32_t MergeStickmanStorage::BabyStickmanCountData() const {
    return Store().GetInt(StorageKeys::BABY_STICKMAN_KEY);
}
void MergeStickmanStorage::SetBabyStickmanCountData(std::int32_t value) {
    Store().SetInt(StorageKeys::BABY_STICKMAN_KEY, value);
}
std::int32_t MergeStickmanStorage::FatStickmanCountData() const {
    return Store().GetInt(StorageKeys::FAT_STICKMAN_KEY);
}
void MergeStickmanStorage::SetFatStickmanCountData(std::int32_t value) {
    Store().SetInt(StorageKeys::FAT_STICKMAN_KEY, value);
}
std::int32_t MergeStickmanStorage::GirlStickmanCountData() const {
    return Store().GetInt(StorageKeys::GIRL_STICKMAN_KEY);
}
void MergeStickmanStorage::SetGirlStickmanCountData(std::int32_t value) {
    Store().SetInt(StorageKeys::GIRL_STICKMAN_KEY, value);
}
std::int32_t MergeStickmanStorage::ManStickmanCountData() const {
    return Store().GetInt(StorageKeys::MAN_STICKMAN_KEY);
}
void MergeStickmanStorage::SetManStickmanCountData(std::int32_t value) {
    Store().SetInt(StorageKeys::MAN_STICKMAN_KEY, value);
}
std::int32_t MergeStickmanStorage::MuscularStickmanCountData() const {
    return Store().GetInt(StorageKeys::MUSCILAR_STICKMAN_KEY);
}
void MergeStickmanStorage::SetMuscularStickmanCountData(std::int32_t value) {
    Store().SetInt(StorageKeys::MUSCILAR_STICKMAN_KEY, value);
}
std::int32_t MergeStickmanStorage::TeenagerStickmanCountData() const {
    return Store().GetInt(StorageKeys::TEENAGER_STICKMAN_KEY);
}
void MergeStickmanStorage::SetTeenagerStickmanCountData(std::int32_t value) {
    Store().SetInt(StorageKeys::TEENAGER_STICKMAN_KEY, value);
}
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

// Per-kind actions.

void MergeStickmanStorage::AddToBabyStickman() {
    SetBabyStickmanCount(OneMore(_babyStickmanCount));
}
void MergeStickmanStorage::AddToFatStickman() {
    SetFatStickmanCount(OneMore(_fatStickmanCount));
}
void MergeStickmanStorage::AddToGirlStickman() {
    SetGirlStickmanCount(OneMore(_girlStickmanCount));
}
void MergeStickmanStorage::AddToManStickman() {
    SetManStickmanCount(OneMore(_manStickmanCount));
}
void MergeStickmanStorage::AddToMuscularStickman() {
    SetMuscularStickmanCount(OneMore(_muscularStickmanCount));
}
void MergeStickmanStorage::AddToTeenagerStickman() {
    SetTeenagerStickmanCount(OneMore(_teenagerStickmanCount));
}

void MergeStickmanStorage::SubtractFromBabyStickman() {
    SetBabyStickmanCount(OneLess(_babyStickmanCount));
}
void MergeStickmanStorage::SubtractFromFatStickman() {
    SetFatStickmanCount(OneLess(_fatStickmanCount));
}
void MergeStickmanStorage::SubtractFromGirlStickman() {
    SetGirlStickmanCount(OneLess(_girlStickmanCount));
}
void MergeStickmanStorage::SubtractFromManStickman() {
    SetManStickmanCount(OneLess(_manStickmanCount));
}
void MergeStickmanStorage::SubtractFromMuscularStickman() {
    SetMuscularStickmanCount(OneLess(_muscularStickmanCount));
}
void MergeStickmanStorage::SubtractFromTeenageStickman() {
    SetTeenagerStickmanCount(OneLess(_teenagerStickmanCount));
}

// Start-up and clearing.

void MergeStickmanStorage::BuildTypeStorageUnits() {
    using Self = MergeStickmanStorage;
    using Action = TypeStorageUnit::Action;
    _typeStorageUnits = {
        {Engine::TypeOf<BabyMergeStickman>(), Action(this, &Self::AddToBabyStickman),
         Action(this, &Self::SubtractFromBabyStickman)},
        {Engine::TypeOf<FatMergeStickman>(), Action(this, &Self::AddToFatStickman),
         Action(this, &Self::SubtractFromFatStickman)},
        {Engine::TypeOf<GirlMergeStickman>(), Action(this, &Self::AddToGirlStickman),
         Action(this, &Self::SubtractFromGirlStickman)},
        {Engine::TypeOf<ManMergeStickman>(), Action(this, &Self::AddToManStickman),
         Action(this, &Self::SubtractFromManStickman)},
        {Engine::TypeOf<MuscularMergeStickman>(), Action(this, &Self::AddToMuscularStickman),
         Action(this, &Self::SubtractFromMuscularStickman)},
        {Engine::TypeOf<TeenagerMergeStickman>(), Action(this, &Self::AddToTeenagerStickman),
         Action(this, &Self::SubtractFromTeenageStickman)},
    };
}

void MergeStickmanStorage::LoadInventory() {
    BuildTypeStorageUnits();
    _isMergeTutorial = !ConvertIntToBool(IsMergeTutorialData());
    _isItInited = ConvertIntToBool(InitionData());
    SetMergeStickmanBoughtCount(MergeStickmanBoughtCountData());
    SetBabyStickmanCount(BabyStickmanCountData());
    SetFatStickmanCount(FatStickmanCountData());
    SetGirlStickmanCount(GirlStickmanCountData());
    SetManStickmanCount(ManStickmanCountData());
    SetMuscularStickmanCount(MuscularStickmanCountData());
    SetTeenagerStickmanCount(TeenagerStickmanCountData());
}

void MergeStickmanStorage::Init() {
    LoadInventory();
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
    LoadInventory();
    if (!_isItInited)
        GrantStartingGroups(config);
}

void MergeStickmanStorage::GrantStartingGroups(const MergeConfig& config) {
    const std::vector<StickmanGroupUnit>& groups = config.GetStickmanGroupUnits();
    if (!groups.empty() && config.GetMergeMatchBundle().empty())
        throw Engine::InvalidOperationError(
            "MergeStickmanStorage::Init: build the merge tables first "
            "(MergeConfig::InitMergeMatch) so that the starting stickmen resolve to their kinds");
    // Added on top of the loaded counts, which are 0 on a fresh install.
    for (const StickmanGroupUnit& group : groups) {
        for (int i = 0; i < group.GetCount(); ++i) {
            Engine::TypeId kind;
            if (!config.GetStickmanTypeBy(group.GetMergeStickmanType(), kind))
                continue;
            TypeStorageUnit unit;
            if (GetTypeStorageUnitBy(kind, unit) && unit.OnAdd())
                unit.OnAdd()();
        }
    }
    _isItInited = true;
    SetInitionData(ConvertBoolToInt(true));
}

void MergeStickmanStorage::ClearSavedData() {
    SetBabyStickmanCountData(0);
    _babyStickmanCount = 0;
    SetFatStickmanCountData(0);
    _fatStickmanCount = 0;
    SetGirlStickmanCountData(0);
    _girlStickmanCount = 0;
    SetManStickmanCountData(0);
    _manStickmanCount = 0;
    SetMuscularStickmanCountData(0);
    _muscularStickmanCount = 0;
    SetTeenagerStickmanCountData(0);
    _teenagerStickmanCount = 0;

    _isItInited = false;
    SetInitionData(0);
    _mergeStickmanBoughtCount = 0;
    SetMergeStickmanBoughtCountData(0);
    SetIsMergeTutorialData(0);
    _isMergeTutorial = true;
}

// Queries and changes by kind.

std::vector<MergeStickmanDataResult> MergeStickmanStorage::GetMergeStickmanResult() const {
    return {
        {Engine::TypeOf<BabyMergeStickman>(), _babyStickmanCount},
        {Engine::TypeOf<FatMergeStickman>(), _fatStickmanCount},
        {Engine::TypeOf<GirlMergeStickman>(), _girlStickmanCount},
        {Engine::TypeOf<ManMergeStickman>(), _manStickmanCount},
        {Engine::TypeOf<MuscularMergeStickman>(), _muscularStickmanCount},
        {Engine::TypeOf<TeenagerMergeStickman>(), _teenagerStickmanCount},
    };
}

bool MergeStickmanStorage::GetTypeStorageUnitBy(Engine::TypeId stickmanType,
                                                TypeStorageUnit& unit) const {
    for (const TypeStorageUnit& candidate : _typeStorageUnits) {
        if (candidate.GetStickmanType() == stickmanType) {
            unit = candidate;
            return true;
        }
    }
    unit = TypeStorageUnit();
    return false;
}

void MergeStickmanStorage::AddStickmanToStorageBy(Engine::TypeId stickmanType) {
    TypeStorageUnit unit;
    if (GetTypeStorageUnitBy(stickmanType, unit))
        unit.OnAdd()();
}

void MergeStickmanStorage::SubtractStickmanFromStorageBy(Engine::TypeId stickmanType) {
    TypeStorageUnit unit;
    if (GetTypeStorageUnitBy(stickmanType, unit))
        unit.OnSubract()();
}

}  // namespace Game
