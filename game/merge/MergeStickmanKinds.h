#pragma once
// The six kind classes: Engine::TypeOf<BabyMergeStickman>() and so on are the run-time stickman
// kinds. Each stores its own class at construction and reports it as its kind.

#include "engine/core/TypeId.h"
#include "game/merge/BaseMergeStickmanController.h"

namespace Game {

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

}  // namespace Game
