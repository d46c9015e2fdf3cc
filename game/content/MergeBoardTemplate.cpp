#include "game/content/MergeBoardTemplate.h"

#include <memory>

#include "engine/core/GameEngine.h"
#include "engine/core/Json.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/tween/Ease.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/merge/board/MergeStickmenView.h"
#include "game/merge/board/PanelController.h"
#include "game/merge/board/PanelPlatesView.h"
#include "game/merge/board/PlateController.h"
#include "game/merge/board/TutorialMergeView.h"
#include "game/merge/board/VFXPlateView.h"

namespace Game {

namespace {

// The layers of content/config/PhysicsSettings.json.
constexpr int kPlateLayer = 8;
constexpr int kMergeInputLayer = 10;

// One virtual camera of the rig: its starting pose, priority and lens, and how it follows.
struct Shot {
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    float fieldOfView = 60.0f;
    int priority = 1;
    glm::vec3 followOffset{0.0f, 2.0f, -5.0f};
    float followDamping = 0.3f;
    float lookAtDamping = 0.15f;
};

struct CameraRig {
    Shot merge;
    Shot aim;
    Shot ragdoll;
    float blendTime = 0.5f;
    Engine::Ease blendEase = Engine::Ease::InOutSine;
};

struct BoardLayout {
    glm::vec3 plateSize{1.0f};
    std::vector<glm::vec3> plates;
    std::size_t tutorialDefaultPlate = 0;
    std::vector<std::size_t> tutorialPlateQueue;
    glm::vec3 dragCenter{0.0f};
    glm::vec3 dragSize{10.0f};
    CameraRig camera;
};

glm::vec3 Vector(const Engine::JsonReader& json) {
    if (json.Size() != 3) json.Fail("three numbers [x, y, z]");
    return {json.At(0).Float(), json.At(1).Float(), json.At(2).Float()};
}

Shot ReadShot(const Engine::JsonReader& json) {
    Shot shot;
    shot.position = Vector(json["position"]);
    shot.rotation = Vector(json["rotation"]);
    shot.fieldOfView = json["fieldOfView"].Float(10.0f, 120.0f);
    shot.priority = json["priority"].Int();
    if (auto offset = json.Optional("followOffset"))
        shot.followOffset = Vector(*offset);
    shot.followDamping = json.FloatOr("followDamping", shot.followDamping, 0.0f, 10.0f);
    shot.lookAtDamping = json.FloatOr("lookAtDamping", shot.lookAtDamping, 0.0f, 10.0f);
    return shot;
}

CameraRig ReadCamera(const Engine::JsonReader& json) {
    CameraRig rig;
    rig.merge = ReadShot(json["merge"]);
    rig.aim = ReadShot(json["aim"]);
    rig.ragdoll = ReadShot(json["ragdoll"]);
    rig.blendTime = json["blendTime"].Float(0.0f, 10.0f);
    const Engine::JsonReader ease = json["blendEase"];
    const auto curve = Engine::EaseFromName(ease.String());
    if (!curve)
        ease.Fail("the name of an ease curve (\"Linear\", \"InOutSine\", ...)");
    rig.blendEase = *curve;
    return rig;
}

BoardLayout ReadLayout(const Engine::JsonReader& json) {
    BoardLayout layout;
    layout.plateSize = Vector(json["plateSize"]);
    for (const auto& plate : json["plates"].Elements()) layout.plates.push_back(Vector(plate));
    if (layout.plates.empty()) json["plates"].Fail("at least one plate");
    const int last = static_cast<int>(layout.plates.size()) - 1;
    layout.tutorialDefaultPlate = static_cast<std::size_t>(json["tutorialDefaultPlate"].Int(0, last));
    for (const auto& index : json["tutorialPlateQueue"].Elements())
        layout.tutorialPlateQueue.push_back(static_cast<std::size_t>(index.Int(0, last)));
    if (layout.tutorialPlateQueue.size() < 2)
        json["tutorialPlateQueue"].Fail("at least the two plates of the tutorial's purchases");
    layout.dragCenter = Vector(json["dragSurface"]["center"]);
    layout.dragSize = Vector(json["dragSurface"]["size"]);
    layout.camera = ReadCamera(json["camera"]);
    return layout;
}

// A box the size of `size` in the named material, on a child so the object's scale stays 1.
void Show(Engine::GameObject& object, const glm::vec3& size, const char* material) {
    Engine::GameEngine& engine = object.GetEngine();
    Engine::GameObject& look = engine.CreateGameObject("Look", &object.GetTransform());
    look.GetTransform().SetLocalScale(size);
    auto& renderer = look.AddComponent<Engine::MeshRenderer>();
    renderer.SetMesh(Engine::Mesh::Primitive(engine.GetResources(), Engine::PrimitiveType::Box));
    renderer.SetSharedMaterial(engine.GetResources().Load<Engine::Material>(material));
    renderer.SetCastShadows(false);
}

void BuildBoard(const BoardLayout& layout, Engine::GameObject& root) {
    Engine::GameEngine& engine = root.GetEngine();
    Engine::Transform& board = root.GetTransform();

    std::vector<Engine::Ref<PlateController>> plates;
    for (std::size_t i = 0; i < layout.plates.size(); ++i) {
        Engine::GameObject& object = engine.CreateGameObject("Plate " + std::to_string(i), &board);
        object.GetTransform().SetLocalPosition(layout.plates[i]);
        object.SetLayer(kPlateLayer);
        object.AddComponent<Engine::BoxCollider>().SetSize(layout.plateSize);
        Show(object, layout.plateSize, "Plate");
        auto& plate = object.AddComponent<PlateController>();
        auto& vfx = object.AddComponent<VFXPlateView>();
        Engine::ParticleEffect* effects[4];
        const char* names[] = {"Busy", "Match", "Pair", "Merge"};
        for (int e = 0; e < 4; ++e)
            effects[e] = &engine.CreateGameObject(names[e], &object.GetTransform())
                              .AddComponent<Engine::ParticleEffect>();
        vfx.SetEffects(*effects[0], *effects[1], *effects[2], *effects[3]);
        plate.SetViews({Engine::Ref<PlateView>(vfx)});
        plates.emplace_back(plate);
    }

    Engine::GameObject& surface = engine.CreateGameObject("Drag Surface", &board);
    surface.SetLayer(kMergeInputLayer);
    surface.GetTransform().SetLocalPosition(layout.dragCenter);
    surface.AddComponent<Engine::BoxCollider>().SetSize(layout.dragSize);
    Show(surface, layout.dragSize, "Ground");

    Engine::GameObject& stickmen = engine.CreateGameObject("Stickmen", &board);

    auto& platesView = root.AddComponent<PanelPlatesView>();
    platesView.SetPlateUnits(plates);
    auto& stickmenView = root.AddComponent<MergeStickmenView>();
    stickmenView.SetMergeStickmenParent(stickmen.GetTransform());
    auto& tutorialView = root.AddComponent<TutorialMergeView>();
    std::vector<Engine::Ref<PlateController>> queue;
    for (std::size_t index : layout.tutorialPlateQueue) queue.push_back(plates[index]);
    tutorialView.SetPlates(*plates[layout.tutorialDefaultPlate], std::move(queue));
    root.AddComponent<PanelController>().SetViews(
        {Engine::Ref<PanelView>(platesView), Engine::Ref<PanelView>(stickmenView),
         Engine::Ref<PanelView>(tutorialView)});
}

Engine::VirtualCamera& BuildShot(const Shot& shot, const char* name, Engine::GameObject& root) {
    Engine::GameObject& object = root.GetEngine().CreateGameObject(name, &root.GetTransform());
    object.GetTransform().SetPosition(shot.position);
    object.GetTransform().SetEulerAngles(shot.rotation);
    auto& camera = object.AddComponent<Engine::VirtualCamera>();
    camera.SetPriority(shot.priority);
    camera.SetFieldOfView(shot.fieldOfView);
    camera.SetFollowOffset(shot.followOffset);
    camera.SetFollowDamping(shot.followDamping);
    camera.SetLookAtDamping(shot.lookAtDamping);
    return camera;
}

// The main camera starts on the merge shot, so the board is framed before the brain first runs.
void BuildCamera(const CameraRig& rig, Engine::GameObject& root) {
    Engine::GameObject& main =
        root.GetEngine().CreateGameObject("Main Camera", &root.GetTransform());
    main.GetTransform().SetPosition(rig.merge.position);
    main.GetTransform().SetEulerAngles(rig.merge.rotation);
    auto& camera = main.AddComponent<Engine::Camera>();
    camera.SetFieldOfView(rig.merge.fieldOfView);
    camera.SetIsMain(true);
    auto& brain = main.AddComponent<Engine::CameraBrain>();
    brain.SetBlendTime(rig.blendTime);
    brain.SetBlendEase(rig.blendEase);
    BuildShot(rig.merge, "MergeVC", root);
    BuildShot(rig.aim, "AimVC", root);
    BuildShot(rig.ragdoll, "RagdollVC", root);
}

}  // namespace

void RegisterMergeBoardTemplates(Engine::GameEngine& engine) {
    const std::filesystem::path file = engine.GetResources().ContentDir() / "board" / "MergeBoard.json";
    const nlohmann::json document = Engine::ParseJsonFile(file);
    auto layout = std::make_shared<const BoardLayout>(ReadLayout(Engine::JsonReader(document, file.string())));
    engine.GetTemplates().Register({"MergeBoard", [layout](Engine::GameObject& root) { BuildBoard(*layout, root); }});
    engine.GetTemplates().Register({"MergeCamera", [layout](Engine::GameObject& root) { BuildCamera(layout->camera, root); }});
}

}  // namespace Game
