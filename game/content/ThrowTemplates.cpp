/*
 * Registers the templates of the throwing side: the slingshot rig and six kinds of stickman to
 * throw from it. Registration loads each kind's data and body sizes at once and stores them in the
 * template's builder, which runs later for every figure made. The rig's builder nests the moving
 * parts below one rotation point and gives its views the transforms they work on. A stickman's
 * builder makes two jointed bodies, an upper body and hips, with capsule parts under each, and
 * then wires the views to its controller.
 */
#include "game/content/ThrowTemplates.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/trajectory/TrajectoryPredictor.h"
#include "engine/ui/FloatingText.h"
#include "game/content/Looks.h"
#include "game/content/MergeStickmanTemplates.h"
#include "game/content/PowerBadges.h"
#include "game/core/config/Configuration.h"
#include "game/merge/MergeStickmanConfig.h"
#include "game/throwing/DeactivateTriggerView.h"
#include "game/throwing/LaunchPoint.h"
#include "game/throwing/PlayerController.h"
#include "game/throwing/PlayerGhostView.h"
#include "game/throwing/PlayerHoldHintView.h"
#include "game/throwing/PlayerRotationView.h"
#include "game/throwing/PlayerRubberView.h"
#include "game/throwing/PlayerStickmanContainerView.h"
#include "game/throwing/PlayerThrowProjectionView.h"
#include "game/throwing/PlayerThrowView.h"
#include "game/throwing/RubberBandLine.h"
#include "game/throwing/TargetSphere.h"
#include "game/throwing/ThrowColliderView.h"
#include "game/throwing/ThrowStickmanGeneralConfig.h"
#include "game/throwing/ThrowStickmanImpactView.h"
#include "game/throwing/ThrowStickmanKinds.h"
#include "game/throwing/ThrowStickmanPhysicsView.h"
#include "game/throwing/ThrowStickmanTrigger.h"

