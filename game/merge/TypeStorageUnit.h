#pragma once
// TypeStorageUnit: how the inventory changes one stickman kind: the kind class and the actions
// that add one stickman of it and take one away. A plain value; an empty unit has an empty kind
// and no actions.

#include <utility>

#include "engine/core/Delegate.h"
#include "engine/core/TypeId.h"

namespace Game {

class TypeStorageUnit {
public:
    using Action = Engine::Delegate<void()>;

    TypeStorageUnit() = default;
    TypeStorageUnit(Engine::TypeId stickmanType, Action onAdd, Action onSubract)
        : _stickmanType(stickmanType), _onAdd(std::move(onAdd)), _onSubract(std::move(onSubract)) {}

    Engine::TypeId GetStickmanType() const { return _stickmanType; }
    // Either action may be empty; invoking an empty one does nothing.
    const Action& OnAdd() const { return _onAdd; }
    const Action& OnSubract() const { return _onSubract; }

private:
    Engine::TypeId _stickmanType;
    Action _onAdd;
    Action _onSubract;
};

}  // namespace Game
