/*
 * Forwards a component's calls to its GameObject, the engine or the component allocator, keeping
 * only the enabled flag itself. _gameObject starts null and is not checked here, so these calls
 * need a component already attached to an object.
 */
#include "engine/core/Component.h"

#include "engine/core/GameEngine.h"
#include "engine/core/detail/ComponentMemory.h"

namespace Engine {

void* Component::operator new(std::size_t size) {
    return detail::AllocateComponent(size);
}

void Component::operator delete(void* memory, std::size_t size) {
    detail::FreeComponent(memory, size);
}

const std::string& Component::Name() const {
    return _gameObject->Name();
}

void Component::SetName(std::string name) {
    _gameObject->SetName(std::move(name));
}

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

GameEngine& Component::GetEngine() const {
    return _gameObject->GetEngine();
}

void Component::SetEnabled(bool enabled) {
    // Setting the same state again notifies nobody, and a destroyed component can no longer be
    // switched.
    if (_enabled == enabled || _destroyed)
        return;
    // Stored before the engine is told, so code run by that call already sees the new state.
    _enabled = enabled;
    GetEngine().OnComponentEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(float delay, std::function<void()> action) {
    // Passing *this records the owner, by which StopAllRoutines later finds the routine.
    return GetEngine().GetRoutines().Start(*this, delay, std::move(action));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetEngine().GetRoutines().Stop(handle);
}

void Component::StopAllRoutines() {
    GetEngine().GetRoutines().StopAll(*this);
}

}  // namespace Engine
