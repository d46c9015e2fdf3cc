#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Log.h"

namespace Engine {

const Animator::Clip* Animator::Find(const std::string& name) const {
    for (const Clip& clip : _clips)
        if (clip.name == name)
            return &clip;
    return nullptr;
}

void Animator::SetClip(const std::string& name, float duration, bool loop) {
    if (!(duration > 0.0f))
        throw InvalidOperationError("Animator clip '" + name +
                                    "' needs a duration above 0 seconds");
    for (Clip& clip : _clips) {
        if (clip.name == name) {
            clip.duration = duration;
            clip.loop = loop;
            return;
        }
    }
    _clips.push_back({name, duration, loop});
}

void Animator::Play(const std::string& name) {
    if (Find(name) == nullptr) {
        Log::Warning("{}: Animator has no clip '{}'; '{}' goes on", Name(), name, _currentClip);
        return;
    }
    _currentClip = name;
    _normalizedTime = 0.0f;
}

void Animator::Rebind() {
    _currentClip = _defaultClip;
    _normalizedTime = 0.0f;
}

void Animator::Update() {
    const Clip* clip = Find(_currentClip);
    if (clip == nullptr)
        return;
    const float t = _normalizedTime + GetEngine().GetTime().DeltaTime() / clip->duration;
    _normalizedTime = clip->loop ? t - std::floor(t) : (t > 1.0f ? 1.0f : t);
}

}  // namespace Engine