namespace Game {

namespace {

constexpr int kThrowStickmanLayer = 11;
// This layer and the ground's serve only the trajectory's fallback mask, used when there is no
// physics module to ask.
constexpr int kTargetLayer = 13;
constexpr int kGroundLayer = 14;

// ---- the rig ---------------------------------------------------------------------------------

// A piece of the rig, which casts a shadow.
Engine::MeshRenderer& Part(Engine::Transform& parent, const char* name, Engine::PrimitiveType type,
                           const char* material, const glm::vec3& position,
                           const glm::vec3& scale) {
    // AddLook takes scale before position, the reverse of this function's order; both are vectors,
    // so a swap would still compile.
    Engine::MeshRenderer& renderer = AddLook(parent, type, material, scale, position, name);
    renderer.SetCastShadows(true);
    return renderer;
}

Engine::Transform& Empty(Engine::GameEngine& engine, const char* name, Engine::Transform& parent,
                         const glm::vec3& position) {
    Engine::Transform& t = engine.CreateGameObject(name, &parent).GetTransform();
    t.SetLocalPosition(position);
    return t;
}

// Metres. The fork is wide enough for the broadest stickman to sit between the prongs.
constexpr float kHandleHeight = 1.6f;
// Half the distance between the prongs' centres. With prongs 0.2 wide, the clear gap is 2 * 0.8 -
// 0.2 = 1.4 m.
constexpr float kProngX = 0.8f;
constexpr float kProngHeight = 1.3f;
// Degrees above the rig's horizon of the launch direction at rest; the pitch limits of
// PlayerGeneralConfig turn it from there.
constexpr float kLaunchElevation = 10.0f;

void BuildThrowRig(Engine::GameObject& root) {
    Engine::GameEngine& engine = root.GetEngine();
    using Engine::PrimitiveType;
    Engine::Transform& rig = root.GetTransform();

    Part(rig, "Base", PrimitiveType::Box, "SlingshotWood", {0, 0.1f, 0}, {1.1f, 0.2f, 1.1f});
    // The cylinder primitive is two units tall, so half the height is the scale. The centre lies
    // at 0.2 + 0.8 = 1.0, and the handle runs from the base's top at 0.2 to 1.8.
    Part(rig, "Handle", PrimitiveType::Cylinder, "SlingshotWood",
         {0, 0.2f + 0.5f * kHandleHeight, 0}, {0.3f, 0.5f * kHandleHeight, 0.3f});

    // Sits on the handle's top at 1.8. Whatever should turn with the aim goes below this
    // transform; the base and handle stay on the rig and do not turn.
    Engine::Transform& rotationPoint =
        Empty(engine, "RotationPoint", rig, {0, 0.2f + kHandleHeight, 0});
    Part(rotationPoint, "Fork", PrimitiveType::Box, "SlingshotWood", {0, 0, 0},
         {2.0f * kProngX + 0.2f, 0.22f, 0.25f});
    for (float side : {-1.0f, 1.0f})
        Part(rotationPoint, side < 0 ? "ProngL" : "ProngR", PrimitiveType::Cylinder,
             "SlingshotWood", {side * kProngX, 0.5f * kProngHeight, 0},
             {0.2f, 0.5f * kProngHeight, 0.2f});
    // The band's ends sit 0.08 below the prongs' tops, at 1.22 above the rotation point.
    Engine::Transform& tipL =
        Empty(engine, "TipL", rotationPoint, {-kProngX, kProngHeight - 0.08f, 0});
    Engine::Transform& tipR =
        Empty(engine, "TipR", rotationPoint, {kProngX, kProngHeight - 0.08f, 0});

    // Pouch and launch point are its children and the band's middle follows it, so moving this one
    // transform draws back all three together.
    Engine::Transform& rubberPoint =
        Empty(engine, "LaunchRubberPoint", rotationPoint, {0, kProngHeight - 0.15f, 0});
    Part(rubberPoint, "Pouch", PrimitiveType::Box, "SlingshotPouch", {0, 0, 0.05f},
         {0.55f, 0.14f, 0.3f});
    Engine::Transform& launchTransform = Empty(engine, "LaunchPoint", rubberPoint, {0, 0.1f, 0});
    // A negative turn about x tilts the forward direction upwards, hence the minus sign.
    launchTransform.SetLocalEulerAngles({-kLaunchElevation, 0, 0});
    auto& launchPoint = launchTransform.GetGameObject().AddComponent<LaunchPoint>();

    Engine::GameObject& band = engine.CreateGameObject("Band", &rotationPoint);
    auto& bandLine = band.AddComponent<Engine::LineRenderer>();
    bandLine.SetWidth(0.07f);
    bandLine.SetColor({0.15f, 0.1f, 0.08f, 1.0f});
    auto& bandFollow = band.AddComponent<RubberBandLine>();
    // The order gives the line its shape: left tip, pouch, right tip.
    bandFollow.SetPoints(&tipL, &rubberPoint, &tipR);
    bandFollow.SetLine(&bandLine);

    Engine::GameObject& marker = engine.CreateGameObject("TargetSphere", &rig);
    auto& targetSphere = marker.AddComponent<TargetSphere>();
    Engine::MeshRenderer& markerLook = Part(marker.GetTransform(), "Look", PrimitiveType::Sphere,
                                            "TargetMarker", {0, 0, 0}, glm::vec3(0.6f));
    // Part has just turned the shadow on; a marker should cast none. It also starts hidden, and
    // TargetSphere holds the renderer that shows it.
    markerLook.SetCastShadows(false);
    markerLook.SetEnabled(false);
    targetSphere.SetTargetSphereMR(&markerLook);

    Engine::GameObject& trajectory = engine.CreateGameObject("Trajectory", &rig);
    auto& line = trajectory.AddComponent<Engine::LineRenderer>();
    // Dotted, so the arc reads as a path even seen from right behind it.
    line.SetWidth(0.12f);
    line.SetDashes(0.25f, 0.3f);
    line.SetColor({1.0f, 1.0f, 1.0f, 0.9f});
    auto& predictor = trajectory.AddComponent<Engine::TrajectoryPredictor>();
    // Together with the limit of 100 points this covers about 4 seconds of flight; a smaller step
    // needs more points to reach as far.
    predictor.SetTimeStep(0.04f);
    predictor.SetMaxPoints(100);
    // What a thrown stickman would touch, as the physics steps it.
    predictor.SetIntegrationStep(engine.GetTime().FixedDeltaTime());
    // Asking the layer table keeps the predicted arc in step with real collisions when the table
    // changes. The fallback mask names only targets and ground.
    if (const Engine::Physics* physics = engine.GetModule<Engine::Physics>())
        predictor.SetCollisionMask(physics->Layers().CollisionMask(kThrowStickmanLayer));
    else
        predictor.SetCollisionMask((1u << kTargetLayer) | (1u << kGroundLayer));

    auto& controller = root.AddComponent<PlayerController>();
    auto& rotation = root.AddComponent<PlayerRotationView>();
    rotation.SetRotationPoint(&rotationPoint);
    auto& rubber = root.AddComponent<PlayerRubberView>();
    rubber.SetLaunchRubberPoint(&rubberPoint);
    auto& container = root.AddComponent<PlayerStickmanContainerView>();
    container.SetLaunchPoint(&launchTransform);
    auto& projection = root.AddComponent<PlayerThrowProjectionView>();
    projection.SetTrajectoryPredictor(&predictor);
    // The projection and the thrower share this one LaunchPoint, so the drawn arc and the real
    // throw start from the same place and direction.
    projection.SetLaunchPoint(&launchPoint);
    projection.SetTargetSphere(&targetSphere);
    auto& thrower = root.AddComponent<PlayerThrowView>();
    thrower.SetLaunchPoint(&launchPoint);
    auto& ghost = root.AddComponent<PlayerGhostView>();
    auto& hint = root.AddComponent<PlayerHoldHintView>();
    // The label hangs from the rig and not from the rotation point, so it does not swing round
    // with the aim.
    hint.SetLabel(&AddFloatingLabel(rig, "Hints", 44.0f));
    // Handed over last, once every view has its references. A view added to the root but left out
    // of this list is unknown to the controller.
    controller.SetViews({Engine::Ref<PlayerView>(&rotation), Engine::Ref<PlayerView>(&rubber),
                         Engine::Ref<PlayerView>(&container), Engine::Ref<PlayerView>(&projection),
                         Engine::Ref<PlayerView>(&thrower), Engine::Ref<PlayerView>(&ghost),
                         Engine::Ref<PlayerView>(&hint)});
}

// ---- the thrown stickmen ---------------------------------------------------------------------

// The main body takes most of the mass, so the launch given to it carries the hips along with
// little loss (PlayerGeneralConfig's throwCoef makes up the rest).
constexpr float kBodyMassShare = 0.8f;

// Bodies start kinematic, so a new figure holds its pose until it is released.
Engine::Rigidbody& AddBody(Engine::GameObject& object, float mass) {
    auto& body = object.AddComponent<Engine::Rigidbody>();
    body.SetMass(mass);
    body.SetIsKinematic(true);
    body.SetDrag(0.05f);
    body.SetAngularDrag(1.0f);
    // A full-power throw covers more than a figure's width in one step.
    body.SetContinuousCollisionDetection(true);
    return body;
}

// A part on a body: a capsule collider along its local Y, `length` end to end (at least its
// width), centred at `center`, dressed as the merge stickmen are.
void AddPart(Engine::Transform& body, const char* name, const glm::vec3& center, float radius,
             float length, const Engine::Ref<Engine::Mesh>& mesh,
             const Engine::Ref<Engine::Material>& material) {
    Engine::GameObject& part = body.GetEngine().CreateGameObject(name, &body);
    part.SetLayer(kThrowStickmanLayer);
    auto& capsule = part.AddComponent<Engine::CapsuleCollider>();
    capsule.SetRadius(radius);
    // The extra millimetre keeps the capsule a little longer than its two caps. A length of 0 thus
    // asks for a near sphere: radius 0.15 gives a height of 0.301.
    capsule.SetHeight(std::max(length, 2.0f * radius + 0.001f));
    // The offset goes into the collider's centre; the part object itself stays at the body's
    // origin.
    capsule.SetCenter(center);
    DressStickmanPart(part.GetTransform(), mesh, material);
}

// Lays the figure out in heights above its feet, as fractions of its height, then makes the upper
// body, the hips and the joint between them. The data must not be null; RegisterStickman has
// checked that.
template <class TKind>
void BuildThrowStickman(Engine::GameObject& root, const MergeStickmanBody& b,
                        const Engine::Ref<ThrowStickmanData>& data, const std::string& materialName,
                        MergeStickmanType type) {
    Engine::GameEngine& engine = root.GetEngine();
    const float h = b.height;
    // For a height of 1.8 the hips are at 0.81, the chest at 1.116 and the shoulders at 1.44.
    const float hipY = 0.45f * h;
    const float chestY = 0.62f * h;
    const float shoulderY = 0.8f * h;
    // Broad torsos push the arms out so that 2 cm stay free. Shoulder width 0.5, torso radius 0.2
    // and limb radius 0.07 give max(0.25, 0.29) = 0.29.
    const float armX = std::max(0.5f * b.shoulderWidth, b.torsoRadius + b.limbRadius + 0.02f);
    // The lower bound keeps at least 4 cm between the legs, 2 cm on each side of the middle.
    const float legX = std::max(b.shoulderWidth / 3.0f, b.limbRadius + 0.02f);
    const Engine::Ref<Engine::Mesh> capsule =
        Engine::Mesh::Primitive(engine.GetResources(), Engine::PrimitiveType::Capsule);
    const Engine::Ref<Engine::Material> colour =
        engine.GetResources().Load<Engine::Material>(materialName);

    root.SetLayer(kThrowStickmanLayer);
    // At the feet: in the rig that is below the pouch, clear of the view of the structure.
    AddPowerBadge(root.GetTransform(), {0.0f, -0.12f, 0.0f}, type);
    auto& controller = root.AddComponent<TKind>();
    controller.SetStickmanData(data.Get());

    Engine::GameObject& bodyObject = engine.CreateGameObject("Body", &root.GetTransform());
    bodyObject.SetLayer(kThrowStickmanLayer);
    bodyObject.GetTransform().SetLocalPosition({0, chestY, 0});
    Engine::Rigidbody& throwRb = AddBody(bodyObject, kBodyMassShare * b.mass);
    Engine::Transform& body = bodyObject.GetTransform();
    // Heights are measured from the feet but the body's origin is at the chest, so each centre has
    // chestY taken off. The torso's comes to 0.625h - 0.62h, just above the origin.
    AddPart(body, "Torso", {0, 0.5f * (hipY + shoulderY) - chestY, 0}, b.torsoRadius,
            shoulderY - hipY, capsule, colour);
    // The head's top touches the full height, so its centre lies one radius below it.
    AddPart(body, "Head", {0, h - b.headRadius - chestY, 0}, b.headRadius, 0.0f, capsule, colour);
    // The arm is 0.38h long and its centre 0.19h below the shoulder, so it hangs from 0.8h down to
    // 0.42h.
    for (float side : {-1.0f, 1.0f})
        AddPart(body, side < 0 ? "ArmL" : "ArmR", {side * armX, shoulderY - 0.19f * h - chestY, 0},
                b.limbRadius, 0.38f * h, capsule, colour);
    Engine::Transform& bodyCenter = Empty(engine, "BodyCenter", body, {0, 0, 0});
    controller.SetBodyCenter(bodyCenter);

    // Being a child of the upper body, the sphere travels with it in flight. Its radius comes from
    // the kind's data and not from the figure's build.
    Engine::GameObject& trigger = engine.CreateGameObject("Trigger", &body);
    trigger.SetLayer(kThrowStickmanLayer);
    auto& sphere = trigger.AddComponent<Engine::SphereCollider>();
    sphere.SetIsTrigger(true);
    sphere.SetRadius(data->GetColliderRadius());
    auto& hitTest = trigger.AddComponent<ThrowStickmanTrigger>();
    hitTest.SetCenter(&bodyCenter);
    auto& spent = trigger.AddComponent<DeactivateTriggerView>();

    Engine::GameObject& hipsObject = engine.CreateGameObject("Hips", &root.GetTransform());
    hipsObject.SetLayer(kThrowStickmanLayer);
    hipsObject.GetTransform().SetLocalPosition({0, hipY, 0});
    // The hips get what the upper body leaves: a figure of 60 kg splits into 48 and 12.
    Engine::Rigidbody& hipsRb = AddBody(hipsObject, (1.0f - kBodyMassShare) * b.mass);
    Engine::Transform& hips = hipsObject.GetTransform();
    AddPart(hips, "Pelvis", {0, 0.0f, 0}, b.torsoRadius, 0.0f, capsule, colour);
    // Each leg is as long as the hips are high and centred halfway down, so its lower end meets
    // the ground level of the root.
    for (float side : {-1.0f, 1.0f})
        AddPart(hips, side < 0 ? "LegL" : "LegR", {side * legX, -0.5f * hipY, 0}, b.limbRadius,
                hipY, capsule, colour);
    // The joint sits on the hips and ties them to the upper body, so the body that takes the
    // launch pulls the hips after it.
    auto& joint = hipsObject.AddComponent<Engine::CharacterJoint>();
    joint.SetConnectedBody(&throwRb);
    joint.SetAxis({0, 1, 0});
    joint.SetSwingAxis({1, 0, 0});
    joint.SetSwing1Limit(45.0f);
    joint.SetSwing2Limit(30.0f);
    joint.SetTwistLimit(15.0f);

    auto& colliderView = root.AddComponent<ThrowColliderView>();
    colliderView.SetThrowCollider(&sphere);
    auto& physicsView = root.AddComponent<ThrowStickmanPhysicsView>();
    physicsView.SetThrowRb(&throwRb);
    physicsView.SetHipsRb(&hipsRb);
    auto& impact = root.AddComponent<ThrowStickmanImpactView>();
    impact.SetPhysicsView(&physicsView);
    // Two of these views live on the trigger object and not on the root, so the controller has to
    // be given them explicitly.
    controller.SetViews(
        {Engine::Ref<ThrowStickmanView>(&colliderView),
         Engine::Ref<ThrowStickmanView>(&physicsView), Engine::Ref<ThrowStickmanView>(&hitTest),
         Engine::Ref<ThrowStickmanView>(&spent), Engine::Ref<ThrowStickmanView>(&impact)});
}

template <class TKind>
void RegisterStickman(Engine::GameEngine& engine, const MergeStickmanConfig& bodies,
                      MergeStickmanType type) {
    // Data, template and material names are all built from this one word, so renaming a kind means
    // renaming its assets too. The material is the one the merge stickman of that kind uses.
    const std::string kind(ToString(type));
    const std::string dataName = "ThrowStickmanData" + kind;
    const Engine::Ref<ThrowStickmanData> data =
        engine.GetResources().Load<ThrowStickmanData>(dataName);
    // Stops at registration, naming the asset, so a missing file does not wait for the first throw
    // to show.
    if (!data)
        throw Engine::ContentError(
            (engine.GetResources().ContentDir() / "config").string(), "",
            fmt::format("a ThrowStickmanData asset named {} (the {} thrown stickman's data)",
                        dataName, kind));
    const MergeStickmanBody body = bodies.GetStickmanBody(type);
    const std::string material = kind + "MergeStickman";
    // The builder runs long after this function has returned, so it captures its values by copy; a
    // reference to these locals would dangle.
    engine.GetTemplates().Register(
        {kind + "ThrowStickman", [body, data, material, type](Engine::GameObject& root) {
             BuildThrowStickman<TKind>(root, body, data, material, type);
         }});
}

}  // namespace

// The configuration must be loaded before this call. A new kind needs a line here with its
// controller type, besides its data asset and body sizes.
void RegisterThrowTemplates(Engine::GameEngine& engine) {
    const MergeStickmanConfig& bodies = Configuration::Get<MergeStickmanConfig>();
    RegisterStickman<BabyThrowController>(engine, bodies, MergeStickmanType::Baby);
    RegisterStickman<FatThrowController>(engine, bodies, MergeStickmanType::Fat);
    RegisterStickman<GirlThrowController>(engine, bodies, MergeStickmanType::Girl);
    RegisterStickman<ManThrowController>(engine, bodies, MergeStickmanType::Man);
    RegisterStickman<MuscularThrowController>(engine, bodies, MergeStickmanType::Muscular);
    RegisterStickman<TeenagerThrowController>(engine, bodies, MergeStickmanType::Teenager);
    engine.GetTemplates().Register({"ThrowRig", &BuildThrowRig});
    // Kept last, so that the stickman templates are already registered when the config resolves
    // them.
    Configuration::Get<ThrowStickmanGeneralConfig>().ResolveTemplates(engine);
}

}  // namespace Game
