#pragma once
// Waiting routines: delayed actions owned by a component, polled once per frame on the main
// thread after Update. A routine resumes in the first frame in which at least its delay, in
// seconds of scaled game time, has passed since it started; never in the frame it started in,
// so a delay of 0 or less resumes in the next frame.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace Engine {

class Component;
class GameObject;
class Time;

// Names one started routine; empty when nothing was started. Stopping a routine that has already
// run, or an empty handle, does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit operator bool() const { return _id != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class Routines;
    explicit RoutineHandle(std::uint64_t id) : _id(id) {}
    std::uint64_t _id = 0;
};

class Routines {
public:
    explicit Routines(const Time& time) : _time(time) {}

    RoutineHandle Start(Component& owner, float delay, std::function<void()> action);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    // Stops the routines of every component of `object` (not of its children).
    void StopAllOn(const GameObject& object);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    // Runs every routine that is due; called by the frame loop.
    void Poll();

private:
    struct Entry {
        std::uint64_t id;
        Ref<Component> owner;
        const GameObject* object;
        double startTime;
        std::int64_t startFrame;
        float delay;
        std::function<void()> action;
        bool stopped = false;
    };

    const Time& _time;
    std::vector<Entry> _entries;
    std::uint64_t _nextId = 1;
};

}  // namespace Engine
