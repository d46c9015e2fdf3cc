#include "game/content/TargetFigureTemplates.h"

#include "game/content/Looks.h"

#include <string>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/fracture/FractureRigid.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/structure/BackgroundTriggerView.h"
#include "game/structure/BuildStickmanController.h"
#include "game/structure/MaterialBuildStickmanView.h"
#include "game/structure/OnActivationView.h"
#include "game/structure/PhysicsBuildStickmanView.h"

namespace Game {

namespace {

constexpr int kTargetLayer = 13;

// A part of the figure in the figure's material.
Engine::MeshRenderer& FigureLook(Engine::GameObject& part, Engine::PrimitiveType type,
                                 const glm::vec3& scale,
                                 const glm::vec3& offset = glm::vec3(0.0f)) {
    return AddLook(part.GetTransform(), type, "TargetFigure", scale, offset);
}

struct Limb {
    const char* name;
    glm::vec3 position;  // from the torso, metres
    float radius;
    float height;  // capsule, caps included; 0 for a sphere
    float massShare;
    glm::vec3 anchor;  // the joint, in the limb's own space
};

}  // namespace

Engine::GameObject& BuildTargetFigure(Engine::Transform& parent, const glm::vec3& position,
                                      const TargetFigureLayout& layout) {
    Engine::GameEngine& engine = parent.GetGameObject().GetEngine();
    const float h = layout.cell.y;
    Engine::GameObject& root = engine.CreateGameObject("TargetFigure", &parent);
    root.SetLayer(kTargetLayer);
    root.GetTransform().SetPosition(position);

    auto& torso = root.AddComponent<Engine::Rigidbody>();
    torso.SetIsKinematic(true);
    torso.SetMass(layout.mass * 0.5f);
    torso.SetAngularDrag(0.5f);
    auto& interaction = root.AddComponent<Engine::BoxCollider>();
    interaction.SetSize(layout.cell * 0.98f);
    root.AddComponent<Engine::FractureRigid>();

    // The torso's own shape, which carries it once the interaction box is off.
    Engine::GameObject& torsoShape = engine.CreateGameObject("TorsoShape", &root.GetTransform());
    torsoShape.SetLayer(kTargetLayer);
    auto& torsoCollider = torsoShape.AddComponent<Engine::CapsuleCollider>();
    torsoCollider.SetRadius(0.1f * h);
    torsoCollider.SetHeight(0.4f * h);
    torsoShape.GetTransform().SetLocalPosition({0.0f, 0.04f * h, 0.0f});
    std::vector<Engine::Ref<Engine::MeshRenderer>> renderers;
    Engine::MeshRenderer& torsoLook =
        FigureLook(torsoShape, Engine::PrimitiveType::Capsule, {0.2f * h, 0.2f * h, 0.2f * h});
    // The figure's one shadow: under the torso, wherever the figure stands or falls.
    torsoLook.SetCastShadows(true);
    renderers.emplace_back(torsoLook);

    Engine::GameObject& sensor = engine.CreateGameObject("Sensor", &root.GetTransform());
    sensor.SetLayer(kTargetLayer);
    auto& sensorCollider = sensor.AddComponent<Engine::SphereCollider>();
    sensorCollider.SetIsTrigger(true);
    sensorCollider.SetRadius(0.26f * h);

    const Limb limbs[] = {
        {"Head", {0.0f, 0.36f * h, 0.0f}, 0.12f * h, 0.0f, 0.14f, {0.0f, -0.12f * h, 0.0f}},
        {"ArmL",
         {-0.2f * h, 0.04f * h, 0.0f},
         0.05f * h,
         0.36f * h,
         0.09f,
         {0.0f, 0.16f * h, 0.0f}},
        {"ArmR", {0.2f * h, 0.04f * h, 0.0f}, 0.05f * h, 0.36f * h, 0.09f, {0.0f, 0.16f * h, 0.0f}},
        {"LegL",
         {-0.07f * h, -0.28f * h, 0.0f},
         0.06f * h,
         0.4f * h,
         0.09f,
         {0.0f, 0.16f * h, 0.0f}},
        {"LegR",
         {0.07f * h, -0.28f * h, 0.0f},
         0.06f * h,
         0.4f * h,
         0.09f,
         {0.0f, 0.16f * h, 0.0f}},
    };
    std::vector<Engine::Ref<Engine::Rigidbody>> bodies{Engine::Ref<Engine::Rigidbody>(torso)};
    for (const Limb& limb : limbs) {
        Engine::GameObject& part = engine.CreateGameObject(limb.name, &root.GetTransform());
        part.SetLayer(kTargetLayer);
        part.GetTransform().SetLocalPosition(limb.position);
        auto& body = part.AddComponent<Engine::Rigidbody>();
        body.SetIsKinematic(true);
        body.SetMass(layout.mass * limb.massShare);
        body.SetAngularDrag(0.5f);
        if (limb.height > 0.0f) {
            auto& shape = part.AddComponent<Engine::CapsuleCollider>();
            shape.SetRadius(limb.radius);
            shape.SetHeight(limb.height);
            renderers.emplace_back(FigureLook(part, Engine::PrimitiveType::Capsule,
                                              {2 * limb.radius, limb.height / 2, 2 * limb.radius}));
        } else {
            part.AddComponent<Engine::SphereCollider>().SetRadius(limb.radius);
            renderers.emplace_back(
                FigureLook(part, Engine::PrimitiveType::Sphere, glm::vec3(2 * limb.radius)));
        }
        auto& joint = part.AddComponent<Engine::CharacterJoint>();
        joint.SetConnectedBody(&torso);
        joint.SetAnchor(limb.anchor);
        joint.SetAxis({0.0f, 1.0f, 0.0f});
        joint.SetSwingAxis({1.0f, 0.0f, 0.0f});
        joint.SetSwing1Limit(70.0f);
        joint.SetSwing2Limit(70.0f);
        joint.SetTwistLimit(30.0f);
        bodies.emplace_back(body);
    }

    auto& activation = root.AddComponent<OnActivationView>();
    auto& physics = root.AddComponent<PhysicsBuildStickmanView>();
    physics.SetBodies(torso, std::move(bodies), interaction);
    physics.SetDestroyedLayerMask(Engine::LayerMask{1} << PhysicsBuildStickmanView::kRagdollLayer);
    auto& material = root.AddComponent<MaterialBuildStickmanView>();
    material.SetStickmanSMRList(std::move(renderers));
    auto& background = root.AddComponent<BackgroundTriggerView>();
    root.AddComponent<BuildStickmanController>().SetViews(
        {Engine::Ref<BuildStickmanView>(activation), Engine::Ref<BuildStickmanView>(physics),
         Engine::Ref<BuildStickmanView>(material), Engine::Ref<BuildStickmanView>(background)});
    return root;
}

}  // namespace Game
