/*
 * Defines one controller class per stickman kind from a single macro, and maps a run-time kind
 * back to its configuration value. The classes differ only in their identity, which is what
 * storage and template lookup compare. The reverse mapping relies on position in a list, so that
 * list and the enum have to change together.
 */
#pragma once
// The six kind classes: Engine::TypeOf<BabyMergeStickman>() and so on are the run-time stickman
// kinds. Each stores its own class at construction and reports it as its kind.

#include <iterator>

#include "engine/core/TypeId.h"
#include "game/merge/BaseMergeStickmanController.h"
#include "game/merge/MergeStickmanType.h"

namespace Game {

// The constructor may call the virtual setter because the class is final and the call resolves to
// its own override. The line that uses the macro needs no semicolon, since the class definition
// here already ends with one.
#define STICKFLING_MERGE_STICKMAN_KIND(Kind)                                                   \
    class Kind final : public BaseMergeStickmanController {                                    \
    public:                                                                                    \
        Kind() { SetMergeStickmanType(Engine::TypeOf<Kind>()); }                               \
        Engine::TypeId GetMergeStickmanType() const override { return _mergeStickmanType; }    \
                                                                                               \
    protected:                                                                                 \
        void SetMergeStickmanType(Engine::TypeId type) override { _mergeStickmanType = type; } \
                                                                                               \
    private:                                                                                   \
        Engine::TypeId _mergeStickmanType;                                                     \
    };

STICKFLING_MERGE_STICKMAN_KIND(BabyMergeStickman)
STICKFLING_MERGE_STICKMAN_KIND(FatMergeStickman)
STICKFLING_MERGE_STICKMAN_KIND(GirlMergeStickman)
STICKFLING_MERGE_STICKMAN_KIND(ManMergeStickman)
STICKFLING_MERGE_STICKMAN_KIND(MuscularMergeStickman)
STICKFLING_MERGE_STICKMAN_KIND(TeenagerMergeStickman)

#undef STICKFLING_MERGE_STICKMAN_KIND

// The configuration value of a run-time kind; false for a class that is no kind.
inline bool TryGetMergeStickmanType(Engine::TypeId kind, MergeStickmanType& type) {
    // The index becomes the enum value, so the order must match MergeStickmanType: Fat is second
    // here and yields the value 1. On a miss the caller's type is left unchanged.
    const Engine::TypeId kinds[] = {
        Engine::TypeOf<BabyMergeStickman>(),     Engine::TypeOf<FatMergeStickman>(),
        Engine::TypeOf<GirlMergeStickman>(),     Engine::TypeOf<ManMergeStickman>(),
        Engine::TypeOf<MuscularMergeStickman>(), Engine::TypeOf<TeenagerMergeStickman>()};
    for (std::size_t i = 0; i < std::size(kinds); ++i)
        if (kinds[i] == kind) {
            type = static_cast<MergeStickmanType>(i);
            return true;
        }
    return false;
}

}  // namespace Game
