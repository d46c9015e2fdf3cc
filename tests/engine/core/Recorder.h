#pragma once
// A component that writes "<object name>.<hook>" into a shared journal for every hook it gets,
// and can run an action from a chosen hook.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameEngine.h"

namespace Testing {

using Journal = std::vector<std::string>;

class Recorder : public Engine::Component {
public:
    explicit Recorder(Journal& journal, std::string tag = "")
        : _journal(journal), _tag(std::move(tag)) {}

    // Runs once, from the named hook.
    void OnHook(std::string hook, std::function<void()> action) {
        _hook = std::move(hook);
        _action = std::move(action);
    }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }

private:
    void Note(const char* hook) {
        _journal.push_back((_tag.empty() ? Name() : _tag) + "." + hook);
        if (_action && _hook == hook) {
            auto action = std::move(_action);
            _action = nullptr;
            action();
        }
    }

    Journal& _journal;
    std::string _tag;
    std::string _hook;
    std::function<void()> _action;
};

// The journal entries without the per-frame hooks, which most lifecycle tests do not care for.
inline Journal WithoutFrames(const Journal& journal) {
    Journal kept;
    for (const auto& e : journal)
        if (e.find(".Update") == std::string::npos && e.find(".FixedUpdate") == std::string::npos &&
            e.find(".LateUpdate") == std::string::npos)
            kept.push_back(e);
    return kept;
}

}  // namespace Testing
