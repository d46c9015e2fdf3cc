#pragma once
// Sums of 32-bit counts (money, levels, purchases) that stop at the ends of the range instead of
// wrapping: a wrapped sum would turn a rich player poor, and signed overflow is undefined.

#include <cstdint>
#include <limits>

namespace Engine {

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

}  // namespace Engine
