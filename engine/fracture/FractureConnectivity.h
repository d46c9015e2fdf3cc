#pragma once
// FractureConnectivity: one block of the destruction kit, on the block's root object. It owns the
// support graph of the FractureRigid pieces below it: a node per piece (pieces whose bounds meet
// a FractureUnyielding zone of the block are supports, of infinite mass), a bond between two
// pieces whose bounds touch within the gap tolerance. The graph is built when the block starts
// (or on Rebuild) and changes only when pieces activate; islands are then recomputed from the
// changed bonds only.
//
// Reports. Whenever a connectivity check finds pieces that lost every path to a support, the kit
// raises the global report once, with the block, the shards (every piece examined) and the
// clusters (each island cut off, with its shards). Listeners decide what to do; the game
// activates every piece of every cluster.
//
// Stress destruction. While running, each physics step the solver spreads gravity on every
// free-standing node through the bonds (a fixed iteration budget) and breaks bonds past their
// weakened limits at the configured rate, so that the most loaded, top-heavy pieces go first and
// the block crumbles over a few seconds. StartStressDestruction while running restarts nothing;
// StopStressDestruction ends it at once.
//
// Tuning (thresholds, rates, tolerances) comes from FractureSettings, loaded from content.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/fracture/FractureSettings.h"

namespace Engine {

class FractureRigid;
class FractureConnectivity;

struct FractureShard {
    Ref<FractureRigid> rigid;  // may read empty once the piece's object is gone
};

struct FractureCluster {
    std::vector<FractureShard> shards;
};

using FractureReportHandler = Delegate<void(FractureConnectivity&, const std::vector<FractureShard>&,
                                            const std::vector<FractureCluster>&)>;

class FractureConnectivity : public Component {
public:
    // The global report, shared by every block of the engine.
    static CallbackList<FractureConnectivity&, const std::vector<FractureShard>&,
                        const std::vector<FractureCluster>&>&
    OnReport();

    void StartStressDestruction();
    void StopStressDestruction();
    bool IsStressDestructionRunning() const { return _stressRunning; }

    const FractureSettings& Settings() const { return _settings; }
    void SetSettings(const FractureSettings& settings) { _settings = settings; }

    // Builds the graph again from the pieces' current bounds (fixed pieces only).
    void Rebuild();
    std::vector<FractureRigid*> Pieces() const;
    int FixedPieceCount() const;
    int FreePieceCount() const;

    void Start() override;
    void FixedUpdate() override;

private:
    friend class FractureRigid;

    FractureSettings _settings;
    bool _stressRunning = false;
};

}  // namespace Engine
