/*
 * Keeps a list of delayed actions and runs each at most once, when Poll finds it due. Stopping
 * only marks an entry; Poll alone removes entries, after its loop, so actions may start or stop
 * routines while it runs. An entry whose owner is destroyed no longer counts as running.
 */
#include "engine/core/Routines.h"

#include <algorithm>

#include "engine/core/GameEngine.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
// Accumulated frame times are sums of floats; forgive their rounding when comparing to a delay.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

RoutineHandle Routines::Start(Component& owner, float delay, std::function<void()> action) {
    if (!owner.GetGameObject().ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because the game object '{}' is inactive",
                   owner.Name());
        // The empty handle has id 0, which is not given to a routine because _nextId counts up
        // from 1, so Stop and IsRunning ignore it.
        return {};
    }
    const std::uint64_t id = _nextId++;
    _entries.push_back({id, Ref<Component>(owner), &owner.GetGameObject(), _time.TimeSinceStart(),
                        _time.FrameCount(), delay, std::move(action)});
    return RoutineHandle(id);
}

void Routines::Stop(RoutineHandle handle) {
    if (!handle)
        return;
    for (Entry& e : _entries)
        if (e.id == handle._id)
            e.stopped = true;
}

void Routines::StopAll(const Component& owner) {
    for (Entry& e : _entries)
        if (e.owner.Raw() == &owner)
            e.stopped = true;
}

void Routines::StopAllOn(const GameObject& object) {
    for (Entry& e : _entries)
        if (e.object == &object)
            e.stopped = true;
}

bool Routines::IsRunning(RoutineHandle handle) const {
    if (!handle)
        return false;
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return e.id == handle._id && !e.stopped && e.owner; });
}

std::size_t Routines::Count() const {
    return static_cast<std::size_t>(std::count_if(
        _entries.begin(), _entries.end(), [](const Entry& e) { return !e.stopped && e.owner; }));
}

void Routines::Poll() {
    const double now = _time.TimeSinceStart();
    const std::int64_t frame = _time.FrameCount();
    // Routines started by an action join the list behind the ones being polled; they are never
    // due in the frame that started them.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_entries[i].stopped || !_entries[i].owner) {
            _entries[i].stopped = true;
            continue;
        }
        const Entry& e = _entries[i];
        // With a delay of 0.5 and 0.4999995 elapsed, the tolerance brings the sum to 0.5000005, so
        // the routine runs now rather than a frame late.
        if (e.startFrame >= frame || now - e.startTime + kTimeTolerance < e.delay)
            continue;
        // Marked before the action runs, so IsRunning is already false inside it and the entry is
        // erased below even if the action throws a std::exception.
        _entries[i].stopped = true;
        // The action may start routines and so grow the list: run a copy.
        std::function<void()> action = std::move(_entries[i].action);
        // Copied because a growing list may move the entry, and the action may destroy the owner,
        // which the log line then tests.
        const Ref<Component> owner = _entries[i].owner;
        try {
            if (action)
                action();
        } catch (const std::exception& error) {
            Log::Error("{}: exception in a waiting routine: {}",
                       owner ? owner->Name() : std::string("(destroyed)"), error.what());
        }
    }
    _entries.erase(
        std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.stopped; }),
        _entries.end());
}

}  // namespace Engine
