/*
 * Maps a stickman kind to its name and back through one shared table, where the position of a name
 * is the kind's value.
 */
#include "game/merge/MergeStickmanType.h"

#include <vector>

namespace Game {

std::string_view ToString(MergeStickmanType type) {
    const auto value = static_cast<std::int32_t>(type);
    // Compared as signed numbers, so a negative value is caught before it could become a huge
    // index.
    if (value < 0 || value >= static_cast<std::int32_t>(kMergeStickmanTypeNames.size()))
        return {};
    return kMergeStickmanTypeNames[static_cast<std::size_t>(value)];
}

MergeStickmanType ReadMergeStickmanType(const Engine::JsonReader& json) {
    const std::vector<std::string_view> names(kMergeStickmanTypeNames.begin(),
                                              kMergeStickmanTypeNames.end());
    return static_cast<MergeStickmanType>(json.Choice(names));
}

}  // namespace Game
