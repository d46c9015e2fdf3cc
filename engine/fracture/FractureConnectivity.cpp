/*
 * Turns the pieces below a block into a support graph and puts hits, lost pieces and stress
 * through it. Rebuild measures world bounds, numbers the nodes and bonds the pairs; from then on
 * the node number is the key shared by the graph, _nodePieces and each piece's _node. Impacts,
 * destroyed pieces and the stress loop in FixedUpdate take nodes or bonds out, and
 * CheckConnectivity turns those changes into a report. Listeners run inside that report and may
 * activate more pieces, so state is settled before it is raised.
 */
#include "engine/fracture/FractureConnectivity.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/fracture/FractureRigid.h"
#include "engine/fracture/FractureSettingsAsset.h"
#include "engine/fracture/FractureUnyielding.h"
#include "engine/physics/Physics.h"

namespace Engine {

namespace {

// Starts inside out (min +infinity, max -infinity), so the first point added becomes both corners.
// Each Add touches all three axes, so testing x alone is enough to tell an empty box.
struct Bounds {
    glm::vec3 min{INFINITY};
    glm::vec3 max{-INFINITY};
    bool IsEmpty() const { return min.x > max.x; }
    void Add(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Add(const glm::vec3& p, float radius) {
        Add(p - glm::vec3(radius));
        Add(p + glm::vec3(radius));
    }
    glm::vec3 Centre() const { return 0.5f * (min + max); }
};

// The world bounds of a collider's shape, from its settings (the same whether or not it is in
// the physics world yet).
void AddColliderBounds(const Collider& collider, Bounds& bounds) {
    const Transform& t = collider.GetTransform();
    const glm::vec3 s = glm::abs(t.LossyScale());
    const float largest = std::max({s.x, s.y, s.z});
    const glm::vec3 centre = collider.Center();
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const glm::vec3 half = 0.5f * glm::abs(box->Size());
        // A rotated box needs all eight corners; the bits of the counter choose the signs, so
        // corner 5 (binary 101) is +x, -y, +z.
        for (int corner = 0; corner < 8; ++corner)
            bounds.Add(t.TransformPoint(centre + glm::vec3((corner & 1) ? half.x : -half.x,
                                                           (corner & 2) ? half.y : -half.y,
                                                           (corner & 4) ? half.z : -half.z)));
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        bounds.Add(t.TransformPoint(centre), sphere->Radius() * largest);
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const int axis = static_cast<int>(capsule->Direction());
        const float radius = capsule->Radius() * largest;
        glm::vec3 along(0.0f);
        // Half the distance between the two cap centres: height 2 and radius 0.5 give 1 - 0.5 =
        // 0.5. Clamped at 0, so a capsule shorter than its caps becomes a sphere.
        along[axis] = std::max(0.5f * capsule->Height() - capsule->Radius(), 0.0f);
        bounds.Add(t.TransformPoint(centre + along), radius);
        bounds.Add(t.TransformPoint(centre - along), radius);
    }
}

Rigidbody* NearestBody(const Transform& transform) {
    for (const Transform* t = &transform; t != nullptr; t = t->Parent())
        if (auto* body = t->GetGameObject().GetComponent<Rigidbody>())
            return body;
    return nullptr;
}

FractureConnectivity* NearestBlock(const Transform& transform) {
    for (const Transform* t = &transform; t != nullptr; t = t->Parent())
        if (auto* block = t->GetGameObject().GetComponent<FractureConnectivity>())
            return block;
    return nullptr;
}

// Tries three sources in turn: colliders whose nearest body is the piece's own, then every
// collider found, then the bare position. The last keeps the box from staying inside out, which
// would make its centre NaN; a point has no face, so such a piece gets no bonds.
Bounds PieceBounds(const FractureRigid& piece) {
    const std::vector<Collider*> colliders =
        piece.GetGameObject().GetComponentsInChildren<Collider>();
    Bounds own;
    const Rigidbody* body = piece.Body();
    for (const Collider* collider : colliders)
        if (body != nullptr && NearestBody(collider->GetTransform()) == body)
            AddColliderBounds(*collider, own);
    if (!own.IsEmpty())
        return own;
    Bounds all;
    for (const Collider* collider : colliders)
        AddColliderBounds(*collider, all);
    if (all.IsEmpty())
        all.Add(piece.GetTransform().Position());
    return all;
}

// An oriented box: centre, unit axes and half extents.
struct OrientedBox {
    glm::vec3 centre{0.0f};
    glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glm::vec3 half{0.0f};
};

// Separating-axis test of two oriented boxes.
bool Overlap(const OrientedBox& a, const OrientedBox& b) {
    const glm::vec3 d = b.centre - a.centre;
    auto separated = [&](const glm::vec3& axis) {
        // Nearly parallel edges give a cross product close to zero, which is no direction to test.
        // Other axes need no normalising, since both sides of the comparison grow with their
        // length.
        if (glm::dot(axis, axis) < 1e-10f)
            return false;
        float ra = 0.0f;
        float rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            ra += a.half[i] * std::abs(glm::dot(a.axes[i], axis));
            rb += b.half[i] * std::abs(glm::dot(b.axes[i], axis));
        }
        return std::abs(glm::dot(d, axis)) > ra + rb;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(a.axes[i]) || separated(b.axes[i]))
            return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(glm::cross(a.axes[i], b.axes[j])))
                return false;
    return true;
}

}  // namespace

