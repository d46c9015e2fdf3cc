#pragma once
// FractureSettings: the destruction kit's tuning, loaded from content/config/FractureSettings.json
// (an asset of class "FractureSettings"; see docs/config-format.md). Defaults are the shipped
// values.

namespace Engine {

struct FractureSettings {
    // Two pieces' bounds closer than this (metres) are bonded.
    float gapTolerance = 0.05f;
    // A dynamic body hitting a fixed piece with more than this impulse (N·s) activates it.
    float impactThreshold = 6.0f;
    // Stress destruction: bonds broken per second at most, and the solver's iteration budget
    // per physics step.
    float stressBreaksPerSecond = 6.0f;
    int solverIterations = 8;
};

}  // namespace Engine
