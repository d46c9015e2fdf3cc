/*
 * Maps raw draws from the shared _generator to bounded ints and floats with fixed arithmetic.
 */
#include "engine/core/Random.h"

namespace Engine {

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns its lower bound without drawing, so the sequence does not
    // advance.
    if (maxExclusive <= minInclusive)
        return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: unbiased and the same on every standard library.
    std::uint64_t product = static_cast<std::uint64_t>(_generator()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(product);
    if (low < span) {
        // Equals 2^32 mod span, the surplus that would cause bias: for span 6 it is 4, so a low of
        // 0 to 3 draws again.
        const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            product = static_cast<std::uint64_t>(_generator()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(product >> 32));
}

float Random::Value() {
    // 24 random bits: every float in [0, 1) that the mantissa can hold evenly.
    return static_cast<float>(_generator() >> 8) * (1.0f / 16777216.0f);
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Scaling by 2^24 - 1, not 2^24 as in Value, lets the largest draw give t = 1.
    const float t = static_cast<float>(_generator() >> 8) * (1.0f / 16777215.0f);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace Engine
