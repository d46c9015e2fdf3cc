#pragma once
// Animator: which animation clip a figure plays and how far into it, simulated headless; the
// renderer poses the figure from CurrentClip() and NormalizedTime().
//
// Clips are named, with a length in seconds; a looping clip wraps its normalized time back to
// 0, a one-shot clip holds at 1. Time advances in Update by the scaled frame time, so only while
// the component is enabled (switching the component off is how a held figure stops animating)
// and identically from run to run under a fixed frame time.
//
// The default clip is what the figure shows at rest: it is current from creation and after
// Rebind. Clip names used by the game's content: "idle", "pick-up", "hover", "button pulse".
//
// Poses. The clips are procedural: Pose() turns (CurrentClip(), NormalizedTime()) into a
// transform in the animator object's own space, which the renderer applies to how that object
// and its children are DRAWN; their Transforms are never touched, as physics and game logic own
// them. Every clip starts (time 0) at the rest pose, the identity, and so does a clip name the
// animator does not know.
//   idle          a gentle breath: a little taller and a touch slimmer, once per cycle;
//   pick-up       a quick squash, then a stretch, settling back by the end;
//   hover         bobbing up and down, 0.1 of the object's own units at the top;
//   button pulse  a uniform scale pulse up to 8 % larger.
// A screen widget's Animator scales the widget's drawn quads (its own and its children's)
// about the centre of its rectangle by the pose's x and y scale. An animator that is switched
// off (or on an inactive object) draws nothing but the rest pose.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

class Animator : public Component {
public:
    struct Clip {
        std::string name;
        float duration = 1.0f;
        bool loop = true;
    };

    // Adds a clip or replaces the one of the same name. The duration must be above 0 (a
    // programmer error otherwise).
    void SetClip(const std::string& name, float duration, bool loop = true);
    const std::vector<Clip>& Clips() const { return _clips; }
    bool HasClip(const std::string& name) const { return Find(name) != nullptr; }

    const std::string& DefaultClip() const { return _defaultClip; }
    // Does not change the clip playing now; the next Rebind goes to it.
    void SetDefaultClip(std::string name) { _defaultClip = std::move(name); }

    // Starts `name` from its beginning. An unknown clip is logged as a warning and the current
    // clip goes on, as a content slip should not stop the game.
    void Play(const std::string& name);
    // Back to the default pose: the default clip, at its beginning.
    void Rebind();

    const std::string& CurrentClip() const { return _currentClip; }
    // 0 at the start of the current clip, 1 at its end.
    float NormalizedTime() const { return _normalizedTime; }

    // The pose of the current clip now, and of any clip at a normalized time.
    glm::mat4 Pose() const { return PoseOf(_currentClip, _normalizedTime); }
    static glm::mat4 PoseOf(const std::string& clip, float normalizedTime);

    void Update() override;

private:
    const Clip* Find(const std::string& name) const;

    std::vector<Clip> _clips;
    std::string _defaultClip = "idle";
    std::string _currentClip = "idle";
    float _normalizedTime = 0.0f;
};

}  // namespace Engine
