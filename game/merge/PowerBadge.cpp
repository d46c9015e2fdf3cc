/*
 * Lays a row of pips along the camera's right axis. SetPower only stores the clamped numbers;
 * LateUpdate turns them into line end points, so a new power shows at the next LateUpdate with a
 * main camera and needs no redraw call.
 */
#include "game/merge/PowerBadge.h"

#include <algorithm>

#include "engine/core/GameEngine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"

namespace Game {

namespace {

// The gap between two pips, metres.
constexpr float kGap = 0.035f;

// A dash and its gap add up to exactly one kSlot, so a line that stops one gap short of a whole
// number of slots ends on a full pip.
Engine::LineRenderer& Line(Engine::Component& owner, const char* name, float width,
                           const glm::vec4& color, bool dashed) {
    Engine::GameObject& object = owner.GetEngine().CreateGameObject(name, &owner.GetTransform());
    auto& line = object.AddComponent<Engine::LineRenderer>();
    line.SetWidth(width);
    line.SetColor(color);
    if (dashed)
        line.SetDashes(PowerBadge::kSlot - kGap, kGap);
    return line;
}

}  // namespace

void PowerBadge::SetPower(int power, int maxPower) {
    // Raised to 1 first, because std::clamp needs an upper bound not below the lower: SetPower(3,
    // 0) gives 1 of 1.
    _maxPower = std::max(1, maxPower);
    _power = std::clamp(power, 0, _maxPower);
}

void PowerBadge::Awake() {
    // Drawn in this order: the bar, the dim slots over it, the lit pips over those.
    _bar = Line(*this, "Bar", kThickness + 0.06f, {0.08f, 0.08f, 0.12f, 0.75f}, false);
    _slots = Line(*this, "Slots", kThickness, {1.0f, 1.0f, 1.0f, 0.3f}, true);
    _pips = Line(*this, "Pips", kThickness, {1.0f, 0.82f, 0.15f, 1.0f}, true);
}

void PowerBadge::LateUpdate() {
    const Engine::Camera* camera = Engine::Camera::Main();
    if (camera == nullptr || !_bar || !_slots || !_pips)
        return;
    const glm::vec3 right = camera->GetTransform().Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 centre = GetTransform().Position();
    // The last slot's gap is left off, which keeps the row centred: 6 slots make 6 * 0.13 - 0.035
    // = 0.745 m.
    const float length = static_cast<float>(_maxPower) * kSlot - kGap;
    const glm::vec3 start = centre - right * (0.5f * length);
    const auto along = [&](float metres) { return start + right * metres; };
    _bar->SetPositions({along(-0.04f), along(length + 0.04f)});
    _slots->SetPositions({along(0.0f), along(length)});
    // With no power the end point would fall at -0.035 m, left of the start, so the line is
    // emptied instead.
    if (_power > 0)
        _pips->SetPositions({along(0.0f), along(static_cast<float>(_power) * kSlot - kGap)});
    else
        _pips->SetPositionCount(0);
}

}  // namespace Game
