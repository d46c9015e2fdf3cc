#pragma once
// The level flow's sub-configurations: the general rules of a level and its rewards; and the
// files checked whole at start-up: the level data, and the engine's own assets that the game
// ships (the physics layers, the materials and meshes of its looks).

#include "engine/physics/PhysicsSettings.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/core/config/ConfigSections.h"
#include "game/flow/config/GenerallGameConfig.h"
#include "game/flow/config/LevelData.h"
#include "game/flow/config/RewardsConfig.h"

namespace Game {

inline void AddFlowConfiguration(ConfigSections& sections) {
    sections.AddSection<GenerallGameConfig>("generallGameConfig");
    sections.AddSection<RewardsConfig>("rewardsConfig");
    sections.AddChecked<LevelData>();
    sections.AddChecked<Engine::PhysicsSettings>();
    sections.AddChecked<Engine::Material>();
    sections.AddChecked<Engine::Mesh>();
}

}  // namespace Game
