/*
 * Answers a merge on the board with colour and a rising name. The kind's material supplies one
 * colour for both the plate's effects and the label, and the name's start point is worked out in
 * world space above the plate, then projected to the screen.
 */
#include "game/merge/board/MergeRewardView.h"

#include <algorithm>
#include <string>

#include "engine/core/GameEngine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/core/config/Configuration.h"
#include "game/merge/MergeStickmanConfig.h"
#include "game/merge/MergeStickmanKinds.h"
#include "game/merge/PowerBadge.h"
#include "game/merge/board/PlateController.h"
#include "game/merge/board/VFXPlateView.h"

namespace Game {

glm::vec4 MergeRewardView::KindColor(Engine::GameEngine& engine, Engine::TypeId kind) {
    MergeStickmanType type;
    if (!TryGetMergeStickmanType(kind, type))
        return glm::vec4(1.0f);
    // The resource name is the kind's name plus a fixed suffix, such as "BabyMergeStickman", so
    // renaming a material breaks the lookup and the kind turns white.
    const auto material =
        engine.GetResources().Load<Engine::Material>(std::string(ToString(type)) + "MergeStickman");
    // The material's alpha is replaced by 1, so the colour is opaque whatever the material holds.
    return material ? glm::vec4(glm::vec3(material->Color()), 1.0f) : glm::vec4(1.0f);
}

float MergeRewardView::NameHeight(MergeStickmanType type) {
    const auto& config = Configuration::Get<MergeStickmanConfig>();
    // The pop scales the stickman, badge and all, before it settles.
    const glm::vec3& pop = config.GetTargetScaleIn();
    // Never below 1, since the settled stickman stands at full size even if the pop only shrinks
    // it.
    const float grow = std::max({1.0f, pop.x, pop.y, pop.z});
    const float badgeTop =
        config.GetStickmanBody(type).height + PowerBadge::kHeadroom + 0.5f * PowerBadge::kThickness;
    // For a body 1.8 m high and a pop of 1.3, the badge's top is at 1.8 + 0.3 + 0.05 = 2.15 m,
    // grown to 2.795 m, and the name starts at 3.295 m.
    return grow * badgeTop + kNameClearance;
}

void MergeRewardView::OnInitedEnable() {
    subscriptions += Model()->OnMergeStickman.Add({this, &MergeRewardView::OnMergeStickman});
}

void MergeRewardView::OnMergeStickman(Engine::TypeId kind, PlateController& plate) {
    const glm::vec4 color = KindColor(GetEngine(), kind);
    // Done before the label's checks, so the effects get the colour even when no name can be
    // shown.
    if (auto* effects = plate.GetComponent<VFXPlateView>())
        effects->SetMergeColor(color);
    Engine::FloatingText* label = _label.Get();
    const Engine::Camera* camera = Engine::Camera::Main();
    MergeStickmanType type;
    if (label == nullptr || camera == nullptr || !TryGetMergeStickmanType(kind, type))
        return;
    const glm::vec3 above =
        plate.GetTransform().Position() + glm::vec3(0.0f, NameHeight(type), 0.0f);
    const glm::vec3 screen = camera->WorldToScreenPoint(above);
    // A point level with or behind the camera has no meaningful screen position, so the name is
    // dropped.
    if (screen.z <= 0.0f)
        return;
    // A touch lighter than the body, so the name reads over the board and the stickman.
    label->Show(std::string(ToString(type)), glm::vec2(screen),
                glm::vec4(glm::mix(glm::vec3(color), glm::vec3(1.0f), 0.25f), 1.0f));
}

}  // namespace Game
