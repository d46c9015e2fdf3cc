/*
 * Turns a kind's body measurements into a complete stickman. Registration stores one build
 * function per kind, and that function runs later, when a template is made into an object. The
 * build reads the shared skeleton at the kind's measures and creates bones, joints and visible
 * capsules in that order. The handle, the badge and the views follow, since they are given
 * pointers to objects made earlier. The controller gets its list of views last, when they have
 * their targets.
 */
#include "game/content/MergeStickmanTemplates.h"

#include "game/content/PowerBadges.h"
#include "game/content/Skeleton.h"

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
#include "game/merge/PowerBadge.h"
#include "game/merge/stickman/AnimationMergeSitckmanView.h"
#include "game/merge/stickman/BodyPointsMergeStickman.h"
#include "game/merge/stickman/MotionMergeStickmanView.h"
#include "game/merge/stickman/RagdollMergeStickmanView.h"
#include "game/merge/stickman/RaysMergeStickmanView.h"

namespace Game {

namespace {

// The root and the bones sit on different layers, so a query can ask for the trigger box without
// meeting the bone colliders inside it.
constexpr int kMergeStickmanLayer = 9;
constexpr int kRagdollLayer = 12;

// Pointers to components that belong to the created object; a Bone owns neither. In the build,
// entry i of the bone list matches entry i of the skeleton's list.
struct Bone {
    Engine::Transform* transform = nullptr;
    Engine::Rigidbody* body = nullptr;
};

// A bone of the table: a kinematic body with its capsule (or sphere), on an object below its
// parent's.
Bone AddBone(Engine::GameObject& parent, const SkeletonBone& bone, const Skeleton& skeleton,
             const Measures& measures, float mass) {
    Engine::GameObject& object =
        parent.GetEngine().CreateGameObject(bone.name, &parent.GetTransform());
    object.SetLayer(kRagdollLayer);
    object.GetTransform().SetLocalPosition(bone.position.Of(measures));
    auto& body = object.AddComponent<Engine::Rigidbody>();
    // The share is a fraction of the whole body's mass: a share of 0.2 in a body of 50 gives this
    // bone 10.
    body.SetMass(bone.massShare * mass);
    body.SetIsKinematic(true);
    body.SetDrag(skeleton.Drag());
    body.SetAngularDrag(skeleton.AngularDrag());
    const float radius = bone.radius.Of(measures);
    const float length = bone.length.Of(measures);
    // Without a centre in the table the shape hangs down from the bone's origin, so the bone turns
    // about its upper end. A length of 0.4 puts the centre at y = -0.2; a negative length of -0.4
    // puts it at +0.2, above the origin.
    const glm::vec3 center =
        bone.center ? bone.center->Of(measures) : glm::vec3(0.0f, -length * 0.5f, 0.0f);
    if (bone.sphere) {
        auto& sphere = object.AddComponent<Engine::SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetCenter(center);
    } else {
        auto& capsule = object.AddComponent<Engine::CapsuleCollider>();
        capsule.SetRadius(radius);
        // A capsule's height includes its two round ends, so it has to exceed twice the radius.
        // With length 0.1 and radius 0.08 the height becomes 0.161. The absolute value is for
        // bones that extend upwards with a negative length.
        capsule.SetHeight(std::max(std::abs(length), 2.0f * radius + 0.001f));
        capsule.SetCenter(center);
    }
    return {&object.GetTransform(), &body};
}

// A capsule the size of the bone's collider (the generated capsule is 1 wide and 2 tall).
Engine::MeshRenderer& Dress(Engine::Transform& bone, const Engine::Ref<Engine::Mesh>& mesh,
                            const Engine::Ref<Engine::Material>& material) {
    // The bone must already have its CapsuleCollider, as the collider gives the look its place and
    // size. A bone made with a sphere has none, so the skeleton must not mark such a bone for a
    // look.
    const auto* capsule = bone.GetGameObject().GetComponent<Engine::CapsuleCollider>();
    Engine::GameObject& look = bone.GetEngine().CreateGameObject("Look", &bone);
    look.GetTransform().SetLocalPosition(capsule->Center());
    // Radius 0.1 and height 0.5 give a scale of 0.2, 0.25, 0.2: the mesh is 2 tall, so only half
    // the height goes into y.
    const float width = 2.0f * capsule->Radius();
    look.GetTransform().SetLocalScale({width, 0.5f * capsule->Height(), width});
    auto& renderer = look.AddComponent<Engine::MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetSharedMaterial(material);
    return renderer;
}

// Puts the joint on `object` and ties it to `connected`. The anchor and axes are in the space of
// `object`: y runs along the bone, as in AddBone's default centre, and x is the swing axis.
void Joint(Engine::GameObject& object, Engine::Rigidbody* connected, const SkeletonJoint& limits,
           const Measures& measures) {
    auto& joint = object.AddComponent<Engine::CharacterJoint>();
    joint.SetConnectedBody(connected);
    joint.SetAnchor(limits.anchor.Of(measures));
    joint.SetAxis({0.0f, 1.0f, 0.0f});
    joint.SetSwingAxis({1.0f, 0.0f, 0.0f});
    joint.SetSwing1Limit(limits.swing1);
    joint.SetSwing2Limit(limits.swing2);
    joint.SetTwistLimit(limits.twist);
}

// The measures the skeleton's lengths are made of, for one kind's body. The arms stand clear of
// the torso and the legs of each other however slim the kind.
Measures MeasuresOf(const MergeStickmanBody& b) {
    // With shoulderWidth 0.3, torsoRadius 0.15 and limbRadius 0.05, half the shoulders is 0.15 but
    // the arms need 0.22 to clear the torso, so armSpread is 0.22. The legs need only 0.07, so a
    // third of the shoulders, 0.1, wins. The keys are the names by which lengths refer to these
    // values, so renaming one here breaks the lengths that use it.
    return {
        {"height", b.height},
        {"headRadius", b.headRadius},
        {"torsoRadius", b.torsoRadius},
        {"limbRadius", b.limbRadius},
        {"shoulderWidth", b.shoulderWidth},
        {"armSpread", std::max(0.5f * b.shoulderWidth, b.torsoRadius + b.limbRadius + 0.02f)},
        {"legSpread", std::max(b.shoulderWidth / 3.0f, b.limbRadius + 0.02f)},
    };
}

// Fills an object that the template system has already created. TKind chooses the controller class
// and, through its type name, the material, while `type` chooses the badge's power; the two must
// stand for the same kind.
template <class TKind>
void BuildMergeStickman(Engine::GameObject& root, const MergeStickmanBody& b,
                        MergeStickmanType type) {
    Engine::GameEngine& engine = root.GetEngine();
    const Measures measures = MeasuresOf(b);
    const Skeleton& skeleton =
        Skeleton::Named(engine.GetResources(), "MergeStickmanSkeleton", measures);
    const float h = b.height;
    // The handle's height above the feet, for example 1.2 for a body 1.5 tall.
    const float neckY = 0.8f * h;
    const float m = b.mass;

    root.SetLayer(kMergeStickmanLayer);
    auto& controller = root.AddComponent<TKind>();
    auto& hitBox = root.AddComponent<Engine::BoxCollider>();
    hitBox.SetIsTrigger(true);
    // Wide enough for both arms with 0.05 to spare on either side: armSpread 0.22 and limbRadius
    // 0.05 give 0.44 + 0.1 + 0.1 = 0.64. The depth never falls below 0.4, so a slim kind is still
    // easy to hit.
    hitBox.SetSize({2.0f * measures.at("armSpread") + 2.0f * b.limbRadius + 0.1f, h,
                    std::max(2.0f * b.torsoRadius + 0.1f, 0.4f)});
    // The root's origin is at the feet, so half the height as centre makes the box reach from the
    // ground to the top of the head.
    hitBox.SetCenter({0.0f, 0.5f * h, 0.0f});

    Engine::GameObject& model = engine.CreateGameObject("Model", &root.GetTransform());
    auto& animator = model.AddComponent<Engine::Animator>();
    animator.SetClip("idle", 1.2f, true);
    animator.SetClip("pick-up", 0.5f, false);
    auto& animation = model.AddComponent<AnimationMergeSitckmanView>();
    animation.SetMergeStickmanAnimator(&animator);

    // The bones, parents first, then their joints (a joint may tie a bone to one made after it).
    std::vector<Bone> bones;
    // Searches only the bones made so far, which is why a parent must come before its children in
    // the skeleton. An unknown name falls back to the first bone, so the list must not be empty:
    // the first bone has to be one without a parent. The reference lasts only until the next
    // push_back, so callers take the pointer out at once.
    const auto boneNamed = [&](const std::string& name) -> const Bone& {
        for (std::size_t i = 0; i < bones.size(); ++i)
            if (skeleton.Bones()[i].name == name)
                return bones[i];
        return bones.front();
    };
    for (const SkeletonBone& bone : skeleton.Bones()) {
        Engine::GameObject& parent =
            bone.parent.empty() ? model : boneNamed(bone.parent).transform->GetGameObject();
        bones.push_back(AddBone(parent, bone, skeleton, measures, m));
    }
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (const auto& joint = skeleton.Bones()[i].joint)
            Joint(bones[i].transform->GetGameObject(), boneNamed(joint->connectedTo).body, *joint,
                  measures);
    // The skeleton's first bone has to be the root of the others, because the motion view gets its
    // body as the one to move on put-down.
    const Bone& base = bones.front();
    // What the player sees: each bone's capsule, in the kind's colour.
    const Engine::Ref<Engine::Material> colour =
        engine.GetResources().Load<Engine::Material>(Engine::TypeOf<TKind>().Name());
    const Engine::Ref<Engine::Mesh> capsuleMesh =
        Engine::Mesh::Primitive(engine.GetResources(), Engine::PrimitiveType::Capsule);
    // One disc under the whole figure rather than one per limb, which would overlap into a blot.
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (skeleton.Bones()[i].look)
            Dress(*bones[i].transform, capsuleMesh, colour)
                .SetCastShadows(skeleton.Bones()[i].castsShadow);

    // The handle the body hangs from while held: no shape, no gravity, it only carries the joint.
    Engine::GameObject& mover = engine.CreateGameObject("Mover", &root.GetTransform());
    mover.GetTransform().SetLocalPosition({0.0f, neckY, 0.0f});
    auto& moveRb = mover.AddComponent<Engine::Rigidbody>();
    moveRb.SetIsKinematic(true);
    moveRb.SetUseGravity(false);
    moveRb.SetDrag(4.0f);
    moveRb.SetAngularDrag(4.0f);
    moveRb.SetMass(0.1f * m);
    // Without a "Hang" entry in the skeleton the handle is still made, but no joint ties the body
    // to it.
    if (const SkeletonJoint* hang = skeleton.Joint("Hang"))
        Joint(mover, boneNamed(hang->connectedTo).body, *hang, measures);
    // A child of the handle, so the rays start from where the body is held even when the bones
    // swing.
    Engine::GameObject& raySource = engine.CreateGameObject("RaySource", &mover.GetTransform());
    // Above the head, where the player's eye goes to compare two stickmen.
    AddPowerBadge(root.GetTransform(), {0.0f, h + PowerBadge::kHeadroom, 0.0f}, type);

    auto& bodyPoints = root.AddComponent<BodyPointsMergeStickman>();
    auto& motion = root.AddComponent<MotionMergeStickmanView>();
    auto& ragdoll = root.AddComponent<RagdollMergeStickmanView>();
    auto& rays = root.AddComponent<RaysMergeStickmanView>();
    // Both lists keep the order of the skeleton, with the base at index 0, so the same index means
    // the same bone in the two views that receive them.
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

// Registers the kind under its type name, which therefore has to match the template names used in
// the config.
template <class TKind>
void Register(Engine::GameEngine& engine, const MergeStickmanConfig& config,
              MergeStickmanType type) {
    // A copy, which the build function captures by value: it runs long after this call and must
    // not depend on `config` still being there.
    const MergeStickmanBody body = config.GetStickmanBody(type);
    engine.GetTemplates().Register(
        {Engine::TypeOf<TKind>().Name(),
         [body, type](Engine::GameObject& root) { BuildMergeStickman<TKind>(root, body, type); }});
}

}  // namespace

// Each line pairs a controller class with its enum value by hand. A wrong pair would compile, and
// would give one kind's controller the body and badge of another.
void RegisterMergeStickmanTemplates(Engine::GameEngine& engine, const MergeStickmanConfig& config) {
    Register<BabyMergeStickman>(engine, config, MergeStickmanType::Baby);
    Register<FatMergeStickman>(engine, config, MergeStickmanType::Fat);
    Register<GirlMergeStickman>(engine, config, MergeStickmanType::Girl);
    Register<ManMergeStickman>(engine, config, MergeStickmanType::Man);
    Register<MuscularMergeStickman>(engine, config, MergeStickmanType::Muscular);
    Register<TeenagerMergeStickman>(engine, config, MergeStickmanType::Teenager);
    // Has to stay after the registrations, because a template not yet in the registry would count
    // as a bad name.
    config.ResolveTemplates(engine);
}

void RegisterMergeStickmanTemplates(Engine::GameEngine& engine) {
    RegisterMergeStickmanTemplates(engine, Configuration::Get<MergeStickmanConfig>());
}

// Gives other templates the same look without exposing Dress. The renderer is not handed back, so
// its shadow setting stays at the default. The part needs its CapsuleCollider before this call.
void DressStickmanPart(Engine::Transform& part, const Engine::Ref<Engine::Mesh>& capsuleMesh,
                       const Engine::Ref<Engine::Material>& material) {
    Dress(part, capsuleMesh, material);
}

}  // namespace Game
