#pragma once
// A stickman kind and a count: how the inventory is handed to the board, the level flow and the
// throwing rig. Immutable; whoever receives one may keep it.

#include "engine/core/TypeId.h"

namespace Game {

class MergeStickmanDataResult {
public:
    MergeStickmanDataResult(Engine::TypeId mergeStickmanType, int count)
        : _mergeStickmanType(mergeStickmanType), _count(count) {}

    Engine::TypeId GetMergeStickmanType() const { return _mergeStickmanType; }
    int GetCount() const { return _count; }

private:
    Engine::TypeId _mergeStickmanType;
    int _count;
};

}  // namespace Game
