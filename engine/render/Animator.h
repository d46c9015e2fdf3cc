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

#include <string>
#include <vector>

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

    void Update() override;

private:
    const Clip* Find(const std::string& name) const;

    std::vector<Clip> _clips;
    std::string _defaultClip = "idle";
    std::string _currentClip = "idle";
    float _normalizedTime = 0.0f;
};

}  // namespace Engine
