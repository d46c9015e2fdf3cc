/*
 * Turns the engine's pointer and touch state into callbacks, one poll at a time.
 * MonitoringPlayerInputs reports press, release and movement, MonitoringPickUpInput a press on a
 * merge stickman, and both stay silent while the UI holds the pointer. Movement is measured from
 * _pressPos, which a press sets and a release clears. The stickman and drag surface lookups share
 * one ray cast through the main camera and differ in their layer masks.
 */
#include "game/throwing/PlayerInput.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/core/config/Configuration.h"
#include "game/merge/BaseMergeStickmanController.h"
#include "game/merge/MergeConfig.h"
#include "game/throwing/InputConfig.h"

namespace Game {

namespace {
// The share of the screen a full swipe measures.
constexpr float kSwipeScale = 200.0f;

// The first thing hit by the ray through a screen point, on `layers`.
bool CastFromScreen(const glm::vec3& screenPoint, std::uint32_t layers, Engine::RaycastHit& hit) {
    Engine::Camera* camera = Engine::Camera::Main();
    // Without a main camera the cast counts as a miss, and `hit` is left untouched.
    if (camera == nullptr)
        return false;
    const Engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    return Engine::Physics::Raycast(ray.origin, ray.direction, INFINITY, layers, hit);
}
}  // namespace

void PlayerInput::MonitoringPlayerInputs(bool isPressPosAutoUpdate) {
    // A press that landed on a button belongs to the screen, from its press to its release.
    if (Engine::UiSystem::IsPointerConsumed())
        return;
    const Engine::Input& input = Engine::Input::Current();
    // The press goes first so that _pressPos is set before the same frame's move is measured from
    // it; a touch that has just landed then reports a move of zero.
    if (input.GetMouseButtonDown(0))
        CallPressEvent();
    if (input.GetMouseButtonUp(0))
        CallUnpressEvent();
    if (input.GetMouseButton(0))
        CallPressMoveEvent(isPressPosAutoUpdate);
}

void PlayerInput::CallPressEvent() {
    const Engine::Input& input = Engine::Input::Current();
    // The position comes from the touch list alone; with no touch, _pressPos keeps its value and
    // OnPress is still raised.
    if (input.TouchCount() > 0)
        _pressPos = glm::vec3(input.GetTouch(0).position, 0.0f);
    OnPress.Invoke();
}

void PlayerInput::CallUnpressEvent() {
    // Cleared before the handlers run, so one that reads PressPos() sees zero.
    _pressPos = glm::vec3(0.0f);
    OnUnpress.Invoke();
}

void PlayerInput::CallPressMoveEvent(bool isPressPosAutoUpdate) {
    const Engine::Input& input = Engine::Input::Current();
    glm::vec2 move(0.0f);
    const bool touched = input.TouchCount() > 0;
    if (touched) {
        const glm::vec2 touch = input.GetTouch(0).position;
        // Each axis is divided by its own screen size: 72 pixels across a screen 720 wide give 72
        // * 200 / 720 = 20.
        move.x = (touch.x - _pressPos.x) * kSwipeScale / static_cast<float>(input.ScreenWidth());
        move.y = (touch.y - _pressPos.y) * kSwipeScale / static_cast<float>(input.ScreenHeight());
    }
    // Raised on every call, with a zero move when there is no touch.
    OnPressMove.Invoke(move);
    // Moving the origin after the report makes the next move cover one frame only. On a screen 720
    // wide, a press at x = 100 followed by 136 and 172 reports 10 and 10; without the update it
    // reports 10 and 20.
    if (isPressPosAutoUpdate && touched)
        _pressPos = glm::vec3(input.GetTouch(0).position, 0.0f);
}

void PlayerInput::MonitoringPickUpInput() {
    if (Engine::UiSystem::IsPointerConsumed())
        return;
    const Engine::Input& input = Engine::Input::Current();
    if (!input.GetMouseButtonDown(0))
        return;
    if (BaseMergeStickmanController* stickman = TryGetMergeStickman(input.MousePosition()))
        OnMergeStickmanCatched.Invoke(*stickman);
}

BaseMergeStickmanController* PlayerInput::TryGetMergeStickman(const glm::vec3& inputPos) const {
    Engine::RaycastHit hit;
    const std::uint32_t layers = Configuration::Get<InputConfig>().GetMergeStickmanLayerMask();
    if (!CastFromScreen(inputPos, layers, hit))
        return nullptr;
    // Only the object the ray reports counts, not a parent of it.
    return hit.collider->GetGameObject().GetComponent<BaseMergeStickmanController>();
}

bool PlayerInput::GetFingerPos(glm::vec3& pos) const {
    Engine::RaycastHit hit;
    const std::uint32_t layers = Configuration::Get<MergeConfig>().GetMergeInputLM();
    if (!CastFromScreen(Engine::Input::Current().MousePosition(), layers, hit)) {
        // A miss overwrites `pos` too, so the caller must go by the return value.
        pos = glm::vec3(0.0f);
        return false;
    }
    pos = hit.point;
    return true;
}

}  // namespace Game
