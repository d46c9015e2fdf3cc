#pragma once
// Object templates: the stand-in for copying an authored object. A template is a named builder
// that fills a fresh root object (its children, components and references). GameEngine::
// Instantiate runs it with lifecycle delivery held back, then delivers Awake and OnEnable to
// everything in the new tree that is active, so every reference is wired before any Awake runs.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Engine {

class GameObject;

struct ObjectTemplate {
    std::string name;
    std::function<void(GameObject& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

// The templates known to one engine, by name.
class TemplateRegistry {
public:
    // Registers (or replaces) a template.
    void Register(ObjectTemplate objectTemplate);
    // The template of that name, or nullptr.
    const ObjectTemplate* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    std::size_t Count() const { return _templates.size(); }

private:
    std::map<std::string, ObjectTemplate, std::less<>> _templates;
};

}  // namespace Engine