// ---- the report --------------------------------------------------------------------------

CallbackList<FractureConnectivity&, const std::vector<FractureShard>&,
             const std::vector<FractureCluster>&>&
FractureConnectivity::OnReport() {
    static CallbackList<FractureConnectivity&, const std::vector<FractureShard>&,
                        const std::vector<FractureCluster>&>
        report;
    return report;
}

// ---- life cycle --------------------------------------------------------------------------

void FractureConnectivity::Awake() {
    if (!_settingsGiven)
        _settings = Assets::FractureSettings::FromContent(GetEngine().GetResources());
}

void FractureConnectivity::Start() {
    Rebuild();
}

// The budget starts empty, so the first break waits until the rate has earned a whole one: at 6
// per second, about 0.17 s.
void FractureConnectivity::StartStressDestruction() {
    if (_stressRunning)
        return;
    _stressRunning = true;
    _stressBudget = 0.0f;
}

void FractureConnectivity::StopStressDestruction() {
    _stressRunning = false;
    _stressBudget = 0.0f;
}

// ---- the graph ---------------------------------------------------------------------------

void FractureConnectivity::Rebuild() {
    // Old numbers are wiped before the list goes: a piece not collected again, because it left the
    // block or was activated, would otherwise keep a number that may now name another node.
    for (const Ref<FractureRigid>& piece : _nodePieces)
        if (piece)
            piece->_node = -1;
    _graph.Clear();
    _nodePieces.clear();
    _checkDue = false;

    const float gap = _settings.gapTolerance;
    std::vector<OrientedBox> zones;
    for (const FractureUnyielding* zone :
         GetGameObject().GetComponentsInChildren<FractureUnyielding>()) {
        if (NearestBlock(zone->GetTransform()) != this)
            continue;
        const Transform& t = zone->GetTransform();
        OrientedBox box;
        box.centre = t.TransformPoint(zone->Center());
        for (int i = 0; i < 3; ++i) {
            glm::vec3 axis(0.0f);
            axis[i] = 1.0f;
            box.axes[i] = t.TransformDirection(axis);
        }
        // The tolerance is added here because Overlap has none: a piece 0.04 off a zone's face
        // still counts as a support at the default 0.05.
        box.half = 0.5f * glm::abs(zone->Size() * t.LossyScale()) + glm::vec3(gap);
        zones.push_back(box);
    }

    std::vector<Bounds> bounds;
    for (FractureRigid* piece : GetGameObject().GetComponentsInChildren<FractureRigid>()) {
        if (piece->IsBlockOwn() || NearestBlock(piece->GetTransform()) != this)
            continue;
        piece->_connectivity = this;
        if (piece->_activated)
            continue;
        const Bounds b = PieceBounds(*piece);
        OrientedBox box;
        box.centre = b.Centre();
        box.half = 0.5f * (b.max - b.min);
        bool support = false;
        for (const OrientedBox& zone : zones)
            support = support || Overlap(zone, box);
        // The number from AddNode and the places in _nodePieces and bounds must stay equal, since
        // the pair loop below uses one index for all three; add to them together.
        piece->_node = _graph.AddNode(box.centre, piece->Mass(), support);
        _nodePieces.emplace_back(piece);
        bounds.push_back(b);
    }

    // Pairs whose bounds, grown by the tolerance, overlap. The axis along which they overlap
    // least is the one they meet across: it gives the normal; the other two give the face,
    // which must have some extent: pieces that meet only at an edge or a corner hold nothing.
    const int count = static_cast<int>(bounds.size());
    for (int a = 0; a < count; ++a) {
        for (int b = a + 1; b < count; ++b) {
            const Bounds& ba = bounds[static_cast<std::size_t>(a)];
            const Bounds& bb = bounds[static_cast<std::size_t>(b)];
            const glm::vec3 low = glm::max(ba.min, bb.min);
            const glm::vec3 high = glm::min(ba.max, bb.max);
            // Negative where the boxes are apart. Spans of 0 to 1 and 1.03 to 2 in x, with y and z
            // both 0 to 1, give (-0.03, 1, 1): within a gap of 0.05, met across x, area 1, centred
            // at x 1.015.
            const glm::vec3 overlap = high - low;
            if (overlap.x < -gap || overlap.y < -gap || overlap.z < -gap)
                continue;
            int axis = 0;
            for (int i = 1; i < 3; ++i)
                if (overlap[i] < overlap[axis])
                    axis = i;
            float area = 1.0f;
            for (int i = 0; i < 3; ++i)
                if (i != axis)
                    area *= std::max(overlap[i], 0.0f);
            if (!(area > 1e-6f))
                continue;
            glm::vec3 normal(0.0f);
            // Points from a to b, the order in which AddBond gets them; equal centres count as
            // positive.
            normal[axis] = bb.Centre()[axis] >= ba.Centre()[axis] ? 1.0f : -1.0f;
            _graph.AddBond(a, b, area, 0.5f * (low + high), normal);
        }
    }
}

