#pragma once
// EventHolder<T>: the one channel of event record class T on the game's bus.
//
// Raising is synchronous, on the main thread: CallEvent stores the record as the channel's last
// one, takes a snapshot of the listener list and calls every entry of the snapshot in order of
// registration. So a listener added during a raise hears the next raise, one removed during a
// raise is still called by it, a listener registered twice is called twice, and raises made by a
// listener are delivered completely, depth first, before the outer raise goes on.
//
// A listener whose owner is destroyed during a raise (level content torn down from a listener)
// is skipped: its delegate carries the owner's lifetime token. The others keep their order.
//
// Channels are static, one per T, created on first use and never reset. An exception thrown by
// a listener ends the raise and reaches the caller of CallEvent.

#include <memory>
#include <vector>

#include "engine/core/Delegate.h"

namespace Game {

template <class T>
class EventHolder {
public:
    using Listener = Engine::Delegate<void(const T&)>;

    EventHolder() = delete;

    // Appends `listener`, even if it is registered already. With `instantNotify`, a non-empty
    // listener is then called at once with the last record, if there is one.
    static void AddListener(const Listener& listener, bool instantNotify) {
        Channel& channel = Get();
        channel._listreners.push_back(listener);
        if (instantNotify && listener && channel._currentInfoState) {
            // Hold the record: the listener may raise T again and replace it.
            const std::shared_ptr<const T> record = channel._currentInfoState;
            listener(*record);
        }
    }

    // Removes the earliest registration equal to `listener`; does nothing when there is none.
    static void RemoveListener(const Listener& listener) {
        auto& listeners = Get()._listreners;
        for (auto it = listeners.begin(); it != listeners.end(); ++it) {
            if (*it == listener) {
                listeners.erase(it);
                return;
            }
        }
    }

    static void CallEvent(T state) {
        Channel& channel = Get();
        // The raise keeps its own hold on the record, so the reference every listener receives
        // stays valid even when a listener raises T again and the channel's last record changes.
        const std::shared_ptr<const T> record = std::make_shared<const T>(std::move(state));
        channel._currentInfoState = record;
        const std::vector<Listener> snapshot = channel._listreners;
        for (const Listener& listener : snapshot)
            if (listener)
                listener(*record);
    }

    // The record of the most recent raise, or nullptr before the first.
    static const T* CurrentInfoState() { return Get()._currentInfoState.get(); }
    static std::size_t ListenerCount() { return Get()._listreners.size(); }

private:
    struct Channel {
        std::vector<Listener> _listreners;
        std::shared_ptr<const T> _currentInfoState;
    };

    static Channel& Get() {
        static Channel channel;
        return channel;
    }
};

// Shorthands for the usual registration: an owner's handler, without instant notification.
template <class T, class Owner>
void Subscribe(Owner* owner, void (Owner::*handler)(const T&)) {
    EventHolder<T>::AddListener({owner, handler}, false);
}
template <class T, class Owner>
void Unsubscribe(Owner* owner, void (Owner::*handler)(const T&)) {
    EventHolder<T>::RemoveListener({owner, handler});
}
template <class T>
void Raise(T record) {
    EventHolder<T>::CallEvent(std::move(record));
}

}  // namespace Game
