#pragma once
// MergeStickmanType: the six stickman kinds as configuration rows name them. At run time a kind
// is the class identity of its merge stickman class instead (MergeStickmanKinds.h); the values
// and their order are fixed.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Json.h"

namespace Game {

enum class MergeStickmanType : std::int32_t {
    Baby = 0,
    Fat = 1,
    Girl = 2,
    Man = 3,
    Muscular = 4,
    Teenager = 5,
};

// The names, indexed by value; configuration files spell a kind this way ("Baby").
inline constexpr std::array<std::string_view, 6> kMergeStickmanTypeNames = {
    "Baby", "Fat", "Girl", "Man", "Muscular", "Teenager"};

// The name of a value, or "" for a value outside 0 to 5.
std::string_view ToString(MergeStickmanType type);
// Reads a kind name; anything else fails with the list of names.
MergeStickmanType ReadMergeStickmanType(const Engine::JsonReader& json);

}  // namespace Game
