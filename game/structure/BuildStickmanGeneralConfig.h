#pragma once
// BuildStickmanGeneralConfig: the target figures' shared settings (asset
// "BuildStickmanGeneralConfig", reached as Configuration::Get<BuildStickmanGeneralConfig>()).

#include "engine/core/Ref.h"
#include "engine/core/ResourceStore.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "game/core/config/Configuration.h"

namespace Game {

class BuildStickmanGeneralConfig : public Engine::Asset {
public:
    void Load(const Engine::JsonReader& json, Engine::ResourceStore& store) override;

    // Material on being ragdoll: given to every mesh slot of a figure when it turns ragdoll.
    Engine::Material* GetRagdollMaterial() const { return _ragdollMaterial.Get(); }
    // Physics: how a punch is applied to the figure's centre body part.
    Engine::ForceMode GetForceModeOnPunch() const { return _forceModeOnPunch; }

private:
    Engine::Ref<Engine::Material> _ragdollMaterial;
    Engine::ForceMode _forceModeOnPunch = Engine::ForceMode::Impulse;
};

}  // namespace Game
