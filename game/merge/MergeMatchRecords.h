#pragma once
// The value records of the merge rules: plain copyable values without identity.
//
//   MergeMatchCondition     a configured row of the match table: first + second give result
//   MergeMatchBundle        a row of the fixed kind-value-to-kind-class table
//   MergeMatch              a match-table row resolved to kind classes (a member may be empty)
//   MergeMatchRequest       the pair of kind classes asked for in a match lookup
//   MergeStickmanBuyRequest from this level number on, a purchase yields this kind
//   StickmanGroupUnit       the player starts with this many stickmen of this kind

#include "engine/core/TypeId.h"
#include "game/merge/MergeStickmanType.h"

namespace Game {

class MergeMatchCondition {
public:
    MergeMatchCondition() = default;
    MergeMatchCondition(MergeStickmanType first, MergeStickmanType second, MergeStickmanType result)
        : _first(first), _second(second), _result(result) {}

    MergeStickmanType GetFirstMergeStickmanType() const { return _first; }
    MergeStickmanType GetSecondMergeStickmanType() const { return _second; }
    MergeStickmanType GetResultMergeStickmanType() const { return _result; }

private:
    MergeStickmanType _first = MergeStickmanType::Baby;
    MergeStickmanType _second = MergeStickmanType::Baby;
    MergeStickmanType _result = MergeStickmanType::Baby;
};

class MergeMatchBundle {
public:
    MergeMatchBundle(MergeStickmanType firstMergeStickmanType,
                     Engine::TypeId resultMergeStickmanType)
        : _firstMergeStickmanType(firstMergeStickmanType),
          _resultMergeStickmanType(resultMergeStickmanType) {}

    MergeStickmanType GetFirstMergeStickmanType() const { return _firstMergeStickmanType; }
    Engine::TypeId GetResultMergeStickmanType() const { return _resultMergeStickmanType; }

private:
    MergeStickmanType _firstMergeStickmanType;
    Engine::TypeId _resultMergeStickmanType;
};

class MergeMatch {
public:
    MergeMatch() = default;
    MergeMatch(Engine::TypeId firstMergeType, Engine::TypeId secondMergeType,
               Engine::TypeId mergeResultType)
        : _firstMergeType(firstMergeType),
          _secondMergeType(secondMergeType),
          _mergeResultType(mergeResultType) {}

    Engine::TypeId GetFirstMergeType() const { return _firstMergeType; }
    Engine::TypeId GetSecondMergeType() const { return _secondMergeType; }
    Engine::TypeId GetMergeResultType() const { return _mergeResultType; }

private:
    friend class MergeConfig;
    Engine::TypeId _firstMergeType;
    Engine::TypeId _secondMergeType;
    Engine::TypeId _mergeResultType;
};

class MergeMatchRequest {
public:
    MergeMatchRequest(Engine::TypeId firstMergeType, Engine::TypeId secondMergeType)
        : _firstMergeType(firstMergeType), _secondMergeType(secondMergeType) {}

    Engine::TypeId GetFirstMergeType() const { return _firstMergeType; }
    Engine::TypeId GetSecondMergeType() const { return _secondMergeType; }

private:
    Engine::TypeId _firstMergeType;
    Engine::TypeId _secondMergeType;
};

class MergeStickmanBuyRequest {
public:
    MergeStickmanBuyRequest(MergeStickmanType stickmanType, int fromLevelNumber)
        : _stickmanType(stickmanType), _fromLevelNumber(fromLevelNumber) {}

    MergeStickmanType GetStickmanType() const { return _stickmanType; }
    int GetFromLevelNumber() const { return _fromLevelNumber; }

private:
    MergeStickmanType _stickmanType;
    int _fromLevelNumber;
};

class StickmanGroupUnit {
public:
    StickmanGroupUnit(MergeStickmanType mergeStickmanType, int count)
        : _mergeStickmanType(mergeStickmanType), _count(count) {}

    MergeStickmanType GetMergeStickmanType() const { return _mergeStickmanType; }
    int GetCount() const { return _count; }

private:
    MergeStickmanType _mergeStickmanType;
    int _count;
};

}  // namespace Game
