#pragma once
// The physics module's part of the engine's frame, from inside the frame loop.
//
// Added after every other module, so its hooks run last in each phase: its fixed-step tweens
// mark the start of the simulate phase, its simulate hook the end of it, and its contact hook
// the end of the contact delivery. No module but Physics simulates or delivers contacts.

#include "bench/BenchStats.h"
#include "engine/core/GameEngine.h"

namespace Bench {

class PhysicsPhaseProbe final : public Engine::EngineModule {
public:
    void FixedStepTweens(float) override { _mark = CpuMilliseconds(); }
    void Simulate(float) override {
        const double now = CpuMilliseconds();
        simulate += now - _mark;
        _mark = now;
        ++steps;
    }
    void DeliverContacts() override { contacts += CpuMilliseconds() - _mark; }

    void Reset() {
        simulate = contacts = 0.0;
        steps = 0;
    }
    // CPU milliseconds of the simulate phase and the contact delivery together.
    double Physics() const { return simulate + contacts; }

    double simulate = 0.0;
    double contacts = 0.0;
    int steps = 0;

private:
    double _mark = 0.0;
};

}  // namespace Bench
