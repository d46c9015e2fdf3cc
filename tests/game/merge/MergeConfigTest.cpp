/*
 * Checks the merge rules from loading to use: JSON rows become enum kinds, InitMergeMatch resolves
 * those to TypeIds, and the lookups for a match or a bought kind answer with TypeIds. The lookup
 * tests therefore get their config from Built, which makes that call, while the loading test
 * leaves it out to show that the tables are still empty. The price depends on two plain numbers
 * and is tested without tables. Cases sit in tables with a trace, so a failure names its row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/ResourceStore.h"
#include "engine/core/TypeId.h"
#include "game/merge/MergeConfig.h"
#include "game/merge/MergeStickmanKinds.h"

namespace {

using Engine::TypeId;
using Engine::TypeOf;
using Game::MergeConfig;
using Game::MergeMatch;
using Game::MergeMatchCondition;
using Game::MergeMatchRequest;
using Game::MergeStickmanBuyRequest;
using Kind = Game::MergeStickmanType;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

const TypeId kBaby = TypeOf<Game::BabyMergeStickman>();
const TypeId kFat = TypeOf<Game::FatMergeStickman>();
const TypeId kGirl = TypeOf<Game::GirlMergeStickman>();
const TypeId kMan = TypeOf<Game::ManMergeStickman>();
const TypeId kMuscular = TypeOf<Game::MuscularMergeStickman>();
const TypeId kTeenager = TypeOf<Game::TeenagerMergeStickman>();

// A value no kind has, as a hand-made row could hold.
const Kind kNoKind = static_cast<Kind>(9);

// InitMergeMatch has to run after the rows are in place and before any lookup, since the lookups
// use the tables it builds. Returning by value is fine for the tests because the tables travel
// with the config.
MergeConfig Built(std::vector<MergeMatchCondition> conditions,
                  std::vector<MergeStickmanBuyRequest> buyRequests = {}) {
    MergeConfig config({.mergeMatchCondition = std::move(conditions),
                        .mergeStickmanBuyRequests = std::move(buyRequests)});
    config.InitMergeMatch();
    return config;
}

TEST(MergeConfig, LoadsLayerMasksAndRowsInFileOrder) {
    // The rows are deliberately not sorted by kind, so a loader that reordered them would be
    // noticed. The count of 0 and the start of -1 are there to show that loading keeps such rows;
    // they are ignored later, when the rules are applied.
    const nlohmann::json json = nlohmann::json::parse(R"({
      "class": "MergeConfig", "plateLM": [8, 9], "mergeStickmanLM": [], "mergeInputLM": [0, 31, 0],
      "firstBuyCost": 60, "costCoef": 1.1,
      "mergeMatchCondition": [{"first": "Girl", "second": "Man", "result": "Fat"},
                              {"first": "Baby", "second": "Baby", "result": "Teenager"}],
      "stickmanGroupUnits": [{"mergeStickmanType": "Muscular", "count": 0},
                             {"mergeStickmanType": "Baby", "count": 2}],
      "mergeStickmanBuyRequests": [{"stickmanType": "Teenager", "fromLevelNumber": -1}]
    })");
    Engine::ResourceStore store("no-content");
    MergeConfig config;
    config.Load(Engine::JsonReader(json, "MergeConfig.json"), store);

    // Layer n sets bit n: 8 and 9 give 0x100 | 0x200 = 0x300.
    EXPECT_EQ(config.GetPlateLM(), 0x300u);
    EXPECT_EQ(config.GetMergeStickmanLM(), 0u);
    // Bits are combined, not added, so the repeated layer 0 still gives 1, and layer 31 sets the
    // top bit. The mask must be unsigned to hold it.
    EXPECT_EQ(config.GetMergeInputLM(), 0x80000001u);
    EXPECT_EQ(config.GetFirstBuyCost(), 60);
    EXPECT_FLOAT_EQ(config.GetCostCoef(), 1.1f);
    ASSERT_EQ(config.GetMergeMatchCondition().size(), 2u);
    EXPECT_EQ(config.GetMergeMatchCondition()[0].GetFirstMergeStickmanType(), Kind::Girl);
    EXPECT_EQ(config.GetMergeMatchCondition()[0].GetSecondMergeStickmanType(), Kind::Man);
    EXPECT_EQ(config.GetMergeMatchCondition()[0].GetResultMergeStickmanType(), Kind::Fat);
    ASSERT_EQ(config.GetStickmanGroupUnits().size(), 2u);
    EXPECT_EQ(config.GetStickmanGroupUnits()[1].GetMergeStickmanType(), Kind::Baby);
    EXPECT_EQ(config.GetStickmanGroupUnits()[1].GetCount(), 2);
    ASSERT_EQ(config.GetMergeStickmanBuyRequests().size(), 1u);
    EXPECT_EQ(config.GetMergeStickmanBuyRequests()[0].GetStickmanType(), Kind::Teenager);
    EXPECT_EQ(config.GetMergeStickmanBuyRequests()[0].GetFromLevelNumber(), -1);
    // Loading fills only the rows as written. A caller that skips InitMergeMatch has no pairs to
    // match against.
    EXPECT_TRUE(config.GetMergeMatchList().empty())
        << "the run-time tables wait for InitMergeMatch";
}

TEST(MergeConfig, InitMergeMatchBuildsTheKindTableAndResolvesEveryRowInOrder) {
    MergeConfig config({.mergeMatchCondition = {
                            {Kind::Baby, Kind::Baby, Kind::Teenager},
                            {Kind::Girl, Kind::Man, Kind::Muscular},
                            {Kind::Fat, kNoKind, Kind::Fat},
                        }});
    config.InitMergeMatch();
    config.InitMergeMatch();  // a second build starts from scratch

    // The index is the enum value, so this order must follow MergeStickmanType from Baby at 0 to
    // Teenager at 5.
    const TypeId classes[] = {kBaby, kFat, kGirl, kMan, kMuscular, kTeenager};
    // A second build that appended to the first would give 12 entries here and 6 in the match list
    // below.
    ASSERT_EQ(config.GetMergeMatchBundle().size(), 6u);
    for (int value = 0; value < 6; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(static_cast<int>(config.GetMergeMatchBundle()[value].GetFirstMergeStickmanType()),
                  value);
        // In this table the first kind is the enum value and the result is its TypeId, so an entry
        // is a translation and not a merge.
        EXPECT_EQ(config.GetMergeMatchBundle()[value].GetResultMergeStickmanType(), classes[value]);
        TypeId byValue;
        EXPECT_TRUE(config.GetStickmanTypeBy(static_cast<Kind>(value), byValue));
        EXPECT_EQ(byValue, classes[value]);
    }
    // Starts filled, so the check below proves that a failed lookup empties the out value instead
    // of leaving the old one.
    TypeId none = kBaby;
    EXPECT_FALSE(config.GetStickmanTypeBy(kNoKind, none));
    EXPECT_TRUE(none.IsEmpty());

    const std::vector<MergeMatch>& list = config.GetMergeMatchList();
    // The row with the unknown kind is kept, so position i in this list still belongs to row i of
    // the config.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].GetFirstMergeType(), kBaby);
    EXPECT_EQ(list[0].GetSecondMergeType(), kBaby);
    EXPECT_EQ(list[0].GetMergeResultType(), kTeenager);
    EXPECT_EQ(list[1].GetFirstMergeType(), kGirl);
    EXPECT_EQ(list[1].GetSecondMergeType(), kMan);
    EXPECT_EQ(list[1].GetMergeResultType(), kMuscular);
    EXPECT_EQ(list[2].GetFirstMergeType(), kFat);
    EXPECT_TRUE(list[2].GetSecondMergeType().IsEmpty()) << "a value without a kind stays empty";
    EXPECT_EQ(list[2].GetMergeResultType(), kFat);
}

TEST(MergeConfig, GetMatchIsSymmetricAndTheEarlierRowWins) {
    // Two pairs are listed twice with different results, the second time once in the same order
    // and once reversed. Only the order of the rows decides between them.
    const MergeConfig config = Built({
        {Kind::Baby, Kind::Baby, Kind::Teenager},
        {Kind::Baby, Kind::Baby, Kind::Fat},
        {Kind::Girl, Kind::Man, Kind::Muscular},
        {Kind::Man, Kind::Girl, Kind::Fat},
        {Kind::Fat, kNoKind, Kind::Man},
    });
    struct Case {
        const char* what;
        TypeId under;    // the stickman under the drop point
        TypeId dragged;  // the stickman dropped
        TypeId result;   // empty: no match
    };
    // Girl with Girl guards against merely asking whether each kind occurs in a row, which the
    // Girl and Man row would pass. Fat with Fat guards against comparing one side only, which the
    // row with the empty second kind would pass.
    const Case cases[] = {
        {"same kind needs a row with it twice", kBaby, kBaby, kTeenager},
        {"as listed", kGirl, kMan, kMuscular},
        {"reversed, the earlier row still wins", kMan, kGirl, kMuscular},
        {"no row names the pair", kGirl, kGirl, {}},
        {"a half-empty row never matches", kFat, kFat, {}},
        {"nor with a real kind", kFat, kBaby, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MergeMatch match(kMuscular, kMuscular, kMuscular);  // filled, to see it emptied
        const bool found = config.GetMatch(MergeMatchRequest(c.under, c.dragged), match);
        EXPECT_EQ(found, !c.result.IsEmpty());
        // Covers both outcomes: without a match the expected result is empty, and so must the out
        // value be, although it went in filled.
        EXPECT_EQ(match.GetMergeResultType(), c.result);
        if (found) {
            // Either order is accepted, because a reversed request may be answered in the order of
            // the row or in that of the request.
            EXPECT_TRUE(
                (match.GetFirstMergeType() == c.under && match.GetSecondMergeType() == c.dragged) ||
                (match.GetFirstMergeType() == c.dragged && match.GetSecondMergeType() == c.under));
        } else {
            EXPECT_TRUE(match.GetFirstMergeType().IsEmpty());
            EXPECT_TRUE(match.GetSecondMergeType().IsEmpty());
        }
    }
    MergeMatch match;
    EXPECT_FALSE(Built({}).GetMatch(MergeMatchRequest(kBaby, kBaby), match)) << "no rows";
}

// The price is the first cost multiplied by the factor once per purchase, and it is rounded down
// only at the end. Four purchases at 1.5 show this: 100 becomes 506.25 and then 506, while
// rounding at each step would give 337 * 1.5 = 505.5 and then 505.
TEST(MergeConfig, GetBuyCostMultipliesInSinglePrecisionRoundsDownAndSaturates) {
    struct Case {
        const char* what;
        std::int32_t firstBuyCost;
        float costCoef;
        std::int32_t boughtCount;
        std::int32_t cost;
    };
    // Converting a float outside the 32-bit range to an integer is undefined in C++, so the limits
    // must be applied before the conversion. That includes the largest first cost, because kMax
    // has no exact float and rounds up to 2147483648.
    const Case cases[] = {
        {"no purchase yet", 100, 1.5f, 0, 100},
        {"one", 100, 1.5f, 1, 150},
        {"two", 100, 1.5f, 2, 225},
        {"rounded down", 100, 1.5f, 3, 337},
        {"four", 100, 1.5f, 4, 506},
        {"five", 100, 1.5f, 5, 759},
        {"a negative count multiplies nothing", 100, 1.5f, -3, 100},
        // 1.15f is 1.1499999761...; the product 114.99999761... rounds to 115 in single
        // precision, while a double product would round down to 114.
        {"each product is rounded to single precision", 100, 1.15f, 1, 115},
        {"over many products (a double loop gives 621215)", 60, 1.1f, 97, 621216},
        {"above the 32-bit range", 60, 1.1f, 200, kMax},
        {"far above it (the product runs to infinity)", 60, 1.1f, kMax, kMax},
        {"the largest first cost is already 2^31 as a float", kMax, 1.0f, 0, kMax},
        {"a factor below 1 runs down to 0", 100, 0.5f, kMax, 0},
        {"a factor of 1 keeps the first cost", 75, 1.0f, kMax, 75},
        {"below the 32-bit range", -100, 1.0e20f, 1, kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // InitMergeMatch is not called, as the price uses no table.
        const MergeConfig config({.firstBuyCost = c.firstBuyCost, .costCoef = c.costCoef});
        EXPECT_EQ(config.GetBuyCost(c.boughtCount), c.cost);
    }
}

TEST(MergeConfig, BoughtKindIsTheLatestStartNotAboveTheLevel) {
    // At level 7 the starts 3 and 5 are reached and 5 is the greater, so Man is bought; Girl
    // starts at 5 too but is listed later. This fits a best start that begins at 0 and is replaced
    // only by a strictly larger one, which also rules out the two Muscular rows.
    const MergeConfig config = Built({}, {
                                             {Kind::Teenager, 3},
                                             {Kind::Man, 5},
                                             {Kind::Girl, 5},
                                             {Kind::Fat, 8},
                                             {Kind::Muscular, 0},
                                             {Kind::Muscular, -2},
                                         });
    struct Case {
        int level;
        TypeId kind;
    };
    const Case cases[] = {
        {1, kBaby},                 // below every start
        {3, kTeenager},             // equal to a start
        {4, kTeenager}, {5, kMan},  // two rows start at 5: the first listed
        {7, kMan},      {8, kFat},
        {1000, kFat},   {0, kBaby},  // rows starting at 0 or below never win
        {-5, kBaby},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(config.GetBoughtMergeStickmanTypeBy(c.level), c.kind);
    }
    EXPECT_EQ(Built({}).GetBoughtMergeStickmanTypeBy(10), kBaby) << "no rows";
    // The row does win, but its kind resolves to no TypeId, so the purchase falls back to Baby
    // instead of an empty type.
    EXPECT_EQ(Built({}, {{kNoKind, 2}}).GetBoughtMergeStickmanTypeBy(10), kBaby)
        << "a winning row without a kind";
}

}  // namespace
