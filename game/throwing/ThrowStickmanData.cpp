/*
 * Turns one JSON asset into the hit, punch and placement numbers of a thrown stickman, checking
 * the field names before reading a value.
 */
#include "game/throwing/ThrowStickmanData.h"

#include "game/core/config/ConfigFields.h"

namespace Game {

void ThrowStickmanData::Load(const Engine::JsonReader& json, Engine::ResourceStore&) {
    ConfigFields::RejectUnknownFields(json, {"colliderRadius", "destroyRadius", "punchPower",
                                             "localOffsetOnLaunchPoint", "orderPowerValue"});
    // Zero is refused here, while the destroy radius and punch power below may be zero.
    _colliderRadius = ConfigFields::PositiveFloat(json["colliderRadius"]);
    _destroyRadius = ConfigFields::NonNegativeFloat(json["destroyRadius"]);
    _punchPower = ConfigFields::NonNegativeFloat(json["punchPower"]);
    _localOffsetOnLaunchPoint = json["localOffsetOnLaunchPoint"].Vector3();
    _orderPowerValue = json["orderPowerValue"].Int();
}

}  // namespace Game
