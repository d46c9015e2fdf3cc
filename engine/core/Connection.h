#pragma once
// Connection: one registration of a handler in a callback list (or in a channel of the game's
// bus), owned as a value. Adding a handler returns its connection; destroying the connection,
// or calling Disconnect, takes that registration and no other out of its list. So a component
// keeps the connections of what it subscribed as members, and they go when it does: nothing is
// left behind to be removed by hand, and a handler is never found again by comparing owners
// (a new object made at a dead one's address is a different listener).
//
// A connection may outlive its list: it then does nothing. It is move-only; moving it away
// leaves an empty connection behind.
//
// Connections: the connections of one owner, dropped together (a component's subscriptions
// while it is enabled: `_subscriptions += ...` on enable, `_subscriptions.DisconnectAll()` on
// disable).

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

namespace detail {
// What a connection talks to: the list that holds its registration, found by the id the list
// gave it.
class ConnectionTarget {
public:
    virtual void Disconnect(std::uint64_t id) = 0;
    virtual bool IsConnected(std::uint64_t id) const = 0;

protected:
    ~ConnectionTarget() = default;
};
}  // namespace detail

class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::ConnectionTarget> target, std::uint64_t id)
        : _target(std::move(target)), _id(id) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept
        : _target(std::move(other._target)), _id(std::exchange(other._id, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            _target = std::move(other._target);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    // Takes the registration out of its list (during a raise, as the list's rules for removal
    // during a raise say). Does nothing on an empty connection or when the list is gone.
    void Disconnect() {
        if (const std::shared_ptr<detail::ConnectionTarget> target = _target.lock())
            target->Disconnect(_id);
        _target.reset();
        _id = 0;
    }

    // Gives the registration to its list, where it stays as long as the list does; the connection
    // is left empty. Only for a handler with no owner of its own, wired where the list's owner
    // is built (a free function on a button made by a template): anything with an owner keeps
    // its connection instead.
    void Release() {
        _target.reset();
        _id = 0;
    }

    // True while the registration is in its list and its owner lives.
    bool IsConnected() const {
        const std::shared_ptr<detail::ConnectionTarget> target = _target.lock();
        return target != nullptr && target->IsConnected(_id);
    }

private:
    std::weak_ptr<detail::ConnectionTarget> _target;
    std::uint64_t _id = 0;
};

class Connections {
public:
    Connections() = default;
    Connections(const Connections&) = delete;
    Connections& operator=(const Connections&) = delete;
    Connections(Connections&&) noexcept = default;
    Connections& operator=(Connections&&) noexcept = default;
    ~Connections() = default;

    Connections& operator+=(Connection connection) {
        _connections.push_back(std::move(connection));
        return *this;
    }
    // Disconnects every connection held; the group can be filled again (its storage is kept).
    void DisconnectAll() {
        for (Connection& connection : _connections)
            connection.Disconnect();
        _connections.clear();
    }

    bool IsEmpty() const { return _connections.empty(); }
    std::size_t Count() const { return _connections.size(); }

private:
    std::vector<Connection> _connections;
};

}  // namespace Engine
