/*
 * Advances a named clip's progress and turns a clip name plus progress into a scale-and-offset
 * matrix. Progress is a fraction from 0 to 1 rather than seconds, so PoseOf needs no durations.
 * SetClip registers timing only; the shapes are fixed in PoseOf by name, and a name it doesn't
 * list gives the identity matrix.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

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
    // Written as a negation so that NaN is rejected too; Update divides by this value.
    if (!(duration > 0.0f))
        throw InvalidOperationError("Animator clip '" + name +
                                    "' needs a duration above 0 seconds");
    for (Clip& clip : _clips) {
        if (clip.name == name) {
            // Progress is left alone, so a clip retimed while playing goes on from the same
            // fraction.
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
    // Playing the current clip again restarts it.
    _currentClip = name;
    _normalizedTime = 0.0f;
}

void Animator::Rebind() {
    _currentClip = _defaultClip;
    _normalizedTime = 0.0f;
}

glm::mat4 Animator::PoseOf(const std::string& clip, float normalizedTime) {
    const float t = glm::clamp(normalizedTime, 0.0f, 1.0f);
    // 0 at both ends of a loop and 1 half way, so a looping pose wraps without a jump.
    const float wave = 0.5f * (1.0f - std::cos(glm::two_pi<float>() * t));
    glm::vec3 scale(1.0f);
    glm::vec3 offset(0.0f);
    if (clip == "idle") {
        scale = {1.0f - 0.015f * wave, 1.0f + 0.035f * wave, 1.0f - 0.015f * wave};
    } else if (clip == "pick-up") {
        // One and a half damped swings: squash first, then stretch, then rest by the end.
        const float swing = -0.22f * std::sin(3.0f * glm::pi<float>() * t) * (1.0f - t);
        // At t = 1/6 the swing is -0.22 * 5/6, so height is about 0.82 and width about 1.11.
        // Height stays above 0.78, which keeps the square root valid.
        const float height = 1.0f + swing;
        // Roughly keeps the volume, as squash and stretch does.
        const float width = 1.0f / std::sqrt(height);
        scale = {width, height, width};
    } else if (clip == "hover") {
        offset.y = 0.1f * wave;
    } else if (clip == "button pulse") {
        scale = glm::vec3(1.0f + 0.08f * wave);
    }
    // Scale applies first, so the offset isn't scaled.
    return glm::scale(glm::translate(glm::mat4(1.0f), offset), scale);
}

void Animator::Update() {
    const Clip* clip = Find(_currentClip);
    if (clip == nullptr)
        return;
    const float t = _normalizedTime + GetEngine().GetTime().DeltaTime() / clip->duration;
    // A loop keeps the overshoot (1.25 becomes 0.25); other clips hold at 1.
    _normalizedTime = clip->loop ? t - std::floor(t) : (t > 1.0f ? 1.0f : t);
}

}  // namespace Engine
