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
// free-standing node through the bonds (a fixed iteration budget), and at the configured rate the
// piece whose bonds are loaded furthest past their weakened limits breaks (it is activated with
// a connectivity check), so that the most loaded, top-heavy pieces go first and the block
// crumbles over a few seconds; supports never break this way. StartStressDestruction while
// running restarts nothing; StopStressDestruction ends it at once.
//
// Impacts. A piece hit by a dynamic body (FractureRigid) hands the hit to its block: the impulse,
// as a force over the physics step, is spread through the graph from the piece's node on top of
// gravity, bonds past their limits break wherever they are, and a hit over the impact threshold
// activates the piece itself; then the islands are checked once.
//
// Tuning (thresholds, rates, tolerances) comes from FractureSettings: the content's
// FractureSettings asset, read when the block wakes, unless SetSettings gave other values first.
//
// Pieces are the FractureRigid components below this object whose nearest block is this one;
// a FractureRigid on this object itself is not a piece. A piece destroyed while fixed leaves the
// graph at once; the pieces it held up are reported at the block's next physics step.
// Everything the block decides happens in a fixed order (pieces in hierarchy order, hits in
// contact order), so the same run activates the same pieces in the same order.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/fracture/FractureSettings.h"
#include "engine/fracture/SupportGraph.h"

namespace Engine {

struct Collision;
class FractureRigid;
class FractureConnectivity;

struct FractureShard {
    Ref<FractureRigid> rigid;  // may read empty once the piece's object is gone
};

struct FractureCluster {
    std::vector<FractureShard> shards;
};

using FractureReportHandler = Delegate<void(
    FractureConnectivity&, const std::vector<FractureShard>&, const std::vector<FractureCluster>&)>;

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
    void SetSettings(const FractureSettings& settings) {
        _settings = settings;
        _settingsGiven = true;
    }

    // Builds the graph again from the pieces' current bounds (fixed pieces only).
    void Rebuild();
    std::vector<FractureRigid*> Pieces() const;
    int FixedPieceCount() const;
    int FreePieceCount() const;

    // The block's support graph: node i is the piece NodePiece(i) (empty once it is gone).
    const SupportGraph& Graph() const { return _graph; }
    FractureRigid* NodePiece(int node) const;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    friend class FractureRigid;

    // From the pieces.
    void HandleImpact(FractureRigid& piece, const Collision& collision);
    void RemovePiece(int node);
    void PieceGone(int node);
    // Finds the islands cut off by the changes so far and reports them.
    void CheckConnectivity();
    SupportGraph::Limits Limits(float scale) const;
    glm::vec3 Gravity() const;

    FractureSettings _settings;
    bool _settingsGiven = false;
    bool _stressRunning = false;
    // Breaks owed by stress destruction: grows by the rate each step, spent one per break.
    float _stressBudget = 0.0f;
    // A fixed piece was destroyed: its neighbours are checked at the next physics step.
    bool _checkDue = false;
    SupportGraph _graph;
    std::vector<Ref<FractureRigid>> _nodePieces;
};

}  // namespace Engine
