#pragma once
// Seeded random numbers. The generator is mt19937, whose sequence the C++ standard fixes, and the
// range reduction is our own, so a seed gives the same numbers with every standard library.

#include <cstdint>
#include <random>

namespace Engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 0) : _generator(seed) {}

    void Seed(std::uint32_t seed) { _generator.seed(seed); }
    // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A uniform float in [0, 1).
    float Value();
    // A uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);

private:
    std::mt19937 _generator;
};

}  // namespace Engine
