/*
 * Checks that the merge settings shipped in the content directory make a playable game. For each
 * test the fixture loads the real configuration through an engine pointed at the source tree and
 * prepares its merge matches. The tests then only query it: which pairs merge into what, how many
 * stickmen the player starts with, and which kind each level sells.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "game/core/config/Configuration.h"
#include "game/flow/config/ConfigurationLoader.h"
#include "game/merge/MergeConfig.h"
#include "game/merge/MergeStickmanKinds.h"
#include "tests/support/TestWorld.h"

namespace {

using Engine::TypeId;
using Engine::TypeOf;

// The board has six plates.
constexpr int kPlateCount = 6;

class ShippedMergeRules : public ::testing::Test {
protected:
    void SetUp() override {
        Game::LoadConfiguration(_world.GetEngine());
        _config = &Game::Configuration::Get<Game::MergeConfig>();
        _config->InitMergeMatch();
    }

    Testing::TestWorld _world{
        {.contentDir = std::filesystem::path(STICKFLING_SOURCE_DIR) / "content"}};
    Game::MergeConfig* _config = nullptr;
};

// Merging is worth it: starting from Babies alone (what the first levels sell), merging pairs
// of what one has reaches every kind.
TEST_F(ShippedMergeRules, EveryKindIsReachableFromBabies) {
    const std::vector<TypeId> all = {
        TypeOf<Game::BabyMergeStickman>(),     TypeOf<Game::FatMergeStickman>(),
        TypeOf<Game::GirlMergeStickman>(),     TypeOf<Game::ManMergeStickman>(),
        TypeOf<Game::MuscularMergeStickman>(), TypeOf<Game::TeenagerMergeStickman>()};
    std::set<TypeId> reached = {TypeOf<Game::BabyMergeStickman>()};
    // Repeats passes until one adds no kind. The set only grows and the kinds are finite, so the
    // loop ends.
    for (bool grew = true; grew;) {
        grew = false;
        // Pairs come from a copy, so kinds found in this pass are combined in the next one. Both
        // orders of a pair are tried, and a kind with itself.
        const std::vector<TypeId> now(reached.begin(), reached.end());
        for (TypeId a : now)
            for (TypeId b : now) {
                Game::MergeMatch match;
                // insert().second is true only for a new kind; a match giving a known one does not
                // cause another pass.
                if (_config->GetMatch(Game::MergeMatchRequest(a, b), match))
                    grew |= reached.insert(match.GetMergeResultType()).second;
            }
    }
    for (TypeId kind : all)
        EXPECT_EQ(reached.count(kind), 1u) << kind.Name();
    // Every row makes something new of its pair.
    for (const Game::MergeMatch& row : _config->GetMergeMatchList()) {
        EXPECT_NE(row.GetMergeResultType(), row.GetFirstMergeType())
            << row.GetFirstMergeType().Name();
        EXPECT_NE(row.GetMergeResultType(), row.GetSecondMergeType())
            << row.GetSecondMergeType().Name();
    }
}

TEST_F(ShippedMergeRules, StartingStickmenFitTheBoardWithRoomToBuy) {
    int total = 0;
    for (const Game::StickmanGroupUnit& unit : _config->GetStickmanGroupUnits())
        total += unit.GetCount();
    EXPECT_GE(total, 1);
    // The tutorial buys two more.
    EXPECT_LE(total + 2, kPlateCount);
}

TEST_F(ShippedMergeRules, PurchasesYieldBetterKindsAsLevelsRise) {
    EXPECT_EQ(_config->GetBoughtMergeStickmanTypeBy(1), TypeOf<Game::BabyMergeStickman>())
        << "the first level sells Babies: the tutorial merges two of them";
    std::vector<TypeId> kinds;
    // Keeps one entry per run of equal kinds: levels selling A, A, B give {A, B}.
    for (int level = 1; level <= 50; ++level) {
        const TypeId kind = _config->GetBoughtMergeStickmanTypeBy(level);
        if (kinds.empty() || kinds.back() != kind)
            kinds.push_back(kind);
    }
    EXPECT_GE(kinds.size(), 3u) << "the bought kind changes at least twice";
    std::set<TypeId> distinct(kinds.begin(), kinds.end());
    // A run such as A, B, A has three entries but two distinct kinds, so it fails here.
    EXPECT_EQ(distinct.size(), kinds.size()) << "no kind comes back once replaced";
}

}  // namespace
