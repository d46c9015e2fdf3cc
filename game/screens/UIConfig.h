#pragma once
// UIConfig: the screens' tuning. Two waits (seconds of scaled game time) between the end of a
// level and the win or lost screen, and the two-colour gradients of the menu's buy button
// (affordable or not) and play button (enabled or disabled). Colours are RGBA, 0 to 1; the first
// colour is the top of the button, the second the bottom. Read at each change, never copied.

#include <glm/glm.hpp>

#include "engine/core/ResourceStore.h"

namespace Game {

class UIConfig : public Engine::Asset {
public:
    void Load(const Engine::JsonReader& json, Engine::ResourceStore& store) override;

    // UI states switch delay
    float GetWinUIStateSwitchDelay() const { return _winUIStateSwitchDelay; }
    float GetFailUIStateSwitchDelay() const { return _failUIStateSwitchDelay; }
    // Buy stickman button
    const glm::vec4& GetButtonActiveFirstColor() const { return _buttonActiveFirstColor; }
    const glm::vec4& GetButtonActiveSecondColor() const { return _buttonActiveSecondColor; }
    const glm::vec4& GetButtonDeactivateFirstColor() const { return _buttonDeactivateFirstColor; }
    const glm::vec4& GetButtonDeactivateSecondColor() const { return _buttonDeactivateSecondColor; }
    // Play stickman button
    const glm::vec4& GetPlayButtonActiveFirstColor() const { return _playButtonActiveFirstColor; }
    const glm::vec4& GetPlayButtonActiveSecondColor() const { return _playButtonActiveSecondColor; }
    const glm::vec4& GetPlayButtonDeactivateFirstColor() const {
        return _playButtonDeactivateFirstColor;
    }
    const glm::vec4& GetPlayButtonDeactivateSecondColor() const {
        return _playButtonDeactivateSecondColor;
    }

    // A colour field: [r, g, b] or [r, g, b, a], each 0 to 1 (alpha 1 when left out).
    static glm::vec4 ReadColor(const Engine::JsonReader& json);

private:
    float _winUIStateSwitchDelay = 1.0f;
    float _failUIStateSwitchDelay = 1.0f;
    glm::vec4 _buttonActiveFirstColor{1.0f};
    glm::vec4 _buttonActiveSecondColor{1.0f};
    glm::vec4 _buttonDeactivateFirstColor{1.0f};
    glm::vec4 _buttonDeactivateSecondColor{1.0f};
    glm::vec4 _playButtonActiveFirstColor{1.0f};
    glm::vec4 _playButtonActiveSecondColor{1.0f};
    glm::vec4 _playButtonDeactivateFirstColor{1.0f};
    glm::vec4 _playButtonDeactivateSecondColor{1.0f};
};

}  // namespace Game
