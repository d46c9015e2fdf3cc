/*
 * Loads the delays and button colours of the screens from a JSON object. Field names are checked
 * first, then each field is read into its member. Delays must not be negative, and colours go
 * through ReadColor, which accepts only an array of three or four numbers.
 */
#include "game/screens/UIConfig.h"

#include "game/core/config/ConfigFields.h"

namespace Game {

glm::vec4 UIConfig::ReadColor(const Engine::JsonReader& json) {
    // This check also bounds the loop below, whose index must stay within the four components of
    // the vec4.
    if (!json.IsArray() || (json.Size() != 3 && json.Size() != 4))
        json.Fail("a colour as [r, g, b] or [r, g, b, a], each 0 to 1");
    // Starting from ones makes a three-number colour opaque: [0.2, 0.4, 0.6] becomes (0.2, 0.4,
    // 0.6, 1).
    glm::vec4 color(1.0f);
    for (std::size_t i = 0; i < json.Size(); ++i)
        color[static_cast<glm::length_t>(i)] = json.At(i).Float(0.0f, 1.0f);
    return color;
}

void UIConfig::Load(const Engine::JsonReader& json, Engine::ResourceStore&) {
    // Catches misspelt names. A new field has to be added to this list as well as read below, or a
    // configuration that uses it is refused.
    ConfigFields::RejectUnknownFields(
        json,
        {"winUIStateSwitchDelay", "failUIStateSwitchDelay", "buttonActiveFirstColor",
         "buttonActiveSecondColor", "buttonDeactivateFirstColor", "buttonDeactivateSecondColor",
         "playButtonActiveFirstColor", "playButtonActiveSecondColor",
         "playButtonDeactivateFirstColor", "playButtonDeactivateSecondColor"});
    _winUIStateSwitchDelay = ConfigFields::NonNegativeFloat(json["winUIStateSwitchDelay"]);
    _failUIStateSwitchDelay = ConfigFields::NonNegativeFloat(json["failUIStateSwitchDelay"]);
    _buttonActiveFirstColor = ReadColor(json["buttonActiveFirstColor"]);
    _buttonActiveSecondColor = ReadColor(json["buttonActiveSecondColor"]);
    _buttonDeactivateFirstColor = ReadColor(json["buttonDeactivateFirstColor"]);
    _buttonDeactivateSecondColor = ReadColor(json["buttonDeactivateSecondColor"]);
    _playButtonActiveFirstColor = ReadColor(json["playButtonActiveFirstColor"]);
    _playButtonActiveSecondColor = ReadColor(json["playButtonActiveSecondColor"]);
    _playButtonDeactivateFirstColor = ReadColor(json["playButtonDeactivateFirstColor"]);
    _playButtonDeactivateSecondColor = ReadColor(json["playButtonDeactivateSecondColor"]);
}

}  // namespace Game