// Skips destroyed pieces, so a place in the result is not a node number; NodePiece maps those.
// Activated pieces stay listed until the next Rebuild, which is how FreePieceCount can find them.
std::vector<FractureRigid*> FractureConnectivity::Pieces() const {
    std::vector<FractureRigid*> pieces;
    for (const Ref<FractureRigid>& piece : _nodePieces)
        if (FractureRigid* p = piece.Get())
            pieces.push_back(p);
    return pieces;
}

int FractureConnectivity::FixedPieceCount() const {
    int count = 0;
    for (const FractureRigid* piece : Pieces())
        count += piece->IsActivated() ? 0 : 1;
    return count;
}

int FractureConnectivity::FreePieceCount() const {
    int count = 0;
    for (const FractureRigid* piece : Pieces())
        count += piece->IsActivated() ? 1 : 0;
    return count;
}

FractureRigid* FractureConnectivity::NodePiece(int node) const {
    if (node < 0 || node >= static_cast<int>(_nodePieces.size()))
        return nullptr;
    return _nodePieces[static_cast<std::size_t>(node)].Get();
}

// Only the graph changes: the entry in _nodePieces stays, so the numbers held by the other pieces
// keep their meaning until Rebuild.
void FractureConnectivity::RemovePiece(int node) {
    if (node >= 0 && node < _graph.NodeCount())
        _graph.RemoveNode(node);
}

void FractureConnectivity::PieceGone(int node) {
    RemovePiece(node);
    // Not reported inside the destruction: a block torn down piece by piece reports nothing.
    _checkDue = true;
}

