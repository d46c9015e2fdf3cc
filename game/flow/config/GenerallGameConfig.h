#pragma once
// GenerallGameConfig: the general level settings: when a level counts as complete and how long
// the destruction and the final check wait. Read-only at run time.

#include "engine/core/ResourceStore.h"

namespace Game {

class GenerallGameConfig : public Engine::Asset {
public:
    void Load(const Engine::JsonReader& json, Engine::ResourceStore& store) override;

    // Percent, 1 to 100: the level is complete as soon as the destruction percent reaches it.
    int GetCompleteDestructionPercent() const { return _completeDestructionPercent; }
    // Seconds of scaled game time that stress destruction runs after the player's last hit.
    float GetStressDestructionDuration() const { return _stressDestructionDuration; }
    // Seconds between the rig running empty and the final progress check.
    float GetFinalProgressCheckDelay() const { return _finalProgressCheckDelay; }

private:
    int _completeDestructionPercent = 100;
    float _stressDestructionDuration = 0.0f;
    float _finalProgressCheckDelay = 0.0f;
};

}  // namespace Game
