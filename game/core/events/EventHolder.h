#pragma once
// EventHolder<T>: the one channel of event record class T on the game's bus.
//
//     _subscriptions += Subscribe(this, &LevelMergeState::OnStartEvent);   // on enter
//     Raise(UIEvents::OnStartEvent());                                     // anywhere
//     _subscriptions.DisconnectAll();                                      // on exit
//
// AddListener returns the registration's Connection, which its owner keeps (a member) for as
// long as it listens: destroying the connection takes that registration, and only that one,
// off the channel. RemoveListener(listener) also removes a registration, the earliest equal
// one (same owner object and handler).
//
// Raising is synchronous, on the main thread: CallEvent makes the record the channel's last one
// and calls the listeners in order of registration, on the list as it was when the raise began.
// So a listener added during a raise hears the next raise, one removed during a raise is still
// called by it, a listener registered twice is called twice, and raises made by a listener are
// delivered completely, depth first, before the outer raise goes on. A listener whose owner has
// been destroyed (level content torn down from a listener) is skipped, and pruned from the
// channel; the others keep their order. A raise allocates nothing.
//
// Channels are static, one per T, created on first use and never reset. An exception thrown by
// a listener ends the raise and reaches the caller of CallEvent; the record is kept all the same.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Connection.h"
#include "engine/core/Delegate.h"
#include "engine/core/ListenerList.h"

namespace Game {

template <class T>
class EventHolder {
public:
    using Listener = Engine::Delegate<void(const T&)>;

    EventHolder() = delete;

    // Appends `listener`, even if it is registered already. With `instantNotify`, a non-empty
    // listener is then called at once with the last record, if there is one.
    static Engine::Connection AddListener(const Listener& listener, bool instantNotify) {
        Channel& channel = Get();
        Engine::Connection connection = channel.listeners->Add(listener);
        if (instantNotify && listener && channel.current != nullptr) {
            // A copy: the listener may raise T again and replace the kept record.
            const T record = *channel.current;
            listener(record);
        }
        return connection;
    }

    // Removes the earliest registration equal to `listener`; does nothing when there is none.
    static void RemoveListener(const Listener& listener) { Get().listeners->Remove(listener); }

    static void CallEvent(T state) {
        Channel& channel = Get();
        // Listeners read the raise's own record (this parameter), so the one they hold stays
        // the same when a listener raises T again. The channel points at it while the raise
        // runs and keeps it when the raise ends, if no later raise has replaced it meanwhile.
        const Keep keep(channel, state);
        channel.listeners->Invoke(state);
    }

    // The record of the most recent raise, or nullptr before the first.
    static const T* CurrentInfoState() { return Get().current; }
    static std::size_t ListenerCount() { return Get().listeners->Count(); }

private:
    struct Channel {
        const std::shared_ptr<Engine::ListenerList<const T&>> listeners =
            std::make_shared<Engine::ListenerList<const T&>>();
        // The last record once its raise has ended; `current` points at the record of the most
        // recent raise, in that raise's frame while it runs, then here.
        std::optional<T> kept;
        const T* current = nullptr;
        std::uint64_t raises = 0;
    };

    // Marks a raise as the latest for its span and, on the way out (also when a listener
    // throws), moves its record into the channel if it is still the latest.
    class Keep {
    public:
        Keep(Channel& channel, T& record) : _channel(channel), _record(record) {
            _raise = ++_channel.raises;
            _channel.current = &_record;
        }
        Keep(const Keep&) = delete;
        Keep& operator=(const Keep&) = delete;
        ~Keep() {
            if (_channel.raises != _raise)
                return;
            _channel.kept = std::move(_record);
            _channel.current = &*_channel.kept;
        }

    private:
        Channel& _channel;
        T& _record;
        std::uint64_t _raise = 0;
    };

    // The channel, made on first use. The pointer is constant-initialised, so the accessor is a
    // load and a test that inlines into every raise; the making stays out of line.
    static Channel& Get() {
        if (_channel == nullptr) [[unlikely]]
            _channel = &Make();
        return *_channel;
    }
    [[gnu::noinline]] static Channel& Make() {
        static Channel channel;
        return channel;
    }
    static inline Channel* _channel = nullptr;
};

// Shorthand for the usual registration: an owner's handler, without instant notification.
template <class T, class Owner>
Engine::Connection Subscribe(Owner* owner, void (Owner::*handler)(const T&)) {
    return EventHolder<T>::AddListener({owner, handler}, false);
}
template <class T>
void Raise(T record) {
    EventHolder<T>::CallEvent(std::move(record));
}

}  // namespace Game
