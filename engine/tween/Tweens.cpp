/*
 * Creates tweens, keeps them alive in the current engine's module and advances them. A factory
 * puts a shared core into the module's list and returns a weak handle to it. Each frame or physics
 * step then walks a copy of the list, advances the root tweens of the matching mode, and sweeps
 * out entries that are over or now belong to a sequence. Killing only marks a core as over; its
 * entry stays until the next sweep, so code that reads the list must test each entry.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <exception>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/detail/TweenCore.h"

namespace Engine {

Tweens::~Tweens() = default;

Tweens& Tweens::Current() {
    GameEngine* engine = GameEngine::TryCurrent();
    if (engine == nullptr)
        throw InvalidOperationError(
            "no GameEngine exists: make the engine, and add the tween module with "
            "engine.AddModule<Engine::Tweens>(), before starting tweens");
    Tweens* module = engine->GetModule<Tweens>();
    if (module == nullptr)
        throw InvalidOperationError(
            "the tween module is missing: add it once at set-up with "
            "engine.AddModule<Engine::Tweens>()");
    return *module;
}

Tween Tweens::Start(std::shared_ptr<detail::TweenCore> core) {
    // Taken before the move, which leaves the shared pointer null.
    detail::TweenCore* raw = core.get();
    _tweens.push_back(std::move(core));
    return Tween(raw);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
    // The lambda gives a setter that takes its float by value the const reference signature that
    // the vector setter already has.
    return Current().Start(std::make_shared<detail::ValueTween<float>>(
        std::move(getter), [set = std::move(setter)](const float& v) { set(v); }, end, duration));
}

Tween Tweens::To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                 const glm::vec3& end, float duration) {
    return Current().Start(std::make_shared<detail::ValueTween<glm::vec3>>(
        std::move(getter), std::move(setter), end, duration));
}

// The tween is made in frame mode and switched before the handle is returned, so no frame update
// advances it in between.
Tween Tweens::ToInPhysicsStep(std::function<float()> getter, std::function<void(float)> setter,
                              float end, float duration) {
    return To(std::move(getter), std::move(setter), end, duration)
        .SetUpdateMode(UpdateMode::PhysicsStep);
}

Tween Tweens::ToInPhysicsStep(std::function<glm::vec3()> getter,
                              std::function<void(const glm::vec3&)> setter, const glm::vec3& end,
                              float duration) {
    return To(std::move(getter), std::move(setter), end, duration)
        .SetUpdateMode(UpdateMode::PhysicsStep);
}

Sequence Tweens::CreateSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    detail::TweenCore* raw = core.get();
    Current()._tweens.push_back(std::move(core));
    return Sequence(raw);
}

int Tweens::Kill(const Trackable& target, bool complete) {
    // A snapshot: completing runs callbacks, which may start or kill tweens.
    const auto snapshot = Current()._tweens;
    int killed = 0;
    for (const auto& core : snapshot) {
        // Tested at each visit, not once up front: if completing one tween makes its callback kill
        // a later one, that one is skipped and not counted. Tweens started by such callbacks are
        // not in the snapshot and survive. Targets are matched by address.
        if (core->_parent != nullptr || !core->IsActive() || core->_targetId != &target)
            continue;
        if (complete)
            core->Complete();
        else
            core->Kill();
        ++killed;
    }
    return killed;
}

// Paused tweens and those still in their delay count too.
bool Tweens::IsTweening(const Trackable& target) {
    for (const auto& core : Current()._tweens)
        if (core->_parent == nullptr && core->IsActive() && core->_targetId == &target &&
            !core->TargetLost())
            return true;
    return false;
}

// The list's size would be too high between sweeps, since it can still hold tweens that are over
// or have joined a sequence.
std::size_t Tweens::ActiveCount() const {
    std::size_t count = 0;
    for (const auto& core : _tweens)
        if (core->_parent == nullptr && core->IsActive() && !core->TargetLost())
            ++count;
    return count;
}

void Tweens::FixedStepTweens(float dt) {
    Update(UpdateMode::PhysicsStep, dt);
}

void Tweens::FrameTweens(float dt) {
    Update(UpdateMode::Frame, dt);
}

void Tweens::Update(UpdateMode mode, float dt) {
    // Tweens made by callbacks during this update join the list but not this walk.
    const auto snapshot = _tweens;
    for (const auto& core : snapshot) {
        // An earlier callback in this same walk may have killed or paused this tween or put it in
        // a sequence, so the state is read just before advancing. A paused tween receives no time
        // at all.
        if (core->_parent != nullptr || !core->IsActive() || core->_paused ||
            core->_updateMode != mode)
            continue;
        try {
            core->Advance(dt);
        } catch (const std::exception& error) {
            // Without the kill the same callback could fail again on every update. The walk then
            // goes on with the remaining tweens.
            core->Kill();
            Log::Error("Tweens: a tween callback failed and the tween was killed: {}",
                       error.what());
        }
    }
    // Sweeps entries of both modes and keeps the order of the rest. The snapshot still shares the
    // removed cores, so they, and whatever their callbacks captured, are destroyed only after the
    // list is whole again.
    _tweens.erase(std::remove_if(_tweens.begin(), _tweens.end(),
                                 [](const auto& core) {
                                     // A tween with a parent leaves this list but lives on through
                                     // its sequence, which advances it; kept here, it would have
                                     // two owners.
                                     return core->_parent != nullptr || !core->IsActive() ||
                                            core->TargetLost();
                                 }),
                  _tweens.end());
}

// The lambdas hold a bare pointer, so SetTarget is what stops the tween from using a destroyed
// transform. The same goes for the shortcuts below.
Tween DOMove(Transform& transform, const glm::vec3& end, float duration) {
    Transform* t = &transform;
    return Tweens::To([t] { return t->Position(); }, [t](const glm::vec3& v) { t->SetPosition(v); },
                      end, duration)
        .SetTarget(transform);
}

Tween DOLocalMove(Transform& transform, const glm::vec3& end, float duration) {
    Transform* t = &transform;
    return Tweens::To([t] { return t->LocalPosition(); },
                      [t](const glm::vec3& v) { t->SetLocalPosition(v); }, end, duration)
        .SetTarget(transform);
}

Tween DOScale(Transform& transform, const glm::vec3& end, float duration) {
    Transform* t = &transform;
    return Tweens::To([t] { return t->LocalScale(); },
                      [t](const glm::vec3& v) { t->SetLocalScale(v); }, end, duration)
        .SetTarget(transform);
}

// Uniform scale: an end of 2 becomes (2, 2, 2).
Tween DOScale(Transform& transform, float end, float duration) {
    return DOScale(transform, glm::vec3(end), duration);
}

}  // namespace Engine
