#pragma once
// CallbackList<Args...>: an ordered multicast of delegates, the callback lists that models hold
// for their views and that engine components offer (a button's click, a body's collisions).
//
//     _subscriptions += model.OnAimingStart.Add({this, &PlayerRubberView::OnAimingStart});
//     ...
//     model.CallAimingStartEvent();          // invokes OnAimingStart
//     _subscriptions.DisconnectAll();        // on disable: the view hears nothing more
//
// Add returns the registration's Connection: keep it for as long as the handler should be
// called (a member of the subscriber), and it takes the registration out when it goes. The
// rules of invoking (order, changes during an invoke, dead owners, nesting) are ListenerList's.
// A list that is destroyed while it is being invoked finishes that invoke safely.
//
// Empty lists cost one pointer: the entries are made on the first Add. A list is not copied
// (its registrations belong to their connections); moving it moves them along.

#include <cstddef>
#include <memory>

#include "engine/core/Connection.h"
#include "engine/core/Delegate.h"
#include "engine/core/ListenerList.h"

namespace Engine {

template <class... Args>
class CallbackList {
public:
    using Handler = Delegate<void(Args...)>;

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;
    CallbackList(CallbackList&&) noexcept = default;
    CallbackList& operator=(CallbackList&&) noexcept = default;
    ~CallbackList() = default;

    Connection Add(Handler handler) {
        if (_list == nullptr)
            _list = std::make_shared<ListenerList<Args...>>();
        return _list->Add(std::move(handler));
    }
    // Removes the earliest registration equal to `handler`; returns whether one was found.
    bool Remove(const Handler& handler) { return _list != nullptr && _list->Remove(handler); }

    void Invoke(Args... args) const {
        if (_list == nullptr)
            return;
        // Held for the invoke: a handler may destroy the list's owner.
        const std::shared_ptr<ListenerList<Args...>> list = _list;
        list->Invoke(args...);
    }

    std::size_t Count() const { return _list == nullptr ? 0 : _list->Count(); }
    bool IsEmpty() const { return Count() == 0; }
    bool Contains(const Handler& handler) const {
        return _list != nullptr && _list->Contains(handler);
    }

private:
    std::shared_ptr<ListenerList<Args...>> _list;
};

}  // namespace Engine
