#pragma once
// SupportGraph: the destruction kit's model of one block, free of components and physics, so
// that every rule it decides can be checked on a handful of nodes.
//
// Nodes are pieces: a position (metres, world space), a mass (kg) and a support flag; supports
// are anchored and carry any load. Bonds join two nodes, with the area (m²), centre and normal
// (unit, from the first node towards the second) of the face they share.
//
// Islands. A node that has lost every path of intact bonds to a support is detached; the nodes
// cut off together form a cluster. UpdateIslands() finds the clusters made by the changes since
// its last call by searching only from the ends of the bonds that broke, and stops a search as
// soon as it reaches a node known to be supported, so its cost follows the damage, not the size
// of the block. A detached node stays detached; a cluster is found once.
//
// Stress. Loads (gravity on every node, impacts on one) travel to the supports through the
// bonds. The solver treats the graph as a network whose bonds conduct in proportion to their
// area over their length: a potential per node, relaxed by Gauss-Seidel sweeps in node order
// with a fixed iteration budget, gives each bond the force one end passes to the other. On a
// chain that is exactly the weight carried; where paths share the load, stiffer paths carry
// more. A bond's force splits along its normal (compression or tension) and across it (shear);
// each, over the bond's area, is compared with its limit. The gravity solution is kept and
// refined from step to step; an impact is solved on its own, from rest, and added to it.
//
// Everything here is deterministic: the same calls in the same order give the same results.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

class SupportGraph {
public:
    // Newtons per square metre of bond area that a bond stands before it breaks.
    struct Limits {
        float compression = 1.0f;
        float tension = 1.0f;
        float shear = 1.0f;
    };

    struct Node {
        glm::vec3 position{0.0f};
        float mass = 1.0f;
        bool support = false;
        // Taken out of the graph (its piece activated or gone); its bonds are broken.
        bool removed = false;
        // Cut off from every support and reported in a cluster.
        bool detached = false;
    };

    struct Bond {
        int a = 0;
        int b = 0;
        float area = 0.0f;
        glm::vec3 centre{0.0f};
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        bool broken = false;
        // How readily load crosses the bond: its area over the distance between its nodes.
        float conductance = 0.0f;
    };

    // An island of the graph as a full search finds it, its nodes in increasing order.
    struct Island {
        std::vector<int> nodes;
        bool supported = false;
    };

    // ---- building ------------------------------------------------------------------------
    int AddNode(const glm::vec3& position, float mass, bool support);
    // `normal` points from `a` towards `b`; it is normalised here.
    int AddBond(int a, int b, float area, const glm::vec3& centre, const glm::vec3& normal);
    void Clear();

    int NodeCount() const { return static_cast<int>(_nodes.size()); }
    int BondCount() const { return static_cast<int>(_bonds.size()); }
    const Node& GetNode(int node) const { return _nodes[Index(node)]; }
    const Bond& GetBond(int bond) const { return _bonds[Index(bond)]; }
    // The bonds of a node, broken or not, in the order they were added.
    const std::vector<int>& BondsOf(int node) const { return _bondsOf[Index(node)]; }
    // A node that is neither removed nor detached.
    bool IsStanding(int node) const;

    // ---- changes -------------------------------------------------------------------------
    // Takes the node out and breaks its bonds. Removing a removed node does nothing.
    void RemoveNode(int node);
    void BreakBond(int bond);
    // Whether bonds broke since the last UpdateIslands.
    bool HasPendingChanges() const { return !_pending.empty(); }

    // ---- islands -------------------------------------------------------------------------
    // The clusters cut off by the changes since the last call, each in the order the search
    // met its nodes, in the order of the changes. `examined`, if given, receives every standing
    // node a search visited (the clusters' nodes included), each once.
    std::vector<std::vector<int>> UpdateIslands(std::vector<int>* examined = nullptr);
    // Every island of the nodes not removed, found from scratch (for checks and diagnostics).
    std::vector<Island> ComputeIslands() const;

    // ---- stress --------------------------------------------------------------------------
    // Relaxes the kept gravity solution by `iterations` sweeps (acceleration in m/s²). Once a
    // sweep changes nothing, the solution is exact for this graph and gravity: later calls do
    // nothing until the graph changes.
    void RelaxGravity(const glm::vec3& gravity, int iterations);
    // Solves one impact load (newtons, at `node`) from rest with `iterations` sweeps; its
    // forces are added to the gravity ones until ClearImpact.
    void SolveImpact(int node, const glm::vec3& force, int iterations);
    void ClearImpact();

    // Newtons that node `a` of the bond passes to node `b` (zero for a broken bond).
    glm::vec3 BondForce(int bond) const;
    // The bond's load over what it stands: its largest ratio of stress to limit (1 or more
    // breaks it).
    float BondStress(int bond, const Limits& limits) const;
    // A node's load: the largest stress of its intact bonds.
    float NodeStress(int node, const Limits& limits) const;
    // Breaks every intact bond whose stress is 1 or more; returns them in bond order.
    std::vector<int> BreakOverloaded(const Limits& limits);
    // The standing non-support node of highest stress, if that stress is 1 or more (ties go to
    // the lower node); -1 when none is.
    int MostLoadedNode(const Limits& limits) const;

private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
    // With `judge`, true when its last sweep moved no potential by more than a millionth of
    // the largest one; without, false and no cost for the judging.
    bool Sweep(std::vector<glm::vec3>& potential, const std::vector<glm::vec3>& load,
               int iterations, bool judge) const;

    std::vector<Node> _nodes;
    std::vector<Bond> _bonds;
    std::vector<std::vector<int>> _bondsOf;
    // Ends of bonds broken since the last UpdateIslands, in order.
    std::vector<int> _pending;
    // Search marks: a node was visited in search `_search` when its stamp equals it, and is
    // known supported in update `_update` when that stamp equals it.
    std::vector<std::uint32_t> _visitStamp;
    std::vector<std::uint32_t> _supportedStamp;
    std::uint32_t _search = 0;
    std::uint32_t _update = 0;

    std::vector<glm::vec3> _gravityPotential;
    std::vector<glm::vec3> _impactPotential;
    std::vector<glm::vec3> _load;
    bool _hasImpact = false;
    // The gravity solution is a fixed point of the sweep for this gravity; any change to the
    // graph clears it.
    bool _gravitySettled = false;
    glm::vec3 _settledGravity{0.0f};
};

}  // namespace Engine
