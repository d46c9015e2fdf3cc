/*
 * Holds the merge rules, prices and buy levels read from JSON and answers lookups on them. Load
 * gathers the values and Assign stores them, with stickman kinds still as enum values.
 * InitMergeMatch then translates the kinds into the TypeIds of their classes, which the merge
 * lookups compare. Until it has run after a load, GetMatch and GetStickmanTypeBy find nothing and
 * return false.
 */
#include "game/merge/MergeConfig.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "game/core/config/ConfigFields.h"
#include "game/merge/MergeStickmanKinds.h"

namespace Game {

// Loading.

MergeConfig::MergeConfig(Data data) {
    Assign(std::move(data));
}

void MergeConfig::Assign(Data data) {
    _plateLM = data.plateLM;
    _mergeStickmanLM = data.mergeStickmanLM;
    _mergeInputLM = data.mergeInputLM;
    _firstBuyCost = data.firstBuyCost;
    _costCoef = data.costCoef;
    _mergeMatchCondition = std::move(data.mergeMatchCondition);
    _stickmanGroupUnits = std::move(data.stickmanGroupUnits);
    _mergeStickmanBuyRequests = std::move(data.mergeStickmanBuyRequests);
    // Both tables were built from the previous rules, so keeping them would let GetMatch answer
    // with outdated matches.
    _mergeMatchBundle.clear();
    _mergeMatchList.clear();
}

void MergeConfig::Load(const Engine::JsonReader& json, Engine::ResourceStore&) {
    using ConfigFields::NonNegativeInt;
    ConfigFields::RejectUnknownFields(
        json, {"plateLM", "mergeStickmanLM", "mergeInputLM", "firstBuyCost", "costCoef",
               "mergeMatchCondition", "stickmanGroupUnits", "mergeStickmanBuyRequests"});
    // Reading goes into a local and Assign comes last, so an exception thrown on a bad field
    // leaves the current configuration untouched.
    Data data;
    data.plateLM = ConfigFields::LayerMask(json["plateLM"]);
    data.mergeStickmanLM = ConfigFields::LayerMask(json["mergeStickmanLM"]);
    data.mergeInputLM = ConfigFields::LayerMask(json["mergeInputLM"]);
    data.firstBuyCost = NonNegativeInt(json["firstBuyCost"]);
    data.costCoef = ConfigFields::NonNegativeFloat(json["costCoef"]);
    for (const Engine::JsonReader& row : json["mergeMatchCondition"].Elements()) {
        ConfigFields::RejectUnknownFields(row, {"first", "second", "result"});
        data.mergeMatchCondition.emplace_back(ReadMergeStickmanType(row["first"]),
                                              ReadMergeStickmanType(row["second"]),
                                              ReadMergeStickmanType(row["result"]));
    }
    for (const Engine::JsonReader& row : json["stickmanGroupUnits"].Elements()) {
        ConfigFields::RejectUnknownFields(row, {"mergeStickmanType", "count"});
        data.stickmanGroupUnits.emplace_back(ReadMergeStickmanType(row["mergeStickmanType"]),
                                             NonNegativeInt(row["count"]));
    }
    for (const Engine::JsonReader& row : json["mergeStickmanBuyRequests"].Elements()) {
        // The level number is read as a plain integer, without the non-negative check used for
        // counts. A row starting at 0 or below is accepted but is never chosen in
        // GetBoughtMergeStickmanTypeBy.
        ConfigFields::RejectUnknownFields(row, {"stickmanType", "fromLevelNumber"});
        data.mergeStickmanBuyRequests.emplace_back(ReadMergeStickmanType(row["stickmanType"]),
                                                   row["fromLevelNumber"].Int());
    }
    Assign(std::move(data));
}

// Run-time tables.

void MergeConfig::InitMergeMatch() {
    // The one link between enum values and classes: a kind without a row here cannot be translated
    // or looked up.
    _mergeMatchBundle = {
        {MergeStickmanType::Baby, Engine::TypeOf<BabyMergeStickman>()},
        {MergeStickmanType::Fat, Engine::TypeOf<FatMergeStickman>()},
        {MergeStickmanType::Girl, Engine::TypeOf<GirlMergeStickman>()},
        {MergeStickmanType::Man, Engine::TypeOf<ManMergeStickman>()},
        {MergeStickmanType::Muscular, Engine::TypeOf<MuscularMergeStickman>()},
        {MergeStickmanType::Teenager, Engine::TypeOf<TeenagerMergeStickman>()},
    };
    // Without this, a second call would append every rule again.
    _mergeMatchList.clear();
    for (const MergeMatchCondition& condition : _mergeMatchCondition)
        _mergeMatchList.push_back(MergeStickmanEnumToType(condition));
}

// Fills the three types in one walk over the bundle. The tests are separate, not else-branches,
// because one row may serve several fields: for Baby and Baby giving Teenager, the first row fills
// both inputs and the last row the result. A value with no row leaves its type empty.
MergeMatch MergeConfig::MergeStickmanEnumToType(const MergeMatchCondition& condition) const {
    MergeMatch match;
    for (const MergeMatchBundle& bundle : _mergeMatchBundle) {
        const MergeStickmanType value = bundle.GetFirstMergeStickmanType();
        if (value == condition.GetFirstMergeStickmanType())
            match._firstMergeType = bundle.GetResultMergeStickmanType();
        if (value == condition.GetSecondMergeStickmanType())
            match._secondMergeType = bundle.GetResultMergeStickmanType();
        if (value == condition.GetResultMergeStickmanType())
            match._mergeResultType = bundle.GetResultMergeStickmanType();
        if (match._firstMergeType && match._secondMergeType && match._mergeResultType)
            break;
    }
    return match;
}

// Lookups.

bool MergeConfig::GetMatch(const MergeMatchRequest& request, MergeMatch& match) const {
    const Engine::TypeId first = request.GetFirstMergeType();
    const Engine::TypeId second = request.GetSecondMergeType();
    // The order of the pair does not matter: a rule for Baby and Fat also answers Fat and Baby.
    // The match returned keeps the rule's order, not the request's, and of two rules for the same
    // pair the first in the configuration wins.
    for (const MergeMatch& entry : _mergeMatchList) {
        if ((entry.GetFirstMergeType() == first && entry.GetSecondMergeType() == second) ||
            (entry.GetFirstMergeType() == second && entry.GetSecondMergeType() == first)) {
            match = entry;
            return true;
        }
    }
    // A miss clears the caller's match, so a result left from an earlier call cannot be taken for
    // this one.
    match = MergeMatch();
    return false;
}

bool MergeConfig::GetStickmanTypeBy(MergeStickmanType type, Engine::TypeId& stickmanType) const {
    for (const MergeMatchBundle& bundle : _mergeMatchBundle) {
        if (bundle.GetFirstMergeStickmanType() == type) {
            stickmanType = bundle.GetResultMergeStickmanType();
            return true;
        }
    }
    // As in GetMatch, a miss empties the output.
    stickmanType = Engine::TypeId();
    return false;
}

// Picks the request with the highest start that is not above the given level. With Baby from 1,
// Girl from 5 and Man from 10, level 7 gives Girl and level 10 gives Man. The rows need no
// sorting, and for equal starts the first row wins because the comparison is strict. When no row
// fits, the starting value Baby stands.
Engine::TypeId MergeConfig::GetBoughtMergeStickmanTypeBy(int levelNumber) const {
    MergeStickmanType bestType = MergeStickmanType::Baby;
    int bestStart = 0;
    for (const MergeStickmanBuyRequest& request : _mergeStickmanBuyRequests) {
        if (request.GetFromLevelNumber() <= levelNumber &&
            request.GetFromLevelNumber() > bestStart) {
            bestType = request.GetStickmanType();
            bestStart = request.GetFromLevelNumber();
        }
    }
    Engine::TypeId stickmanType;
    // The lookup fails while the bundle is empty, that is before InitMergeMatch; the answer is
    // then Baby whatever row was picked.
    if (!GetStickmanTypeBy(bestType, stickmanType))
        return Engine::TypeOf<BabyMergeStickman>();
    return stickmanType;
}

// Multiplies the first cost by the factor once for each stickman already bought. A count of 0 or
// below skips the loop and gives the first cost. The sum is kept in single precision, so values
// above 16777216 may be slightly rounded.
std::int32_t MergeConfig::GetBuyCost(std::int32_t boughtCount) const {
    float cost = static_cast<float>(_firstBuyCost);
    for (std::int32_t i = 0; i < boughtCount; ++i) {
        const float next = cost * _costCoef;
        // Once a product no longer changes the cost (it reached 0 or infinity, or the factor is
        // 1) every later one is the same, so the rest of a very large count is skipped.
        if (next == cost)
            break;
        cost = next;
    }
    // The fraction is dropped once, at the end: a first cost of 5, a factor of 1.5 and 3 bought
    // give 7.5, 11.25 and 16.875, so 16, where rounding down at each step would give 15. The
    // limits are tested before the cast because converting a float that does not fit the integer
    // is undefined in C++.
    const float floored = std::floor(cost);
    // 2^31 is exact in single precision; the comparisons also send NaN to the upper end.
    if (!(floored < 2147483648.0f))
        return std::numeric_limits<std::int32_t>::max();
    if (floored < -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(floored);
}

}  // namespace Game
