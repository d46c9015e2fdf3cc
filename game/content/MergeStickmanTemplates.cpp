#include "game/content/MergeStickmanTemplates.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/GameEngine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "game/core/config/Configuration.h"
#include "game/merge/MergeStickmanConfig.h"
#include "game/merge/MergeStickmanKinds.h"
#include "game/merge/stickman/AnimationMergeSitckmanView.h"
#include "game/merge/stickman/BodyPointsMergeStickman.h"
#include "game/merge/stickman/MotionMergeStickmanView.h"
#include "game/merge/stickman/RagdollMergeStickmanView.h"
#include "game/merge/stickman/RaysMergeStickmanView.h"

namespace Game {

namespace {

constexpr int kMergeStickmanLayer = 9;
constexpr int kRagdollLayer = 12;

struct Bone {
    Engine::Transform* transform = nullptr;
    Engine::Rigidbody* body = nullptr;
};

// A ragdoll bone: a kinematic body with a capsule along its local y, `length` long, centred
// `length / 2` below (or above, for a negative length) its origin.
Bone AddBone(Engine::GameObject& parent, const char* name, const glm::vec3& localPosition,
             float radius, float length, float mass) {
    Engine::GameObject& object = parent.GetEngine().CreateGameObject(name, &parent.GetTransform());
    object.SetLayer(kRagdollLayer);
    object.GetTransform().SetLocalPosition(localPosition);
    auto& body = object.AddComponent<Engine::Rigidbody>();
    body.SetMass(mass);
    body.SetIsKinematic(true);
    body.SetDrag(0.5f);
    body.SetAngularDrag(2.0f);
    auto& capsule = object.AddComponent<Engine::CapsuleCollider>();
    capsule.SetRadius(radius);
    capsule.SetHeight(std::max(std::abs(length), 2.0f * radius + 0.001f));
    capsule.SetCenter({0.0f, -length * 0.5f, 0.0f});
    return {&object.GetTransform(), &body};
}

// A capsule the size of the bone's collider (the generated capsule is 1 wide and 2 tall).
Engine::MeshRenderer& Dress(Engine::Transform& bone, const Engine::Ref<Engine::Mesh>& mesh,
                            const Engine::Ref<Engine::Material>& material) {
    const auto* capsule = bone.GetGameObject().GetComponent<Engine::CapsuleCollider>();
    Engine::GameObject& look = bone.GetEngine().CreateGameObject("Look", &bone);
    look.GetTransform().SetLocalPosition(capsule->Center());
    const float width = 2.0f * capsule->Radius();
    look.GetTransform().SetLocalScale({width, 0.5f * capsule->Height(), width});
    auto& renderer = look.AddComponent<Engine::MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetSharedMaterial(material);
    return renderer;
}

void Joint(const Bone& child, const Bone& parent, const glm::vec3& anchor, float swing1,
           float swing2, float twist) {
    auto& joint = child.transform->GetGameObject().AddComponent<Engine::CharacterJoint>();
    joint.SetConnectedBody(parent.body);
    joint.SetAnchor(anchor);
    joint.SetAxis({0.0f, 1.0f, 0.0f});
    joint.SetSwingAxis({1.0f, 0.0f, 0.0f});
    joint.SetSwing1Limit(swing1);
    joint.SetSwing2Limit(swing2);
    joint.SetTwistLimit(twist);
}

template <class TKind>
void BuildMergeStickman(Engine::GameObject& root, const MergeStickmanBody& b) {
    Engine::GameEngine& engine = root.GetEngine();
    const float h = b.height;
    const float hipY = 0.45f * h;
    const float neckY = 0.8f * h;
    const float armX = std::max(0.5f * b.shoulderWidth, b.torsoRadius + b.limbRadius + 0.02f);
    const float legX = std::max(b.shoulderWidth / 3.0f, b.limbRadius + 0.02f);
    const float m = b.mass;

    root.SetLayer(kMergeStickmanLayer);
    auto& controller = root.AddComponent<TKind>();
    auto& hitBox = root.AddComponent<Engine::BoxCollider>();
    hitBox.SetIsTrigger(true);
    hitBox.SetSize(
        {2.0f * armX + 2.0f * b.limbRadius + 0.1f, h, std::max(2.0f * b.torsoRadius + 0.1f, 0.4f)});
    hitBox.SetCenter({0.0f, 0.5f * h, 0.0f});

    Engine::GameObject& model = engine.CreateGameObject("Model", &root.GetTransform());
    auto& animator = model.AddComponent<Engine::Animator>();
    animator.SetClip("idle", 1.2f, true);
    animator.SetClip("pick-up", 0.5f, false);
    auto& animation = model.AddComponent<AnimationMergeSitckmanView>();
    animation.SetMergeStickmanAnimator(&animator);

    // The bones. Each capsule hangs from its origin (negative lengths stand up from it).
    const Bone base = AddBone(model, "Base", {0.0f, 0.0f, 0.0f}, 0.03f, 0.0f, 0.05f * m);
    base.transform->GetGameObject().GetComponent<Engine::CapsuleCollider>()->SetCenter(
        {0, 0.03f, 0});
    const Bone pelvis = AddBone(base.transform->GetGameObject(), "Pelvis", {0.0f, hipY, 0.0f},
                                b.torsoRadius, -0.15f * h, 0.2f * m);
    const Bone chest = AddBone(pelvis.transform->GetGameObject(), "Chest", {0.0f, 0.15f * h, 0.0f},
                               b.torsoRadius, -0.2f * h, 0.25f * m);
    const Bone head =
        AddBone(chest.transform->GetGameObject(), "Head", {0.0f, h - b.headRadius - 0.6f * h, 0.0f},
                b.headRadius, 0.0f, 0.1f * m);
    head.transform->GetGameObject().GetComponent<Engine::CapsuleCollider>()->SetCenter({0, 0, 0});
    const Bone armL = AddBone(chest.transform->GetGameObject(), "ArmL", {-armX, 0.2f * h, 0.0f},
                              b.limbRadius, 0.38f * h, 0.07f * m);
    const Bone armR = AddBone(chest.transform->GetGameObject(), "ArmR", {armX, 0.2f * h, 0.0f},
                              b.limbRadius, 0.38f * h, 0.07f * m);
    const Bone legL = AddBone(pelvis.transform->GetGameObject(), "LegL", {-legX, 0.0f, 0.0f},
                              b.limbRadius, 0.43f * h, 0.13f * m);
    const Bone legR = AddBone(pelvis.transform->GetGameObject(), "LegR", {legX, 0.0f, 0.0f},
                              b.limbRadius, 0.43f * h, 0.13f * m);
    Joint(base, pelvis, {0.0f, hipY, 0.0f}, 30.0f, 30.0f, 10.0f);
    Joint(chest, pelvis, {0.0f, 0.0f, 0.0f}, 25.0f, 25.0f, 15.0f);
    Joint(head, chest, {0.0f, -b.headRadius, 0.0f}, 30.0f, 30.0f, 20.0f);
    Joint(armL, chest, {0.0f, 0.0f, 0.0f}, 80.0f, 80.0f, 20.0f);
    Joint(armR, chest, {0.0f, 0.0f, 0.0f}, 80.0f, 80.0f, 20.0f);
    Joint(legL, pelvis, {0.0f, 0.0f, 0.0f}, 60.0f, 30.0f, 10.0f);
    Joint(legR, pelvis, {0.0f, 0.0f, 0.0f}, 60.0f, 30.0f, 10.0f);
    const std::vector<Bone> bones = {base, pelvis, chest, head, armL, armR, legL, legR};
    // What the player sees: each bone's capsule, in the kind's colour.
    const Engine::Ref<Engine::Material> colour =
        engine.GetResources().Load<Engine::Material>(Engine::TypeOf<TKind>().Name());
    const Engine::Ref<Engine::Mesh> capsuleMesh =
        Engine::Mesh::Primitive(engine.GetResources(), Engine::PrimitiveType::Capsule);
    for (std::size_t i = 1; i < bones.size(); ++i)
        Dress(*bones[i].transform, capsuleMesh, colour);
    // One disc under the whole figure rather than one per limb, which would overlap into a blot.
    bones[1]
        .transform->Find("Look")
        ->GetGameObject()
        .GetComponent<Engine::MeshRenderer>()
        ->SetCastShadows(true);

    // The handle the body hangs from while held: no shape, no gravity, it only carries the joint.
    Engine::GameObject& mover = engine.CreateGameObject("Mover", &root.GetTransform());
    mover.GetTransform().SetLocalPosition({0.0f, neckY, 0.0f});
    auto& moveRb = mover.AddComponent<Engine::Rigidbody>();
    moveRb.SetIsKinematic(true);
    moveRb.SetUseGravity(false);
    moveRb.SetDrag(4.0f);
    moveRb.SetAngularDrag(4.0f);
    moveRb.SetMass(0.1f * m);
    auto& hang = mover.AddComponent<Engine::CharacterJoint>();
    hang.SetConnectedBody(chest.body);
    hang.SetAxis({0.0f, 1.0f, 0.0f});
    hang.SetSwingAxis({1.0f, 0.0f, 0.0f});
    hang.SetSwing1Limit(60.0f);
    hang.SetSwing2Limit(60.0f);
    hang.SetTwistLimit(30.0f);
    Engine::GameObject& raySource = engine.CreateGameObject("RaySource", &mover.GetTransform());

    auto& bodyPoints = root.AddComponent<BodyPointsMergeStickman>();
    auto& motion = root.AddComponent<MotionMergeStickmanView>();
    auto& ragdoll = root.AddComponent<RagdollMergeStickmanView>();
    auto& rays = root.AddComponent<RaysMergeStickmanView>();
    std::vector<Engine::Ref<Engine::Transform>> points;
    std::vector<Engine::Ref<Engine::Rigidbody>> parts;
    for (const Bone& bone : bones) {
        points.emplace_back(bone.transform);
        parts.emplace_back(bone.body);
    }
    bodyPoints.SetBodyPoints(std::move(points));
    motion.SetMoveTr(&root.GetTransform());
    motion.SetMoveRb(&moveRb);
    motion.SetMoveDownRb(base.body);
    ragdoll.SetRagdollBodyParts(std::move(parts));
    rays.SetRaySource(&raySource.GetTransform());

    // Views in reaction order: on pick-up the motion view detaches the bones before the ragdoll
    // lets them go; on the final release the pose is restored before they turn kinematic.
    controller.SetViews(
        {Engine::Ref<MergeStickmanView>(&animation), Engine::Ref<MergeStickmanView>(&bodyPoints),
         Engine::Ref<MergeStickmanView>(&motion), Engine::Ref<MergeStickmanView>(&ragdoll),
         Engine::Ref<MergeStickmanView>(&rays)});
}

template <class TKind>
void Register(Engine::GameEngine& engine, const MergeStickmanConfig& config,
              MergeStickmanType type) {
    const MergeStickmanBody body = config.GetStickmanBody(type);
    engine.GetTemplates().Register(
        {Engine::TypeOf<TKind>().Name(),
         [body](Engine::GameObject& root) { BuildMergeStickman<TKind>(root, body); }});
}

}  // namespace

void RegisterMergeStickmanTemplates(Engine::GameEngine& engine, const MergeStickmanConfig& config) {
    Register<BabyMergeStickman>(engine, config, MergeStickmanType::Baby);
    Register<FatMergeStickman>(engine, config, MergeStickmanType::Fat);
    Register<GirlMergeStickman>(engine, config, MergeStickmanType::Girl);
    Register<ManMergeStickman>(engine, config, MergeStickmanType::Man);
    Register<MuscularMergeStickman>(engine, config, MergeStickmanType::Muscular);
    Register<TeenagerMergeStickman>(engine, config, MergeStickmanType::Teenager);
    config.ResolveTemplates(engine);
}

void RegisterMergeStickmanTemplates(Engine::GameEngine& engine) {
    RegisterMergeStickmanTemplates(engine, Configuration::Get<MergeStickmanConfig>());
}

void DressStickmanPart(Engine::Transform& part, const Engine::Ref<Engine::Mesh>& capsuleMesh,
                       const Engine::Ref<Engine::Material>& material) {
    Dress(part, capsuleMesh, material);
}

}  // namespace Game
