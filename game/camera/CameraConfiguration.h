/*
 * Registers the camera's settings class as a configuration section, from which the ragdoll view
 * takes its delay.
 */
#pragma once
// The camera's sub-configuration.

#include "game/camera/CameraBehaviourConfig.h"
#include "game/core/config/ConfigSections.h"

namespace Game {

inline void AddCameraConfiguration(ConfigSections& sections) {
    sections.AddSection<CameraBehaviourConfig>("cameraBehaviourConfig");
}

}  // namespace Game
