// The support graph on its own: islands found from the changes match a search from scratch,
// loads reach the supports as the statics say, and overloaded bonds and pieces are picked in a
// fixed order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/fracture/SupportGraph.h"

namespace Testing {
namespace {

using Engine::SupportGraph;

const glm::vec3 kGravity{0.0f, -9.81f, 0.0f};

// A small graph described by its supports and bonds; node i sits at (i, 0, 0) unless given.
struct Layout {
    int nodes;
    std::vector<int> supports;
    std::vector<std::pair<int, int>> bonds;
};

SupportGraph Build(const Layout& layout) {
    SupportGraph graph;
    for (int i = 0; i < layout.nodes; ++i)
        graph.AddNode(
            {static_cast<float>(i), 0, 0}, 1.0f,
            std::find(layout.supports.begin(), layout.supports.end(), i) != layout.supports.end());
    for (auto [a, b] : layout.bonds)
        graph.AddBond(a, b, 1.0f, {}, {1, 0, 0});
    return graph;
}

// A column of `height` unit boxes on a support: node 0 at the bottom.
SupportGraph Column(int height) {
    SupportGraph graph;
    for (int i = 0; i < height; ++i)
        graph.AddNode({0, static_cast<float>(i), 0}, 1.0f, i == 0);
    for (int i = 0; i + 1 < height; ++i)
        graph.AddBond(i, i + 1, 1.0f, {0, i + 0.5f, 0}, {0, 1, 0});
    return graph;
}

std::vector<int> Sorted(std::vector<int> nodes) {
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

// One change: a node removed (bond < 0) or a bond broken.
struct Change {
    int node = -1;
    int bond = -1;
};

// Applies the changes one at a time and compares, after each, what the graph found from the
// changed bonds with a search of the whole graph.
void ExpectIncrementalMatchesFull(SupportGraph& graph, const std::vector<Change>& changes) {
    std::set<std::vector<int>> reported;
    for (std::size_t step = 0; step < changes.size(); ++step) {
        SCOPED_TRACE("after change " + std::to_string(step));
        const Change& change = changes[step];
        if (change.node >= 0)
            graph.RemoveNode(change.node);
        else
            graph.BreakBond(change.bond);
        const std::vector<std::vector<int>> clusters = graph.UpdateIslands();
        const std::vector<SupportGraph::Island> islands = graph.ComputeIslands();
        std::set<std::vector<int>> unsupported;
        for (const SupportGraph::Island& island : islands)
            if (!island.supported)
                unsupported.insert(island.nodes);
        // A new cluster is exactly an unsupported island of the graph as it is now, and none
        // is reported twice.
        for (const std::vector<int>& cluster : clusters) {
            const std::vector<int> nodes = Sorted(cluster);
            EXPECT_TRUE(unsupported.count(nodes)) << "cluster is not a whole unsupported island";
            EXPECT_TRUE(reported.insert(nodes).second) << "cluster reported twice";
        }
        // Every node off the supports is detached, and no other.
        for (int node = 0; node < graph.NodeCount(); ++node) {
            if (graph.GetNode(node).removed)
                continue;
            bool cutOff = false;
            for (const std::vector<int>& island : unsupported)
                cutOff = cutOff || std::find(island.begin(), island.end(), node) != island.end();
            EXPECT_EQ(graph.GetNode(node).detached, cutOff) << "node " << node;
        }
    }
}

TEST(SupportGraphTest, IslandsFoundFromTheChangesMatchAFullSearch) {
    struct Case {
        const char* name;
        Layout layout;
        std::vector<Change> changes;
    };
    const Case cases[] = {
        {"column loses its middle", {4, {0}, {{0, 1}, {1, 2}, {2, 3}}}, {{2, -1}, {1, -1}}},
        {"ring held at two points",
         {6, {0, 3}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}}},
         {{-1, 1}, {-1, 4}, {-1, 0}}},
        {"3x3 wall on its bottom row",
         {9,
          {0, 1, 2},
          {{0, 3}, {1, 4}, {2, 5}, {3, 4}, {4, 5}, {3, 6}, {4, 7}, {5, 8}, {6, 7}, {7, 8}}},
         {{4, -1}, {3, -1}, {5, -1}, {7, -1}}},
        {"one removal cuts two arms off", {5, {0}, {{0, 1}, {1, 2}, {1, 3}, {3, 4}}}, {{1, -1}}},
        {"a support itself goes", {4, {0, 3}, {{0, 1}, {1, 2}, {2, 3}}}, {{0, -1}, {3, -1}}},
        {"a cut-off cluster splits again",
         {5, {0}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
         {{1, -1}, {3, -1}, {-1, 1}}},
        {"nothing left to cut", {2, {0}, {{0, 1}}}, {{1, -1}, {0, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SupportGraph graph = Build(c.layout);
        ExpectIncrementalMatchesFull(graph, c.changes);
    }
}

TEST(SupportGraphTest, IslandsMatchAFullSearchOnALargerSeededGraph) {
    // A lattice with random extra bonds and random damage; the seed fixes it.
    std::uint32_t state = 12345u;
    auto next = [&](int range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
    };
    Layout layout{30, {0, 1, 2, 3, 4}, {}};
    for (int i = 0; i < 30; ++i) {
        if (i % 5 != 4)
            layout.bonds.push_back({i, i + 1});
        if (i + 5 < 30)
            layout.bonds.push_back({i, i + 5});
    }
    for (int extra = 0; extra < 8; ++extra) {
        const int a = next(30);
        const int b = next(30);
        if (a != b)
            layout.bonds.push_back({a, b});
    }
    SupportGraph graph = Build(layout);
    std::vector<Change> changes;
    for (int i = 0; i < 25; ++i) {
        if (next(3) == 0)
            changes.push_back({next(30), -1});
        else
            changes.push_back({-1, next(graph.BondCount())});
    }
    ExpectIncrementalMatchesFull(graph, changes);
}

TEST(SupportGraphTest, ClusterListsItsNodesAndTheSearchNamesWhatItExamined) {
    SupportGraph graph = Column(4);
    graph.RemoveNode(1);
    std::vector<int> examined;
    const auto clusters = graph.UpdateIslands(&examined);
    ASSERT_EQ(clusters.size(), 1u);
    EXPECT_EQ(Sorted(clusters[0]), (std::vector<int>{2, 3}));
    // The support's side was searched from the broken bond too, and stopped at the support.
    EXPECT_EQ(Sorted(examined), (std::vector<int>{0, 2, 3}));
    EXPECT_FALSE(graph.HasPendingChanges());
    EXPECT_TRUE(graph.UpdateIslands().empty()) << "nothing changed since";
}

TEST(SupportGraphTest, GravityReachesTheSupportsAsTheWeightEachBondCarries) {
    struct Case {
        const char* name;
        glm::vec3 offset;                   // of the free node from the support
        glm::vec3 normal;                   // of the bond, from the support towards the free node
        float compression, tension, shear;  // expected stress with limits of 1 N/m² over 1 m²
    };
    const float w = 9.81f;
    const Case cases[] = {
        {"standing on it", {0, 1, 0}, {0, 1, 0}, w, 0, 0},
        {"hanging below it", {0, -1, 0}, {0, -1, 0}, 0, w, 0},
        {"held at its side", {1, 0, 0}, {1, 0, 0}, 0, 0, w},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SupportGraph graph;
        graph.AddNode({0, 0, 0}, 1.0f, true);
        graph.AddNode(c.offset, 1.0f, false);
        graph.AddBond(0, 1, 1.0f, 0.5f * c.offset, c.normal);
        graph.RelaxGravity(kGravity, 20);
        // Node 1 pushes its weight into the support: along the bond from 1 to 0.
        EXPECT_NEAR(glm::length(graph.BondForce(0)), w, 1e-3f);
        const float huge = 1e9f;
        EXPECT_NEAR(graph.BondStress(0, {1, huge, huge}), c.compression, 1e-3f);
        EXPECT_NEAR(graph.BondStress(0, {huge, 1, huge}), c.tension, 1e-3f);
        EXPECT_NEAR(graph.BondStress(0, {huge, huge, 1}), c.shear, 1e-3f);
    }
}

TEST(SupportGraphTest, AColumnsBondsCarryEverythingAboveThem) {
    SupportGraph graph = Column(4);
    graph.RelaxGravity(kGravity, 200);
    for (int bond = 0; bond < 3; ++bond)
        EXPECT_NEAR(graph.BondStress(bond, {1, 1, 1}), (3 - bond) * 9.81f, 1e-2f) << bond;
    // Limits of 20 N/m²: only the lowest bond (three pieces, 29 N) is past them.
    const SupportGraph::Limits limits{20, 20, 20};
    EXPECT_EQ(graph.MostLoadedNode(limits), 1);
    EXPECT_EQ(graph.MostLoadedNode({100, 100, 100}), -1) << "nothing past its limits";
    EXPECT_EQ(graph.BreakOverloaded(limits), (std::vector<int>{0}));
    const auto clusters = graph.UpdateIslands();
    ASSERT_EQ(clusters.size(), 1u);
    EXPECT_EQ(Sorted(clusters[0]), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(graph.MostLoadedNode({1, 1, 1}), -1) << "detached pieces carry nothing";
}

TEST(SupportGraphTest, ASettledGravitySolutionIsKeptUntilTheGraphOrGravityChanges) {
    SupportGraph graph = Column(4);
    graph.RelaxGravity(kGravity, 400);
    const float w = 9.81f;
    ASSERT_NEAR(glm::length(graph.BondForce(0)), 3 * w, 1e-2f);
    const glm::vec3 settled = graph.BondForce(0);
    graph.RelaxGravity(kGravity, 8);
    EXPECT_EQ(graph.BondForce(0), settled) << "nothing left to relax";
    graph.BreakBond(2);
    graph.UpdateIslands();
    graph.RelaxGravity(kGravity, 400);
    EXPECT_NEAR(glm::length(graph.BondForce(0)), 2 * w, 1e-2f) << "the top piece fell off";
    graph.RemoveNode(2);
    graph.RelaxGravity(kGravity, 400);
    EXPECT_NEAR(glm::length(graph.BondForce(0)), w, 1e-2f) << "and the next one was taken";
    graph.RelaxGravity(2.0f * kGravity, 400);
    EXPECT_NEAR(glm::length(graph.BondForce(0)), 2 * w, 1e-2f) << "a new gravity";
}

TEST(SupportGraphTest, AnImpactBreaksTheWeakBondNearItAndThenLeavesOnlyGravity) {
    // A support holding a piece that holds another; the bond between the two pieces is small.
    SupportGraph graph;
    graph.AddNode({0, 0, 0}, 1.0f, true);
    graph.AddNode({0, 1, 0}, 1.0f, false);
    graph.AddNode({0, 2, 0}, 1.0f, false);
    graph.AddBond(0, 1, 1.0f, {0, 0.5f, 0}, {0, 1, 0});
    graph.AddBond(1, 2, 0.1f, {0, 1.5f, 0}, {0, 1, 0});
    const SupportGraph::Limits limits{1000, 1000, 1000};
    graph.RelaxGravity(kGravity, 50);
    EXPECT_TRUE(graph.BreakOverloaded(limits).empty()) << "gravity alone breaks nothing";
    // 200 N sideways on the top piece shears both bonds: 200 N/m² on the big one, ten times
    // that on the small one.
    graph.SolveImpact(2, {200, 0, 0}, 8);
    EXPECT_GT(graph.BondStress(1, limits), 1.0f);
    EXPECT_LT(graph.BondStress(0, limits), 1.0f);
    EXPECT_EQ(graph.BreakOverloaded(limits), (std::vector<int>{1}));
    graph.ClearImpact();
    EXPECT_NEAR(glm::length(graph.BondForce(0)), 2 * 9.81f, 0.5f) << "the weight of both";
    EXPECT_EQ(graph.BondStress(1, limits), 0.0f);
}

TEST(SupportGraphTest, TheSameCallsGiveTheSameResults) {
    auto run = [] {
        SupportGraph graph = Build({12,
                                    {0, 1},
                                    {{0, 2},
                                     {1, 3},
                                     {2, 3},
                                     {2, 4},
                                     {3, 5},
                                     {4, 5},
                                     {4, 6},
                                     {5, 7},
                                     {6, 7},
                                     {6, 8},
                                     {7, 9},
                                     {8, 10},
                                     {9, 11},
                                     {10, 11}}});
        std::vector<int> order;
        for (int round = 0; round < 8; ++round) {
            graph.RelaxGravity(kGravity, 8);
            const int node = graph.MostLoadedNode({1, 1, 1});
            if (node < 0)
                break;
            order.push_back(node);
            graph.RemoveNode(node);
            for (const auto& cluster : graph.UpdateIslands())
                order.insert(order.end(), cluster.begin(), cluster.end());
        }
        return order;
    };
    const std::vector<int> first = run();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace Testing
