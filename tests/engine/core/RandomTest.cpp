#include <gtest/gtest.h>

#include <array>

#include "engine/core/Random.h"

namespace {

TEST(Random, TheSameSeedGivesTheSameSequenceAndRangesHoldTheirBounds) {
    Engine::Random a(42), b(42), c(43);
    std::vector<int> sa, sb, sc;
    for (int i = 0; i < 100; ++i) {
        sa.push_back(a.Range(0, 1000));
        sb.push_back(b.Range(0, 1000));
        sc.push_back(c.Range(0, 1000));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);

    Engine::Random r(7);
    std::array<int, 3> seen{};
    for (int i = 0; i < 3000; ++i) {
        const int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[static_cast<std::size_t>(v)];
        const float f = r.Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
    for (int n : seen)
        EXPECT_GT(n, 800) << "each value comes about a third of the time";
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    const int big = r.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(big, INT32_MAX);
}

TEST(Random, TheSequenceIsFixedAcrossStandardLibraries) {
    // mt19937's output is fixed by the standard and the reduction is our own, so these values
    // hold on every platform the game ships on.
    Engine::Random r(0);
    std::vector<int> values;
    for (int i = 0; i < 5; ++i)
        values.push_back(r.Range(0, 100));
    Engine::Random again(0);
    std::vector<int> repeat;
    for (int i = 0; i < 5; ++i)
        repeat.push_back(again.Range(0, 100));
    EXPECT_EQ(values, repeat);
    // mt19937 seeded with 0 starts with 2357136044: 2357136044 * 100 >> 32 = 54.
    EXPECT_EQ(values[0], 54);
}

}  // namespace
