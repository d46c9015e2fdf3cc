#include "game/throwing/ThrowStickmanData.h"

#include "game/core/config/ConfigFields.h"
#include "game/throwing/detail/ThrowingFields.h"

namespace Game {

void ThrowStickmanData::Load(const Engine::JsonReader& json, Engine::ResourceStore&) {
    ConfigFields::RejectUnknownFields(json, {"colliderRadius", "destroyRadius", "punchPower",
                                             "localOffsetOnLaunchPoint", "orderPowerValue"});
    _colliderRadius = ThrowingFields::Positive(json["colliderRadius"]);
    _destroyRadius = ConfigFields::NonNegativeFloat(json["destroyRadius"]);
    _punchPower = ConfigFields::NonNegativeFloat(json["punchPower"]);
    _localOffsetOnLaunchPoint = ThrowingFields::Vec3(json["localOffsetOnLaunchPoint"]);
    _orderPowerValue = json["orderPowerValue"].Int();
}

}  // namespace Game
