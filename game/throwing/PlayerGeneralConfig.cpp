/*
 * Fills the throwing rig's tuning from one JSON object: the field names go through a check against
 * a fixed list, then each value is read into its member. Speeds, factors and durations take the
 * non-negative read, the two angle pairs go through ReadLimits, and the rubber's offsets are plain
 * signed floats.
 */
#include "game/throwing/PlayerGeneralConfig.h"

#include "game/core/config/ConfigFields.h"

namespace Game {

namespace {

// Signed degrees. A pair whose bounds cross is allowed: the lower bound then wins.
glm::vec2 ReadLimits(const Engine::JsonReader& json) {
    // Each bound is tested on its own and their order is not: (10, -20) passes, (-200, 10) fails.
    const glm::vec2 limits = json.Vector2();
    // The turn compares signed angles, so a bound beyond half a turn could never be reached.
    if (limits.x < -180.0f || limits.x > 180.0f || limits.y < -180.0f || limits.y > 180.0f)
        json.Fail("[min, max] in degrees from -180 to 180");
    return limits;
}

}  // namespace

void PlayerGeneralConfig::Load(const Engine::JsonReader& json, Engine::ResourceStore&) {
    // A new field needs its name here as well as a read below, spelled alike in both places.
    ConfigFields::RejectUnknownFields(
        json, {"throwPower", "throwCoef", "rotationSpeed", "isXRotationInversed",
               "isYRotationInversed", "rotationXLimits", "rotationYLimits", "rubberTensionForceZ",
               "rubberTensionForceY", "rubberTensionDurationIn", "rubberTensionEaseIn",
               "rubberTenstionDurationOut", "rubberTensionEaseOut"});
    _throwPower = ConfigFields::NonNegativeFloat(json["throwPower"]);
    _throwCoef = ConfigFields::NonNegativeFloat(json["throwCoef"]);
    _rotationSpeed = ConfigFields::NonNegativeFloat(json["rotationSpeed"]);
    _isXRotationInversed = json["isXRotationInversed"].Bool();
    _isYRotationInversed = json["isYRotationInversed"].Bool();
    _rotationXLimits = ReadLimits(json["rotationXLimits"]);
    _rotationYLimits = ReadLimits(json["rotationYLimits"]);
    // The offsets carry a direction, so they may be negative, as the default Z of -0.5 is.
    _rubberTensionForceZ = json["rubberTensionForceZ"].Float();
    _rubberTensionForceY = json["rubberTensionForceY"].Float();
    _rubberTensionDurationIn = ConfigFields::NonNegativeFloat(json["rubberTensionDurationIn"]);
    _rubberTensionEaseIn = ConfigFields::Ease(json["rubberTensionEaseIn"]);
    _rubberTenstionDurationOut = ConfigFields::NonNegativeFloat(json["rubberTenstionDurationOut"]);
    _rubberTensionEaseOut = ConfigFields::Ease(json["rubberTensionEaseOut"]);
}

}  // namespace Game
