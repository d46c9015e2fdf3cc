#pragma once
// FractureSettings: the destruction kit's tuning, loaded from content/config/FractureSettings.json
// (an asset of class "FractureSettings"; see docs/config-format.md and FractureSettingsAsset.h).
// Defaults are the shipped values.

namespace Engine {

struct FractureSettings {
    // Two pieces' bounds closer than this (metres) are bonded.
    float gapTolerance = 0.05f;
    // A dynamic body hitting a fixed piece with more than this impulse (N·s) activates it.
    float impactThreshold = 6.0f;
    // Stress destruction: pieces broken per second at most, and the solver's iteration budget
    // per physics step (also per impact).
    float stressBreaksPerSecond = 6.0f;
    int solverIterations = 8;
    // What a bond stands, in newtons per square metre of its area, before it breaks: pressed
    // together along its normal, pulled apart, and sheared across it. Gravity alone stays far
    // below these; a hard hit spreads through the bonds and breaks the weak ones near it.
    float compressionLimit = 50000.0f;
    float tensionLimit = 15000.0f;
    float shearLimit = 15000.0f;
    // While stress destruction runs the limits are multiplied by this (0 to 1], so that pieces
    // carrying others give way one after another.
    float stressWeakening = 0.002f;
};

}  // namespace Engine