void FractureConnectivity::CheckConnectivity() {
    // Cleared before the report, so that a piece destroyed by a listener can set it again for the
    // next step.
    _checkDue = false;
    if (!_graph.HasPendingChanges())
        return;
    std::vector<int> examined;
    const std::vector<std::vector<int>> islands = _graph.UpdateIslands(&examined);
    if (islands.empty())
        return;
    std::vector<FractureShard> shards;
    for (int node : examined)
        shards.push_back({Ref<FractureRigid>(NodePiece(node))});
    std::vector<FractureCluster> clusters;
    for (const std::vector<int>& island : islands) {
        FractureCluster cluster;
        for (int node : island)
            cluster.shards.push_back({Ref<FractureRigid>(NodePiece(node))});
        clusters.push_back(std::move(cluster));
    }
    // Raised last and from local lists: a listener may activate pieces, which can come back into
    // this method, or destroy the block, and no member is read afterwards.
    OnReport().Invoke(*this, shards, clusters);
}

// ---- forces ------------------------------------------------------------------------------

SupportGraph::Limits FractureConnectivity::Limits(float scale) const {
    return {_settings.compressionLimit * scale, _settings.tensionLimit * scale,
            _settings.shearLimit * scale};
}

glm::vec3 FractureConnectivity::Gravity() const {
    if (GetEngine().GetModule<Physics>() != nullptr)
        return Physics::Gravity();
    return {0.0f, -9.81f, 0.0f};
}

void FractureConnectivity::HandleImpact(FractureRigid& piece, const Collision& collision) {
    bool broke = false;
    // A number given by another block means nothing in this graph, so such a piece only gets the
    // threshold test below.
    const int node = piece._connectivity == this ? piece._node : -1;
    if (node >= 0 && _graph.IsStanding(node)) {
        // The impulse was resolved within one step: as a force, it lasted that step.
        const float dt = GetEngine().GetTime().FixedDeltaTime();
        const int iterations = _settings.solverIterations;
        // Gravity first, then the hit on top, then the break; the hit is cleared last so that
        // later solves start without it. With a step of 0.02 s, an impulse of 3 becomes a force of
        // 150.
        _graph.RelaxGravity(Gravity(), iterations);
        _graph.SolveImpact(node, collision.normal * (collision.impulse / dt), iterations);
        broke = !_graph.BreakOverloaded(Limits(1.0f)).empty();
        _graph.ClearImpact();
    }
    // Activate runs the check itself, which also covers the bonds broken above, so neither branch
    // needs a second one. An impulse exactly at the threshold leaves the piece fixed.
    if (collision.impulse > _settings.impactThreshold)
        piece.Activate(true);
    else if (broke)
        CheckConnectivity();
}

void FractureConnectivity::FixedUpdate() {
    // Pieces activated without a check leave their changes pending; while stress runs they are
    // picked up here, otherwise they wait for the next check.
    if (_checkDue || (_stressRunning && _graph.HasPendingChanges()))
        CheckConnectivity();
    if (!_stressRunning)
        return;
    const SupportGraph::Limits weakened = Limits(_settings.stressWeakening);
    const int iterations = _settings.solverIterations;
    _graph.RelaxGravity(Gravity(), iterations);
    // Fractions carry over: 6 per second at a 0.02 s step adds 0.12, so the ninth step reaches
    // 1.08, pays for one break and leaves 0.08.
    _stressBudget += _settings.stressBreaksPerSecond * GetEngine().GetTime().FixedDeltaTime();
    // A report listener may stop the destruction or destroy the block on the way.
    while (_stressBudget >= 1.0f && _stressRunning && IsAlive()) {
        const int node = _graph.MostLoadedNode(weakened);
        if (node < 0) {
            // Nothing is past its limit: no breaks saved up for later.
            _stressBudget = 1.0f;
            break;
        }
        // Paid before the activation, because a listener that stops the destruction sets the
        // budget to 0 and a later subtraction would leave it at -1.
        _stressBudget -= 1.0f;
        if (FractureRigid* piece = NodePiece(node)) {
            piece->Activate(true);
        } else {
            // The piece is gone but its node is still here; left in, it could be picked again and
            // again.
            _graph.RemoveNode(node);
            CheckConnectivity();
        }
        // The loss shifts the loads, so they are spread again before the next pick.
        if (IsAlive())
            _graph.RelaxGravity(Gravity(), iterations);
    }
}

}  // namespace Engine
