/*
 * Checks that SaturatingAdd on 32-bit integers clamps to the nearer end of the range instead of
 * wrapping, and otherwise gives the plain sum.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/core/Saturating.h"

namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

TEST(Saturating, SumsStopAtTheEndsOfTheRange) {
    struct Case {
        std::int32_t a, b, sum;
    };
    // Max + Min is -1: operands of opposite sign cannot overflow.
    const Case cases[] = {
        {2, 3, 5},       {Max, 1, Max},  {Max - 5, 1000, Max}, {Max, Max, Max},  {Min, -1, Min},
        {Min, Min, Min}, {Max, Min, -1}, {-7, 7, 0},           {100, -150, -50}, {Min + 1, -1, Min},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
