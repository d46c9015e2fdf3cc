#include <gtest/gtest.h>

#include <cmath>

namespace {

// Inputs where C libraries' float functions disagree (glibc against musl, the browser build's):
// the program's float functions give the double result rounded, which both libraries agree on.
TEST(PortableMath, FloatTrigonometryIsTheDoubleResultRounded) {
    volatile float angles[] = {0x1.000032p-1f, 0x1.000064p+0f, 0x1.666674p-1f,
                               0x1.733334p+1f, 0x1.000006p-2f, 0x1.9999b2p-4f};
    for (const float x : angles) {
        EXPECT_EQ(std::sin(x), static_cast<float>(std::sin(static_cast<double>(x)))) << x;
        EXPECT_EQ(std::cos(x), static_cast<float>(std::cos(static_cast<double>(x)))) << x;
        EXPECT_EQ(std::tan(x), static_cast<float>(std::tan(static_cast<double>(x)))) << x;
    }
    volatile float ratio = 0x1.33333ap-2f;
    EXPECT_EQ(std::acos(ratio), static_cast<float>(std::acos(static_cast<double>(ratio))));
    EXPECT_EQ(std::asin(ratio), static_cast<float>(std::asin(static_cast<double>(ratio))));
    EXPECT_EQ(std::atan(ratio), static_cast<float>(std::atan(static_cast<double>(ratio))));
    volatile float y = 0x1.33333cp-2f;
    EXPECT_EQ(std::atan2(y, 0.8f), static_cast<float>(std::atan2(static_cast<double>(y), 0.8)));
}

}  // namespace
