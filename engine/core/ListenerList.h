#pragma once
// ListenerList<Args...>: the ordered list of delegates behind a CallbackList and behind each
// channel of the game's bus. Always owned through a std::shared_ptr (make it with
// std::make_shared): the connections it hands out hold it weakly, so they may outlive it.
//
// The rules, which callback lists and the bus share:
// - Invoke calls the registrations in the order they were added.
// - It works on the list as it was when it began: a registration added during it is not called
//   (it hears the next one); one removed during it is still called, since it was in the list
//   when the call began, unless its owner has died meanwhile.
// - A registration whose owner has died is never called. It is pruned: dropped from the list
//   the next time the list is compacted, not merely skipped for ever.
// - Invokes nest: a handler may invoke the same list again, and that inner invoke runs to the
//   end (on the list as it was when the inner one began) before the outer one goes on.
// - An exception from a handler ends the invoke and reaches its caller; the list is unharmed.
//
// Invoking allocates nothing and copies nothing: it walks the entries by index up to the count
// they had when it began. Removals only mark an entry (with a stamp telling which invokes still
// owe it a call); the list is compacted when no invoke of it is running.
//
// Everything runs on the main thread; the list has no lock.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Delegate.h"

namespace Engine {

template <class... Args>
class ListenerList final : public detail::ConnectionTarget,
                           public std::enable_shared_from_this<ListenerList<Args...>> {
public:
    using Handler = Delegate<void(Args...)>;

    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    // Appends `handler`, even if an equal one is registered already; the registration lasts
    // as long as the connection returned.
    Connection Add(Handler handler) {
        if (_walks == 0 && _dirty)
            Compact();
        const std::uint64_t id = _nextId++;
        _entries.push_back(Entry{std::move(handler), id, 0});
        return Connection(this->weak_from_this(), id);
    }

    // Removes the earliest registration equal to `handler` (same owner object and method);
    // returns whether there was one.
    bool Remove(const Handler& handler) {
        for (Entry& entry : _entries) {
            if (entry.removedAt == 0 && entry.handler == handler) {
                MarkRemoved(entry);
                return true;
            }
        }
        return false;
    }

    void Invoke(Args... args) {
        const std::size_t count = _entries.size();
        if (count == 0)
            return;
        const std::uint64_t began = _removals;
        const Walk walk(*this);
        for (std::size_t i = 0; i < count; ++i) {
            // Indexed anew each time: a handler may append and so move the entries. A delegate
            // never touches itself once its target runs, so moving the one running is safe.
            const Entry& entry = _entries[i];
            if (entry.removedAt != 0 && entry.removedAt <= began)
                continue;
            if (!entry.handler.TryCall(args...))
                _dirty = true;
        }
    }

    // Registrations that an invoke begun now would call.
    std::size_t Count() const {
        std::size_t count = 0;
        for (const Entry& entry : _entries)
            if (IsLive(entry))
                ++count;
        return count;
    }
    bool IsEmpty() const { return Count() == 0; }
    bool Contains(const Handler& handler) const {
        for (const Entry& entry : _entries)
            if (IsLive(entry) && entry.handler == handler)
                return true;
        return false;
    }

    void Disconnect(std::uint64_t id) override {
        if (Entry* entry = Find(id); entry != nullptr && entry->removedAt == 0)
            MarkRemoved(*entry);
    }
    bool IsConnected(std::uint64_t id) const override {
        const Entry* entry = const_cast<ListenerList*>(this)->Find(id);
        return entry != nullptr && IsLive(*entry);
    }

private:
    struct Entry {
        Handler handler;
        std::uint64_t id;
        // 0 while registered; else the removal's number, so an invoke that began before the
        // removal (fewer removals then) still calls the entry.
        std::uint64_t removedAt;
    };

    // Counts the invokes in progress; the last one out compacts.
    class Walk {
    public:
        explicit Walk(ListenerList& list) : _list(list) { ++_list._walks; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        ~Walk() {
            if (--_list._walks == 0 && _list._dirty)
                _list.Compact();
        }

    private:
        ListenerList& _list;
    };

    static bool IsLive(const Entry& entry) {
        return entry.removedAt == 0 && entry.handler.IsOwnerAlive();
    }

    // Entries stay in the order of their ids, which only grow: a binary search finds one.
    Entry* Find(std::uint64_t id) {
        const auto it = std::lower_bound(
            _entries.begin(), _entries.end(), id,
            [](const Entry& entry, std::uint64_t wanted) { return entry.id < wanted; });
        return it != _entries.end() && it->id == id ? &*it : nullptr;
    }

    void MarkRemoved(Entry& entry) {
        entry.removedAt = ++_removals;
        ++_marked;
        _dirty = true;
        // Outside an invoke, compact once half the list is marked: mass removals (a level torn
        // down) stay linear, and a list its owners have left ends up empty.
        if (_walks == 0 && _marked * 2 >= _entries.size())
            Compact();
    }

    // Drops removed entries and those of dead owners. A handler's captures must not own a
    // connection of this same list: their destruction here would reach back into the list.
    void Compact() {
        _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                      [](const Entry& entry) { return !IsLive(entry); }),
                       _entries.end());
        _marked = 0;
        _dirty = false;
    }

    std::vector<Entry> _entries;
    std::uint64_t _nextId = 1;
    std::uint64_t _removals = 0;
    std::size_t _marked = 0;
    int _walks = 0;
    bool _dirty = false;
};

}  // namespace Engine
