/*
 * Keeps a graph of pieces joined by bonds and works out which pieces have lost their support and
 * which bonds carry too much. Breaking a bond queues its two ends in _pending, and UpdateIslands
 * later searches from those ends and marks what is cut off as detached. Stress comes from
 * potentials that Sweep relaxes: BondForce reads their differences, BondStress compares the force
 * with the limits, and BreakOverloaded and MostLoadedNode act on the result. BreakOverloaded
 * detaches nothing itself, so UpdateIslands has to follow it. Changes to the graph clear
 * _gravitySettled, without which RelaxGravity would keep an outdated solution.
 */
#include "engine/fracture/SupportGraph.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/core/Errors.h"

namespace Engine {

namespace {
// Over-relaxation speeds the sweeps up on chains; below 2 they still converge.
constexpr float kRelaxation = 1.5f;
// A sweep that moves no potential by more than this share of the largest one has settled it.
constexpr float kSettledShare = 1e-6f;
}  // namespace

// ---- building ----------------------------------------------------------------------------

int SupportGraph::AddNode(const glm::vec3& position, float mass, bool support) {
    Node node;
    node.position = position;
    node.mass = mass;
    node.support = support;
    _nodes.push_back(node);
    // These arrays are indexed by node and must grow together with _nodes. A stamp of 0 means
    // never visited, because both counters are raised before a search compares against them.
    _bondsOf.emplace_back();
    _visitStamp.push_back(0);
    _supportedStamp.push_back(0);
    _gravityPotential.emplace_back(0.0f);
    _impactPotential.emplace_back(0.0f);
    _load.emplace_back(0.0f);
    _gravitySettled = false;
    return NodeCount() - 1;
}

int SupportGraph::AddBond(int a, int b, float area, const glm::vec3& centre,
                          const glm::vec3& normal) {
    if (a < 0 || b < 0 || a >= NodeCount() || b >= NodeCount() || a == b)
        throw InvalidOperationError("SupportGraph::AddBond: join two different existing nodes");
    Bond bond;
    bond.a = a;
    bond.b = b;
    // The floor keeps the division by area in BondStress finite and the conductance above 0, even
    // for a face of no area.
    bond.area = std::max(area, 1e-6f);
    bond.centre = centre;
    const float length = glm::length(normal);
    // A zero normal cannot be normalised without producing NaN, so it falls back to straight up.
    bond.normal = length > 0.0f ? normal / length : glm::vec3(0, 1, 0);
    const float distance = glm::length(_nodes[Index(b)].position - _nodes[Index(a)].position);
    // An area of 0.5 between nodes 2 m apart conducts 0.25. Nodes at the same place count as 1 mm
    // apart, which avoids a division by zero.
    bond.conductance = bond.area / std::max(distance, 1e-3f);
    _bonds.push_back(bond);
    const int index = BondCount() - 1;
    _bondsOf[Index(a)].push_back(index);
    _bondsOf[Index(b)].push_back(index);
    _gravitySettled = false;
    return index;
}

void SupportGraph::Clear() {
    *this = SupportGraph();
}

bool SupportGraph::IsStanding(int node) const {
    const Node& n = _nodes[Index(node)];
    return !n.removed && !n.detached;
}

// ---- changes -----------------------------------------------------------------------------

void SupportGraph::RemoveNode(int node) {
    Node& n = _nodes[Index(node)];
    if (n.removed)
        return;
    n.removed = true;
    _gravitySettled = false;
    // BreakBond queues this node along with its neighbours. UpdateIslands skips it because it no
    // longer stands, so only the neighbours start searches.
    for (int bond : _bondsOf[Index(node)])
        BreakBond(bond);
    // Sweep measures its tolerance against the largest potential of all nodes, so a leftover value
    // here could make it call the solution settled too early.
    _gravityPotential[Index(node)] = glm::vec3(0.0f);
}

void SupportGraph::BreakBond(int bond) {
    Bond& b = _bonds[Index(bond)];
    if (b.broken)
        return;
    b.broken = true;
    _gravitySettled = false;
    // Either side may have lost its support, so both ends are queued. The early return above keeps
    // a bond from being queued twice.
    _pending.push_back(b.a);
    _pending.push_back(b.b);
}

// ---- islands -----------------------------------------------------------------------------

std::vector<std::vector<int>> SupportGraph::UpdateIslands(std::vector<int>* examined) {
    std::vector<std::vector<int>> clusters;
    std::vector<int> pending;
    // Taking the list over empties _pending, so HasPendingChanges turns false and the next call
    // starts from new breaks only.
    pending.swap(_pending);
    // Raising the counter outdates all supported stamps of earlier calls at once, with no array to
    // clear.
    ++_update;
    std::vector<int> visited;
    std::deque<int> queue;
    // Example: in the chain 0-1-2-3 with node 0 a support, breaking bond 1-2 queues 1 and 2. The
    // search from 1 reaches 0 and stamps both as supported. The search from 2 finds 3, runs out of
    // nodes, and yields the cluster 2, 3.
    for (int start : pending) {
        if (!IsStanding(start) || _supportedStamp[Index(start)] == _update)
            continue;
        // Every node of a finished search is either known supported or detached, so a start
        // visited by an earlier search is skipped by the test above.
        ++_search;
        visited.clear();
        queue.assign(1, start);
        _visitStamp[Index(start)] = _search;
        bool supported = false;
        while (!queue.empty()) {
            const int node = queue.front();
            queue.pop_front();
            visited.push_back(node);
            if (_nodes[Index(node)].support || _supportedStamp[Index(node)] == _update) {
                supported = true;
                break;
            }
            for (int bond : _bondsOf[Index(node)]) {
                const Bond& b = _bonds[Index(bond)];
                if (b.broken)
                    continue;
                const int other = b.a == node ? b.b : b.a;
                if (_visitStamp[Index(other)] == _search || !IsStanding(other))
                    continue;
                // Marked when queued, not when taken, so a node reachable over several bonds
                // enters the queue once.
                _visitStamp[Index(other)] = _search;
                queue.push_back(other);
            }
        }
        // Nodes queued but not yet taken are reached from the support too.
        for (int node : queue)
            visited.push_back(node);
        // A later search may stop at a node that an earlier one already reported, hence the lookup
        // before adding. It is linear in the length of the list.
        if (examined != nullptr)
            for (int node : visited)
                if (std::find(examined->begin(), examined->end(), node) == examined->end())
                    examined->push_back(node);
        if (supported) {
            for (int node : visited)
                _supportedStamp[Index(node)] = _update;
            continue;
        }
        // BreakBond cleared this already, but RelaxGravity may have run since and set it again
        // with these nodes still in the solution.
        _gravitySettled = false;
        for (int node : visited) {
            _nodes[Index(node)].detached = true;
            // With no support to hold them, the potentials of a loaded cluster grow from sweep to
            // sweep, and a large leftover would loosen the tolerance in Sweep.
            _gravityPotential[Index(node)] = glm::vec3(0.0f);
        }
        clusters.push_back(visited);
    }
    return clusters;
}

// Looks at removed nodes and broken bonds but not at the detached flag, so clusters that
// UpdateIslands has already reported appear here too. It changes no marks and can be called
// between updates.
std::vector<SupportGraph::Island> SupportGraph::ComputeIslands() const {
    std::vector<Island> islands;
    std::vector<char> seen(_nodes.size(), 0);
    for (int start = 0; start < NodeCount(); ++start) {
        if (seen[Index(start)] || _nodes[Index(start)].removed)
            continue;
        Island island;
        std::deque<int> queue{start};
        seen[Index(start)] = 1;
        while (!queue.empty()) {
            const int node = queue.front();
            queue.pop_front();
            island.nodes.push_back(node);
            island.supported = island.supported || _nodes[Index(node)].support;
            for (int bond : _bondsOf[Index(node)]) {
                const Bond& b = _bonds[Index(bond)];
                const int other = b.a == node ? b.b : b.a;
                if (b.broken || seen[Index(other)] || _nodes[Index(other)].removed)
                    continue;
                seen[Index(other)] = 1;
                queue.push_back(other);
            }
        }
        // The search meets nodes in bond order, so sorting is what gives the increasing order.
        std::sort(island.nodes.begin(), island.nodes.end());
        islands.push_back(std::move(island));
    }
    return islands;
}

// ---- stress ------------------------------------------------------------------------------

bool SupportGraph::Sweep(std::vector<glm::vec3>& potential, const std::vector<glm::vec3>& load,
                         int iterations, bool judge) const {
    // Judged on the last sweep only, against the largest potential before the sweeps.
    float tolerance2 = 0.0f;
    // Lengths are compared squared, so the share is squared too: a largest potential of 2 allows a
    // move of 2e-6, or 4e-12 squared. When all potentials are 0 the tolerance is 0, and only a
    // sweep without any movement counts as settled.
    if (judge) {
        for (const glm::vec3& p : potential)
            tolerance2 = std::max(tolerance2, glm::dot(p, p));
        tolerance2 *= kSettledShare * kSettledShare;
    }
    bool still = false;
    // Supports hold potential 0; every other standing node balances its load against the
    // forces its bonds pass on: sum over bonds of c (p_node - p_other) = load.
    for (int iteration = 0; iteration < iterations; ++iteration) {
        const bool last = judge && iteration + 1 == iterations;
        // Starts true on the judged sweep, and one node that moves too far turns it false for
        // good. With no iterations the result stays false.
        still = last;
        for (int node = 0; node < NodeCount(); ++node) {
            const Node& n = _nodes[Index(node)];
            if (n.support || !IsStanding(node))
                continue;
            float conductance = 0.0f;
            glm::vec3 pulled(0.0f);
            for (int bond : _bondsOf[Index(node)]) {
                const Bond& b = _bonds[Index(bond)];
                if (b.broken)
                    continue;
                // Potentials are updated in place, so neighbours earlier in node order already
                // contribute this sweep's values.
                const int other = b.a == node ? b.b : b.a;
                conductance += b.conductance;
                pulled += b.conductance * potential[Index(other)];
            }
            // A node without intact bonds has nothing to balance against, and the division below
            // would be by zero.
            if (conductance <= 0.0f)
                continue;
            // Example along one axis: a load of 10 on one bond of conductance 2 to a support
            // balances at 5. Starting from 0, the over-relaxed steps give 7.5, 3.75, 5.625 and so
            // on towards 5, where the bond force is 2 * 5 = 10, the whole load.
            const glm::vec3 balanced = (load[Index(node)] + pulled) / conductance;
            const glm::vec3 before = potential[Index(node)];
            potential[Index(node)] += kRelaxation * (balanced - before);
            if (last) {
                const glm::vec3 moved = potential[Index(node)] - before;
                still = still && glm::dot(moved, moved) <= tolerance2;
            }
        }
    }
    return still;
}

void SupportGraph::RelaxGravity(const glm::vec3& gravity, int iterations) {
    if (_gravitySettled && gravity == _settledGravity)
        return;
    // _load is shared with SolveImpact, so it is refilled for all nodes here.
    for (int node = 0; node < NodeCount(); ++node)
        _load[Index(node)] = _nodes[Index(node)].mass * gravity;
    // The potentials are not reset, so each call carries on from the last one and a small budget
    // of sweeps adds up over several calls.
    _gravitySettled = Sweep(_gravityPotential, _load, iterations, true);
    _settledGravity = gravity;
}

// The result fits the graph as it stands during this call: bonds broken afterwards do not change
// the impact potentials until the next solve.
void SupportGraph::SolveImpact(int node, const glm::vec3& force, int iterations) {
    // Cleared before the node is checked, so a node that is out of range or not standing leaves no
    // trace of an earlier impact.
    std::fill(_impactPotential.begin(), _impactPotential.end(), glm::vec3(0.0f));
    std::fill(_load.begin(), _load.end(), glm::vec3(0.0f));
    _hasImpact = node >= 0 && node < NodeCount() && IsStanding(node);
    if (!_hasImpact)
        return;
    // A load on a support gives no bond any force, because Sweep leaves supports at 0.
    _load[Index(node)] = force;
    // At least one sweep per bond away from the load that is to feel it.
    Sweep(_impactPotential, _load, std::max(iterations, 1), false);
}

void SupportGraph::ClearImpact() {
    _hasImpact = false;
    std::fill(_impactPotential.begin(), _impactPotential.end(), glm::vec3(0.0f));
}

glm::vec3 SupportGraph::BondForce(int bond) const {
    const Bond& b = _bonds[Index(bond)];
    if (b.broken)
        return glm::vec3(0.0f);
    // Load runs from the higher potential to the lower, so the force is positive when a passes it
    // to b.
    glm::vec3 difference = _gravityPotential[Index(b.a)] - _gravityPotential[Index(b.b)];
    if (_hasImpact)
        difference += _impactPotential[Index(b.a)] - _impactPotential[Index(b.b)];
    return b.conductance * difference;
}

float SupportGraph::BondStress(int bond, const Limits& limits) const {
    const Bond& b = _bonds[Index(bond)];
    if (b.broken)
        return 0.0f;
    const glm::vec3 force = BondForce(bond);
    // Positive: node a presses on node b along the normal from a to b.
    const float along = glm::dot(force, b.normal);
    const float across = glm::length(force - along * b.normal);
    // At most one of compression and tension is above 0. Example: a pull of 30 N on an area of 0.5
    // with a tension limit of 20 gives 30 / 10 = 3, well past breaking. The limits are divisors
    // and must be above 0.
    const float compression = std::max(along, 0.0f) / (b.area * limits.compression);
    const float tension = std::max(-along, 0.0f) / (b.area * limits.tension);
    const float shear = across / (b.area * limits.shear);
    return std::max({compression, tension, shear});
}

float SupportGraph::NodeStress(int node, const Limits& limits) const {
    float stress = 0.0f;
    for (int bond : _bondsOf[Index(node)])
        stress = std::max(stress, BondStress(bond, limits));
    return stress;
}

std::vector<int> SupportGraph::BreakOverloaded(const Limits& limits) {
    // Judge every bond on the same solution first: breaking one must not spare another.
    std::vector<int> overloaded;
    for (int bond = 0; bond < BondCount(); ++bond) {
        const Bond& b = _bonds[Index(bond)];
        // Bonds of detached pieces are left alone, since Sweep no longer solves for their nodes.
        if (!b.broken && IsStanding(b.a) && IsStanding(b.b) && BondStress(bond, limits) >= 1.0f)
            overloaded.push_back(bond);
    }
    for (int bond : overloaded)
        BreakBond(bond);
    return overloaded;
}

int SupportGraph::MostLoadedNode(const Limits& limits) const {
    int best = -1;
    float bestStress = 1.0f;
    for (int node = 0; node < NodeCount(); ++node) {
        if (_nodes[Index(node)].support || !IsStanding(node))
            continue;
        const float stress = NodeStress(node, limits);
        // The second test lets a stress of exactly 1 become the first candidate; after that only a
        // strictly higher one wins. Stresses of 1, 1, 1.4 and 1.4 pick the third node.
        if (stress > bestStress || (best < 0 && stress >= bestStress)) {
            best = node;
            bestStress = stress;
        }
    }
    return best;
}

}  // namespace Engine
