#pragma once
// The eight installers of the composition root. Each is a component holding one reference and
// binding one single instance in the container: five make their object from a template (the
// persistent objects of the game), three take a controller that already exists in the level's
// content.

#include <fmt/format.h>

#include <string>

#include "engine/core/GameEngine.h"
#include "engine/di/DiContainer.h"

namespace Game {

class CameraController;
class GameManager;
class LevelController;
class LevelTemplateManager;
class MergeStickmanStorage;
class PlayerStatesController;
class StorageManager;
class UIController;

// Binds a new T made from the template named in the installer's field.
template <class T>
class TemplateInstaller : public Engine::Component, public Engine::Installer {
public:
    void SetTemplate(std::string templateName) { _templateName = std::move(templateName); }

    void InstallBindings(Engine::DiContainer& container) override {
        const Engine::ObjectTemplate* found = GetEngine().GetTemplates().Find(_templateName);
        if (found == nullptr)
            throw Engine::InvalidOperationError(fmt::format(
                "{} names the template '{}', which is not registered", Name(), _templateName));
        container.BindFromTemplate<T>(*found);
    }

private:
    std::string _templateName;
};

// Binds the T that already exists in the scene, set in the installer's field.
template <class T>
class SceneInstaller : public Engine::Component, public Engine::Installer {
public:
    void SetTarget(T& target) { _target = target; }

    void InstallBindings(Engine::DiContainer& container) override {
        if (!_target)
            throw Engine::InvalidOperationError(Name() + " has no target: set it in the template");
        container.BindFromScene<T>(*_target);
    }

private:
    Engine::Ref<T> _target;
};

class StorageManagerInstaller final : public TemplateInstaller<StorageManager> {};
class MergeStickmanStorageInstaller final : public TemplateInstaller<MergeStickmanStorage> {};
class UIControllerInstaller final : public TemplateInstaller<UIController> {};
class LevelTemplateManagerInstaller final : public TemplateInstaller<LevelTemplateManager> {};
class GameManagerInstaller final : public TemplateInstaller<GameManager> {};
class LevelControllerInstaller final : public SceneInstaller<LevelController> {};
class CameraControllerInstaller final : public SceneInstaller<CameraController> {};
class PlayerControllerInstaller final : public SceneInstaller<PlayerStatesController> {};

}  // namespace Game
