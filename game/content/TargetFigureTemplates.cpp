/*
 * Builds one target figure below a parent: a root that holds the torso's body, the interaction box
 * and the views, with the torso's shape, a background sensor and one object per limb beneath it.
 * Sizes, mass shares and joint limits come from the skeleton asset, measured with the cell's
 * height. As the parts are made, their bodies and renderers are gathered in two lists, which then
 * pass to the physics and material views. The controller comes last, since it takes references to
 * all the views.
 */
#include "game/content/TargetFigureTemplates.h"

#include "game/content/Looks.h"
#include "game/content/Skeleton.h"

#include <string>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/fracture/FractureRigid.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/structure/BackgroundTriggerView.h"
#include "game/structure/BuildStickmanController.h"
#include "game/structure/LandingBuildStickmanView.h"
#include "game/structure/MaterialBuildStickmanView.h"
#include "game/structure/OnActivationView.h"
#include "game/structure/PhysicsBuildStickmanView.h"

namespace Game {

namespace {

constexpr int kTargetLayer = 13;
// The sensor's layer meets only the ground, where background lies: it is there to notice
// background, and on the target layer it would also pair with its own limbs and, in a pile,
// with every part around it.
constexpr int kSensorLayer = 15;

// A part's collider from its bone, centred on the part, and its look in the figure's material.
Engine::MeshRenderer& Shape(Engine::GameObject& part, const SkeletonBone& bone,
                            const Measures& measures) {
    // The look's scale follows the collider: radius 0.05 and length 0.3 give a capsule scaled 0.1,
    // 0.15, 0.1. The length is halved because the capsule primitive is two units tall and one
    // wide.
    const float radius = bone.radius.Of(measures);
    if (bone.sphere) {
        part.AddComponent<Engine::SphereCollider>().SetRadius(radius);
        return AddLook(part.GetTransform(), Engine::PrimitiveType::Sphere, "TargetFigure",
                       glm::vec3(2.0f * radius));
    }
    const float length = bone.length.Of(measures);
    auto& capsule = part.AddComponent<Engine::CapsuleCollider>();
    capsule.SetRadius(radius);
    capsule.SetHeight(length);
    return AddLook(part.GetTransform(), Engine::PrimitiveType::Capsule, "TargetFigure",
                   {2.0f * radius, 0.5f * length, 2.0f * radius});
}

}  // namespace

Engine::GameObject& BuildTargetFigure(Engine::Transform& parent, const glm::vec3& position,
                                      const TargetFigureLayout& layout) {
    Engine::GameEngine& engine = parent.GetGameObject().GetEngine();
    const float h = layout.cell.y;
    Engine::GameObject& root = engine.CreateGameObject("TargetFigure", &parent);
    root.SetLayer(kTargetLayer);
    // A world position, set after parenting; the children below are placed in the root's local
    // space.
    root.GetTransform().SetPosition(position);

    // The torso is the root's own body; the skeleton's first bone gives its shape, which
    // carries it once the interaction box is off. Every other bone is a limb jointed to it.
    const Measures measures{{"height", h}};
    const Skeleton& skeleton =
        Skeleton::Named(engine.GetResources(), "TargetFigureSkeleton", measures);
    // Load guarantees at least one bone, so front() is valid. Only this bone's shape, centre and
    // mass share are used, as the torso sits at the root itself.
    const SkeletonBone& torsoBone = skeleton.Bones().front();
    auto& torso = root.AddComponent<Engine::Rigidbody>();
    torso.SetIsKinematic(true);
    torso.SetMass(layout.mass * torsoBone.massShare);
    torso.SetDrag(skeleton.Drag());
    torso.SetAngularDrag(skeleton.AngularDrag());
    auto& interaction = root.AddComponent<Engine::BoxCollider>();
    // The default cell of 0.3 x 0.5 x 0.3 gives a box of 0.294 x 0.49 x 0.294, which leaves 6 mm
    // between side neighbours and 10 mm between stacked ones.
    interaction.SetSize(layout.cell * 0.98f);
    root.AddComponent<Engine::FractureRigid>();

    std::vector<Engine::Ref<Engine::MeshRenderer>> renderers;
    Engine::GameObject& torsoShape = engine.CreateGameObject("TorsoShape", &root.GetTransform());
    torsoShape.SetLayer(kTargetLayer);
    torsoShape.GetTransform().SetLocalPosition(torsoBone.center ? torsoBone.center->Of(measures)
                                                                : glm::vec3(0.0f));
    Engine::MeshRenderer& torsoLook = Shape(torsoShape, torsoBone, measures);
    // The figure's one shadow: under the torso, wherever the figure stands or falls.
    torsoLook.SetCastShadows(true);
    renderers.emplace_back(torsoLook);

    Engine::GameObject& sensor = engine.CreateGameObject("Sensor", &root.GetTransform());
    sensor.SetLayer(kSensorLayer);
    auto& sensorCollider = sensor.AddComponent<Engine::SphereCollider>();
    sensorCollider.SetIsTrigger(true);
    // For a cell 0.5 m high the radius is 0.13 m, so in the default cell the sphere stays inside
    // the interaction box.
    sensorCollider.SetRadius(0.26f * h);

    // The torso goes in first and the limbs follow in skeleton order, so an index here matches the
    // index in Bones().
    std::vector<Engine::Ref<Engine::Rigidbody>> bodies{Engine::Ref<Engine::Rigidbody>(torso)};
    // Starts at 1 because bone 0 is the root's torso. Each limb hangs directly from the root,
    // whatever parent its bone names, so its position is an offset from the figure's centre.
    for (std::size_t i = 1; i < skeleton.Bones().size(); ++i) {
        const SkeletonBone& limb = skeleton.Bones()[i];
        Engine::GameObject& part = engine.CreateGameObject(limb.name, &root.GetTransform());
        part.SetLayer(kTargetLayer);
        part.GetTransform().SetLocalPosition(limb.position.Of(measures));
        auto& body = part.AddComponent<Engine::Rigidbody>();
        body.SetIsKinematic(true);
        body.SetMass(layout.mass * limb.massShare);
        body.SetDrag(skeleton.Drag());
        body.SetAngularDrag(skeleton.AngularDrag());
        renderers.emplace_back(Shape(part, limb, measures));
        // A limb without joint data stays a separate body. Those with one are tied to the torso;
        // the bone's "connectedTo" is not read here.
        if (limb.joint) {
            auto& joint = part.AddComponent<Engine::CharacterJoint>();
            joint.SetConnectedBody(&torso);
            joint.SetAnchor(limb.joint->anchor.Of(measures));
            // Twist turns about the limb's long axis, its local y, and the swing axis is x; the
            // skeleton's three limits apply to these axes.
            joint.SetAxis({0.0f, 1.0f, 0.0f});
            joint.SetSwingAxis({1.0f, 0.0f, 0.0f});
            joint.SetSwing1Limit(limb.joint->swing1);
            joint.SetSwing2Limit(limb.joint->swing2);
            joint.SetTwistLimit(limb.joint->twist);
        }
        bodies.emplace_back(body);
    }

    auto& activation = root.AddComponent<OnActivationView>();
    auto& physics = root.AddComponent<PhysicsBuildStickmanView>();
    // The list is moved away here, so bodies must not be used afterwards. The interaction box goes
    // along separately because it belongs to the intact figure only.
    physics.SetBodies(torso, std::move(bodies), interaction);
    physics.SetDestroyedLayerMask(Engine::LayerMask{1} << PhysicsBuildStickmanView::kRagdollLayer);
    auto& material = root.AddComponent<MaterialBuildStickmanView>();
    material.SetStickmanSMRList(std::move(renderers));
    auto& background = root.AddComponent<BackgroundTriggerView>();
    auto& landing = root.AddComponent<LandingBuildStickmanView>();
    landing.SetCenterBodyPart(torso);
    // A new view has to be added to this list as well as to the root, since the controller is
    // handed exactly these.
    root.AddComponent<BuildStickmanController>().SetViews(
        {Engine::Ref<BuildStickmanView>(activation), Engine::Ref<BuildStickmanView>(physics),
         Engine::Ref<BuildStickmanView>(material), Engine::Ref<BuildStickmanView>(background),
         Engine::Ref<BuildStickmanView>(landing)});
    return root;
}

}  // namespace Game
