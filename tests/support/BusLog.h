#pragma once
// BusLog: records raises of chosen event types on the bus, by record class name, in order.
// Its listeners go when it does.
//
//     Testing::BusLog log;
//     log.Watch<LevelEvents::OnMergeStickmanAdded>(
//         [](const auto& r) { return r.GetStickmanType().Name(); });
//     ... log.raised == {"OnMergeStickmanAdded BabyMergeStickman"}

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "game/core/events/EventHolder.h"

namespace Testing {

class BusLog : public Engine::Trackable {
public:
    BusLog() = default;
    BusLog(const BusLog&) = delete;
    BusLog& operator=(const BusLog&) = delete;

    // Records every raise of T; `describe` may add detail after the class name.
    template <class T>
    void Watch(std::function<std::string(const T&)> describe = {}) {
        auto listener = Engine::Delegate<void(const T&)>::FromLambda([this, describe](const T& r) {
            raised.push_back(Engine::TypeOf<T>().Name() + (describe ? " " + describe(r) : ""));
        });
        listener.TiedTo(*this);
        _watching += Game::EventHolder<T>::AddListener(listener, false);
    }

    int Count(const std::string& line) const {
        return static_cast<int>(std::count(raised.begin(), raised.end(), line));
    }

    std::vector<std::string> raised;

private:
    Engine::Connections _watching;
};

}  // namespace Testing
