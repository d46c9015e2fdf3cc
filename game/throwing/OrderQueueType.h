#pragma once
// OrderQueueType: one stickman kind waiting to be queued, with its loading priority.

#include "engine/core/TypeId.h"

namespace Game {

class OrderQueueType {
public:
    OrderQueueType(Engine::TypeId stickmanType, int power)
        : _stickmanType(stickmanType), _power(power) {}

    Engine::TypeId GetStickmanType() const { return _stickmanType; }
    int GetPower() const { return _power; }

private:
    Engine::TypeId _stickmanType;
    int _power = 0;
};

}  // namespace Game
