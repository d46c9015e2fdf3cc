/*
 * Ties one block's figures and fracture components to the level bus. The authoring calls fill the
 * figure list and derive the anchored zone from the figures' positions. The first successful
 * enable binds the views, prunes the list and subscribes; from then on bus events drive the
 * model's outline hint and the kit's stress destruction. The figures are held by references that
 * can go empty, so the code prunes the list before it reads through them.
 */
#include "game/structure/BuildUnit.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/events/EventHolder.h"
#include "game/core/events/OtherEvents.h"
#include "game/core/framework/ViewBinding.h"

namespace Game {

using Events::LevelEvents;

namespace {
// Turns a pointer that may be null into a reference, null becoming an empty one, because Ref's
// other constructor needs an actual object.
template <class T>
Engine::Ref<T> RefTo(T* component) {
    return component != nullptr ? Engine::Ref<T>(*component) : Engine::Ref<T>();
}
}  // namespace

void BuildUnit::SetFractureComponents(Engine::FractureRigid* rigid,
                                      Engine::FractureConnectivity* connectivity,
                                      Engine::FractureUnyielding* unyielding) {
    _fractureRigid = RefTo(rigid);
    _fractureConnectivity = RefTo(connectivity);
    _fractureUnyielding = RefTo(unyielding);
}

void BuildUnit::AddToBuildingStickmen(const std::vector<Engine::GameObject*>& stickmen,
                                      Engine::Transform& newParent) {
    // The whole batch is reparented before the list grows. A null entry is skipped here but still
    // appended below as an empty reference, which stays until the next DropMissingStickmen.
    for (Engine::GameObject* stickman : stickmen)
        if (stickman != nullptr)
            stickman->GetTransform().SetParent(&newParent);
    for (Engine::GameObject* stickman : stickmen)
        _buildingStickmans.push_back(RefTo(stickman));
}

void BuildUnit::DropMissingStickmen() {
    std::erase_if(_buildingStickmans,
                  [](const Engine::Ref<Engine::GameObject>& stickman) { return !stickman; });
}

void BuildUnit::CleanBuildingStickmen() {
    // Has to run first: the loop below dereferences each entry without a check.
    DropMissingStickmen();
    for (const Engine::Ref<Engine::GameObject>& stickman : _buildingStickmans)
        Engine::Log::Info(fmt::format("{} keeps {}", GetGameObject().Name(), stickman->Name()));
}

void BuildUnit::SetBottomPoint(const glm::vec3& bottomPos, const glm::vec3& scalingValues) {
    if (!_fractureUnyielding)
        throw Engine::InvalidOperationError(
            fmt::format("BuildUnit on '{}': _fractureUnyielding is missing: set the unit's kit "
                        "components before placing the anchored zone",
                        GetGameObject().Name()));
    // The zone's centre is held in the unit's local space, so a later move of the unit needs a new
    // call only if the world point must stay put.
    _fractureUnyielding->SetCenter(GetTransform().InverseTransformPoint(bottomPos));
    _fractureUnyielding->SetSize(scalingValues);
}

// Example: with the unit at (10, 0, 10) and figures at (1, 5, 2) then (4, 3, 6), the second is
// lower, so the bottom becomes (10, 3, 10). The extents run from (1, 3, 2) to (4, 5, 6), which
// gives the size (3, 1, 4). A single figure gives (0, 1, 0) at its own position.
void BuildUnit::UpdateFractureUnyieldingComponent() {
    // Pruning comes before the empty check, so a list holding only vanished figures also throws,
    // and front() below is valid.
    DropMissingStickmen();
    if (_buildingStickmans.empty())
        throw Engine::InvalidOperationError(fmt::format(
            "BuildUnit on '{}' has no figures: add them before placing the anchored zone",
            GetGameObject().Name()));
    const glm::vec3 origin = GetTransform().Position();
    glm::vec3 bottom = _buildingStickmans.front()->GetTransform().Position();
    glm::vec3 low = bottom;
    glm::vec3 high = bottom;
    for (std::size_t i = 1; i < _buildingStickmans.size(); ++i) {
        const glm::vec3 position = _buildingStickmans[i]->GetTransform().Position();
        // A lower figure moves the zone to the unit's own X and Z: only a lowest first figure
        // keeps its own.
        if (position.y < bottom.y)
            bottom = {origin.x, position.y, origin.z};
        low = glm::min(low, position);
        high = glm::max(high, position);
    }
    SetBottomPoint(bottom, {std::abs(high.x - low.x), 1.0f, std::abs(high.z - low.z)});
}

void BuildUnit::OnEnable() {
    const auto fail = [this](std::string_view field) {
        FailMissingReference(*this, "BuildUnit", field, "set it in the level template");
    };
    RequireViews(*this, "BuildUnit", _views, "set it in the level template");
    // These checks stand before the _isItInit test, so a component lost after set-up is also
    // caught when the unit is enabled again.
    if (!_fractureRigid)
        fail("_fractureRigid");
    if (!_fractureConnectivity)
        fail("_fractureConnectivity");
    if (!_fractureUnyielding)
        fail("_fractureUnyielding");
    // Past this point everything happens once; repeating it would double the subscriptions, and
    // with them the reported figure counts.
    if (_isItInit)
        return;
    BindViews(_views, _model);
    DropMissingStickmen();
    _subscriptions += Subscribe<LevelEvents::OnEnterCompleteProccessLevelEvent>(
        this, &BuildUnit::OnEnterCompleteProccessLevelEvent);
    _subscriptions += Subscribe<LevelEvents::OnStartStressDestruction>(
        this, &BuildUnit::OnStartStressDestruction);
    _subscriptions +=
        Subscribe<LevelEvents::OnStopStressDestruction>(this, &BuildUnit::OnStopStressDestruction);
    _subscriptions += Subscribe<LevelEvents::OnBuildShapeOutlineEnabled>(
        this, &BuildUnit::OnBuildShapeOutlineEnabled);
    _isItInit = true;
}

void BuildUnit::OnEnterCompleteProccessLevelEvent(
    const LevelEvents::OnEnterCompleteProccessLevelEvent&) {
    // Reports the list as it stands: pruning last happened at set-up or in an authoring call, so
    // figures destroyed since then still count.
    Raise(OtherEvents::OnDeactivatedRagdollsCount(static_cast<int>(_buildingStickmans.size())));
}

void BuildUnit::OnStartStressDestruction(const LevelEvents::OnStartStressDestruction&) {
    // The model hears of the hit first and regardless of the kit, so the outline is hidden even if
    // the connectivity component is gone.
    _model.CallShootedEvent();
    if (Engine::FractureConnectivity* connectivity = _fractureConnectivity.Get())
        connectivity->StartStressDestruction();
}

void BuildUnit::OnStopStressDestruction(const LevelEvents::OnStopStressDestruction&) {
    if (Engine::FractureConnectivity* connectivity = _fractureConnectivity.Get())
        connectivity->StopStressDestruction();
}

void BuildUnit::OnBuildShapeOutlineEnabled(const LevelEvents::OnBuildShapeOutlineEnabled&) {
    _model.CallOutlineShapeEnabledEvent();
}

}  // namespace Game
