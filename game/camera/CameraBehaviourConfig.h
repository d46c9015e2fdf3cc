#pragma once
// CameraBehaviourConfig: how the camera behaves while it follows a thrown stickman.

#include "engine/core/ResourceStore.h"

namespace Game {

class CameraBehaviourConfig : public Engine::Asset {
public:
    void Load(const Engine::JsonReader& json, Engine::ResourceStore& store) override;

    // Seconds of scaled game time before the ragdoll camera restores its pose.
    float GetTimeToRestore() const { return _timeToRestore; }

private:
    float _timeToRestore = 0.0f;
};

}  // namespace Game
