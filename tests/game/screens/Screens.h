#pragma once
// Helpers of the screen tests: the composed game's screens, their widgets found by name, and
// taps on the real canvas through the scripted finger.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/InGameUIController.h"
#include "game/screens/LostUIController.h"
#include "game/screens/MenuUIController.h"
#include "game/screens/UIController.h"
#include "game/screens/WinUIController.h"
#include "tests/support/GameWorld.h"

namespace Testing {

inline Game::UIController& Ui(GameWorld& game) {
    return *game.GetEngine().FindObjectOfType<Game::UIController>();
}
inline Engine::GameObject& MenuScreen(GameWorld& game) {
    return Ui(game).Model().GetMenuUIController()->GetGameObject();
}
inline Engine::GameObject& InGameScreen(GameWorld& game) {
    return Ui(game).Model().GetInGameUIController()->GetGameObject();
}
inline Engine::GameObject& WinScreen(GameWorld& game) {
    return Ui(game).Model().GetWinUIController()->GetGameObject();
}
inline Engine::GameObject& LostScreen(GameWorld& game) {
    return Ui(game).Model().GetLostUIController()->GetGameObject();
}

// Which of the four screens are active, as "M", "I", "W", "L" in that order ("" for none).
inline std::string Shown(GameWorld& game) {
    std::string shown;
    if (MenuScreen(game).ActiveSelf())
        shown += "M";
    if (InGameScreen(game).ActiveSelf())
        shown += "I";
    if (WinScreen(game).ActiveSelf())
        shown += "W";
    if (LostScreen(game).ActiveSelf())
        shown += "L";
    return shown;
}

// The first object named `name` in the tree below `root`, depth first, or nullptr.
inline Engine::GameObject* FindDeep(const Engine::GameObject& root, const std::string& name) {
    for (Engine::Transform* child : root.GetTransform().Children()) {
        if (child->GetGameObject().Name() == name)
            return &child->GetGameObject();
        if (Engine::GameObject* found = FindDeep(child->GetGameObject(), name))
            return found;
    }
    return nullptr;
}

template <class T>
T& Widget(const Engine::GameObject& screen, const std::string& name) {
    Engine::GameObject* object = FindDeep(screen, name);
    if (object == nullptr || object->GetComponent<T>() == nullptr)
        throw std::runtime_error("no widget " + name + " of that kind on " + screen.Name());
    return *object->GetComponent<T>();
}

inline std::string TextOf(const Engine::GameObject& screen, const std::string& name) {
    return Widget<Engine::Text>(screen, name).GetText();
}

inline Engine::ScriptedInputSource& Finger() {
    return dynamic_cast<Engine::ScriptedInputSource&>(Engine::Input::Current().Source());
}

// A tap (down, then up two frames later) at a screen point, starting next frame; the frames run.
inline void Tap(GameWorld& game, glm::vec2 point) {
    const std::int64_t start = game.GetEngine().GetTime().FrameCount() + 1;
    Finger().Down(start, point).Up(start + 2);
    game.World().StepFrames(4);
}
inline void Tap(GameWorld& game, const Engine::Button& button) {
    Tap(game, button.ScreenRect().Center());
}

}  // namespace Testing
