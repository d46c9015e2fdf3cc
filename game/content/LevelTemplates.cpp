// Level files to level templates. Contents:
//   the data read from a level file (LevelFile and its parts) and its reader;
//   the builders: camera rig, scenery, build units, the whole level;
//   RegisterLevelTemplates.
#include "game/content/LevelTemplates.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "engine/core/GameEngine.h"
#include "engine/core/Json.h"
#include "engine/fracture/FractureConnectivity.h"
#include "engine/fracture/FractureRigid.h"
#include "engine/fracture/FractureUnyielding.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/camera/CameraController.h"
#include "game/camera/HitFeedback.h"
#include "game/content/Looks.h"
#include "game/content/TargetFigureTemplates.h"
#include "game/core/Background.h"
#include "game/core/config/ConfigFields.h"
#include "game/flow/config/LevelTemplate.h"
#include "game/flow/level/LevelController.h"
#include "game/flow/manager/Installers.h"
#include "game/merge/board/BoardBounds.h"
#include "game/structure/BuildUnit.h"
#include "game/structure/BuildUnitShape.h"
#include "game/structure/BuildUnitShapeView.h"
#include "game/structure/GarbageCollector.h"
#include "game/structure/LandingDust.h"
#include "game/structure/LevelGameWorldController.h"
#include "game/throwing/LaunchPoint.h"
#include "game/throwing/PlayerStatesController.h"

namespace Game {

namespace {

using ConfigFields::RejectUnknownFields;

constexpr int kGroundLayer = 14;
// More figures than this would cost more live ragdoll bodies than a phone can step smoothly.
constexpr int kMaxFiguresPerLevel = 300;

struct Pose {
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
};

struct Shot {
    Pose pose;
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

struct Box {
    std::string name;
    glm::vec3 position{0.0f};
    glm::vec3 size{1.0f};
    std::string material;
};

struct FigureLayer {
    int countX = 1;
    int countZ = 1;
    glm::vec2 offset{0.0f};
};

struct Unit {
    std::string name;
    glm::vec3 position{0.0f};
    glm::vec3 size{1.0f};
    std::vector<FigureLayer> layers;
    bool hasAnchoredZone = false;
    glm::vec3 anchoredCenter{0.0f};
    glm::vec3 anchoredSize{1.0f};
};

struct LevelFile {
    Pose board;
    Pose rig;
    CameraRig camera;
    float activateDeleteDelay = 1.0f;
    float deletePerSeconds = 0.25f;
    TargetFigureLayout figure;
    Box platform;
    std::vector<Box> background;
    std::vector<Unit> units;
};

// ---- reading ------------------------------------------------------------------------------

glm::vec3 Size(const Engine::JsonReader& json) {
    const glm::vec3 size = json.Vector3();
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f))
        json.Fail("three sizes above 0 [x, y, z], metres");
    return size;
}

Pose ReadPose(const Engine::JsonReader& json) {
    RejectUnknownFields(json, {"position", "rotation"});
    return {json["position"].Vector3(), json["rotation"].Vector3()};
}

Shot ReadShot(const Engine::JsonReader& json) {
    RejectUnknownFields(json, {"position", "rotation", "fieldOfView", "priority", "followOffset",
                               "followDamping", "lookAtDamping"});
    Shot shot;
    shot.pose = {json["position"].Vector3(), json["rotation"].Vector3()};
    shot.fieldOfView = json["fieldOfView"].Float(10.0f, 120.0f);
    shot.priority = json["priority"].Int();
    if (auto offset = json.Optional("followOffset"))
        shot.followOffset = offset->Vector3();
    shot.followDamping = json.FloatOr("followDamping", shot.followDamping, 0.0f, 10.0f);
    shot.lookAtDamping = json.FloatOr("lookAtDamping", shot.lookAtDamping, 0.0f, 10.0f);
    return shot;
}

CameraRig ReadCamera(const Engine::JsonReader& json) {
    RejectUnknownFields(json, {"merge", "aim", "ragdoll", "blendTime", "blendEase"});
    CameraRig rig;
    rig.merge = ReadShot(json["merge"]);
    rig.aim = ReadShot(json["aim"]);
    rig.ragdoll = ReadShot(json["ragdoll"]);
    rig.blendTime = json["blendTime"].Float(0.0f, 10.0f);
    rig.blendEase = ConfigFields::Ease(json["blendEase"]);
    return rig;
}

Box ReadBox(const Engine::JsonReader& json, const char* defaultMaterial) {
    RejectUnknownFields(json, {"name", "position", "size", "material"});
    Box box;
    box.name = json.StringOr("name", "Box");
    box.position = json["position"].Vector3();
    box.size = Size(json["size"]);
    box.material = json.StringOr("material", defaultMaterial);
    return box;
}

Unit ReadUnit(const Engine::JsonReader& json) {
    RejectUnknownFields(json, {"name", "position", "size", "anchoredZone", "layers"});
    Unit unit;
    unit.name = json["name"].String();
    unit.position = json["position"].Vector3();
    unit.size = Size(json["size"]);
    if (auto zone = json.Optional("anchoredZone")) {
        RejectUnknownFields(*zone, {"center", "size"});
        unit.hasAnchoredZone = true;
        unit.anchoredCenter = (*zone)["center"].Vector3();
        unit.anchoredSize = Size((*zone)["size"]);
    }
    const Engine::JsonReader layers = json["layers"];
    if (!layers.IsArray() || layers.Size() == 0)
        layers.Fail("a list of at least one layer of figures, bottom first");
    for (const Engine::JsonReader& layer : layers.Elements()) {
        RejectUnknownFields(layer, {"count", "offset", "repeat"});
        const Engine::JsonReader count = layer["count"];
        if (!count.IsArray() || count.Size() != 2)
            count.Fail("two counts [x, z], each 1 or more");
        FigureLayer row;
        row.countX = count.At(0).Int(1, 50);
        row.countZ = count.At(1).Int(1, 50);
        if (auto offset = layer.Optional("offset")) {
            if (!offset->IsArray() || offset->Size() != 2)
                offset->Fail("two numbers [x, z], metres");
            row.offset = {offset->At(0).Float(), offset->At(1).Float()};
        }
        const int repeat = layer.IntOr("repeat", 1, 1, 50);
        for (int i = 0; i < repeat; ++i)
            unit.layers.push_back(row);
    }
    return unit;
}

int FigureCount(const Unit& unit) {
    int count = 0;
    for (const FigureLayer& layer : unit.layers)
        count += layer.countX * layer.countZ;
    return count;
}

LevelFile ReadLevel(const Engine::JsonReader& json) {
    RejectUnknownFields(json, {"board", "rig", "camera", "garbageCollector", "figure", "platform",
                               "background", "buildUnits"});
    LevelFile level;
    level.board = ReadPose(json["board"]);
    level.rig = ReadPose(json["rig"]);
    level.camera = ReadCamera(json["camera"]);
    const Engine::JsonReader collector = json["garbageCollector"];
    RejectUnknownFields(collector, {"activateDeleteDelay", "deletePerSeconds"});
    level.activateDeleteDelay = collector["activateDeleteDelay"].Float(0.0f, 60.0f);
    level.deletePerSeconds = collector["deletePerSeconds"].Float(0.0f, 60.0f);
    const Engine::JsonReader figure = json["figure"];
    RejectUnknownFields(figure, {"cell", "mass"});
    level.figure.cell = Size(figure["cell"]);
    level.figure.mass = figure["mass"].Float(0.01f, 100.0f);
    level.platform = ReadBox(json["platform"], "Platform");
    const Engine::JsonReader background = json["background"];
    if (!background.IsArray() || background.Size() == 0)
        background.Fail("a list of at least one box of background scenery (the ground)");
    for (const Engine::JsonReader& box : background.Elements())
        level.background.push_back(ReadBox(box, "Ground"));
    const Engine::JsonReader units = json["buildUnits"];
    // No unit at all is a level that cannot be won (every percent is 0), but it is valid data.
    if (!units.IsArray())
        units.Fail("a list of build units");
    int figures = 0;
    for (const Engine::JsonReader& unit : units.Elements()) {
        level.units.push_back(ReadUnit(unit));
        figures += FigureCount(level.units.back());
    }
    if (figures > kMaxFiguresPerLevel)
        units.Fail(
            fmt::format("at most {} figures in a level (found {})", kMaxFiguresPerLevel, figures));
    return level;
}

// ---- building -----------------------------------------------------------------------------

// The edges of a box of `size` centred on the object, as thin bars: an outline that leaves what
// stands inside it in view.
void ShowEdges(Engine::GameObject& object, const glm::vec3& size, const std::string& material) {
    constexpr float kBar = 0.04f;
    Engine::GameEngine& engine = object.GetEngine();
    const glm::vec3 half = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            glm::vec3 position(0.0f);
            position[u] = (corner & 1) ? half[u] : -half[u];
            position[v] = (corner & 2) ? half[v] : -half[v];
            glm::vec3 extent(kBar);
            extent[axis] = size[axis] + kBar;
            Engine::GameObject& edge = engine.CreateGameObject("Edge", &object.GetTransform());
            edge.GetTransform().SetLocalPosition(position);
            AddLook(edge.GetTransform(), Engine::PrimitiveType::Box, material, extent);
        }
    }
}

Engine::VirtualCamera& BuildShot(const Shot& shot, const char* name, Engine::Transform& parent) {
    Engine::GameObject& object = parent.GetGameObject().GetEngine().CreateGameObject(name, &parent);
    object.GetTransform().SetPosition(shot.pose.position);
    object.GetTransform().SetEulerAngles(shot.pose.rotation);
    auto& camera = object.AddComponent<Engine::VirtualCamera>();
    camera.SetPriority(shot.priority);
    camera.SetFieldOfView(shot.fieldOfView);
    camera.SetFollowOffset(shot.followOffset);
    camera.SetFollowDamping(shot.followDamping);
    camera.SetLookAtDamping(shot.lookAtDamping);
    return camera;
}

// The main camera starts on the merge shot, so the board is framed before the brain first runs.
void BuildCameraRig(const CameraRig& rig, Engine::Transform& root, CameraController& camera) {
    Engine::GameEngine& engine = root.GetGameObject().GetEngine();
    Engine::GameObject& holder = engine.CreateGameObject("CameraRig", &root);
    Engine::GameObject& main = engine.CreateGameObject("Main Camera", &holder.GetTransform());
    main.GetTransform().SetPosition(rig.merge.pose.position);
    main.GetTransform().SetEulerAngles(rig.merge.pose.rotation);
    auto& lens = main.AddComponent<Engine::Camera>();
    lens.SetFieldOfView(rig.merge.fieldOfView);
    lens.SetIsMain(true);
    auto& brain = main.AddComponent<Engine::CameraBrain>();
    brain.SetBlendTime(rig.blendTime);
    brain.SetBlendEase(rig.blendEase);
    // After the brain, which it shakes.
    main.AddComponent<HitFeedback>();
    camera.Model().SetMergeVC(&BuildShot(rig.merge, "MergeVC", holder.GetTransform()));
    camera.Model().SetAimVC(&BuildShot(rig.aim, "AimVC", holder.GetTransform()));
    camera.Model().SetRagdollVC(&BuildShot(rig.ragdoll, "RagdollVC", holder.GetTransform()));
}

// Scenery: a static box; background marks it as the ground that retires what touches it.
Engine::GameObject& BuildBox(const Box& box, Engine::Transform& parent, bool background) {
    Engine::GameObject& object =
        parent.GetGameObject().GetEngine().CreateGameObject(box.name, &parent);
    object.GetTransform().SetPosition(box.position);
    object.AddComponent<Engine::BoxCollider>().SetSize(box.size);
    AddLook(object.GetTransform(), Engine::PrimitiveType::Box, box.material, box.size);
    if (background) {
        object.SetLayer(kGroundLayer);
        object.AddComponent<Background>();
    }
    return object;
}

void BuildUnitOf(const Unit& unit, const TargetFigureLayout& figure, Engine::Transform& world) {
    Engine::GameEngine& engine = world.GetGameObject().GetEngine();
    Engine::GameObject& object = engine.CreateGameObject(unit.name, &world);
    object.GetTransform().SetPosition(unit.position);
    auto& connectivity = object.AddComponent<Engine::FractureConnectivity>();
    auto& rigid = object.AddComponent<Engine::FractureRigid>();
    auto& unyielding = object.AddComponent<Engine::FractureUnyielding>();
    auto& buildUnit = object.AddComponent<BuildUnit>();
    buildUnit.SetFractureComponents(&rigid, &connectivity, &unyielding);

    // The outline hint: the edges of a box the unit's size standing on its base.
    Engine::GameObject& outline = engine.CreateGameObject("Outline", &object.GetTransform());
    outline.GetTransform().SetLocalPosition({0.0f, unit.size.y / 2, 0.0f});
    ShowEdges(outline, unit.size, "BuildOutline");
    auto& shape = outline.AddComponent<BuildUnitShape>();
    auto& shapeView = object.AddComponent<BuildUnitShapeView>();
    shapeView.SetBuildUnitShape(shape);
    buildUnit.SetViews({Engine::Ref<BuildUnitView>(shapeView)});

    std::vector<Engine::GameObject*> figures;
    for (std::size_t level = 0; level < unit.layers.size(); ++level) {
        const FigureLayer& layer = unit.layers[level];
        const float y = (static_cast<float>(level) + 0.5f) * figure.cell.y;
        for (int z = 0; z < layer.countZ; ++z) {
            for (int x = 0; x < layer.countX; ++x) {
                const glm::vec3 local{
                    layer.offset.x +
                        (static_cast<float>(x) - (layer.countX - 1) / 2.0f) * figure.cell.x,
                    y,
                    layer.offset.y +
                        (static_cast<float>(z) - (layer.countZ - 1) / 2.0f) * figure.cell.z};
                Engine::GameObject& one = BuildTargetFigure(
                    object.GetTransform(), object.GetTransform().TransformPoint(local), figure);
                one.SetName(fmt::format("Figure {}", figures.size()));
                figures.push_back(&one);
            }
        }
    }
    buildUnit.AddToBuildingStickmen(figures, object.GetTransform());
    if (unit.hasAnchoredZone)
        buildUnit.SetBottomPoint(object.GetTransform().TransformPoint(unit.anchoredCenter),
                                 unit.anchoredSize);
    else
        buildUnit.UpdateFractureUnyieldingComponent();
}

// Metres around the launch point that a camera blend keeps clear of: at that distance the largest
// stickman fills under half the screen's height.
constexpr float kRigKeepOutRadius = 4.0f;

void BuildLevel(const LevelFile& file, Engine::GameObject& root) {
    Engine::GameEngine& engine = root.GetEngine();
    root.AddComponent<LevelTemplate>();
    auto& level = root.AddComponent<LevelController>();
    auto& player = engine.CreateGameObject("PlayerStatesController", &root.GetTransform())
                       .AddComponent<PlayerStatesController>();
    auto& camera = engine.CreateGameObject("CameraController", &root.GetTransform())
                       .AddComponent<CameraController>();
    BuildCameraRig(file.camera, root.GetTransform(), camera);

    Engine::GameObject& scenery = engine.CreateGameObject("Background", &root.GetTransform());
    for (const Box& box : file.background)
        BuildBox(box, scenery.GetTransform(), true);

    Engine::GameObject& board = engine.Instantiate("MergeBoard", {.parent = &root.GetTransform()});
    board.GetTransform().SetPosition(file.board.position);
    board.GetTransform().SetEulerAngles(file.board.rotation);
    if (const auto* bounds = board.GetComponent<BoardBounds>())
        camera.Model().GetMergeVC()->SetKeepInView(&board.GetTransform(), bounds->Center(),
                                                   bounds->Size(), bounds->Padding());

    auto& collector = engine.CreateGameObject("GarbageCollector", &root.GetTransform())
                          .AddComponent<GarbageCollector>();
    collector.SetActivateDeleteDelay(file.activateDeleteDelay);
    collector.SetDeletePerSeconds(file.deletePerSeconds);

    // What only the throw phase shows: the rig, the platform and the structure. Hidden while
    // the board is in use, so the slingshot never stands among the plates.
    Engine::GameObject& world = engine.CreateGameObject("World", &root.GetTransform());
    world.AddComponent<LevelGameWorldController>();
    world.AddComponent<LandingDust>();
    if (engine.GetTemplates().Contains("ThrowRig")) {
        Engine::GameObject& rig = engine.Instantiate("ThrowRig", {.parent = &world.GetTransform()});
        rig.GetTransform().SetPosition(file.rig.position);
        rig.GetTransform().SetEulerAngles(file.rig.rotation);
        // The camera's way back from following a throw passes over the slingshot and the
        // stickman loaded in it, never through them.
        auto* brain = root.GetComponentInChildren<Engine::CameraBrain>();
        auto* launch = rig.GetComponentInChildren<LaunchPoint>();
        if (brain != nullptr && launch != nullptr)
            brain->AddKeepOut(launch->GetTransform(), kRigKeepOutRadius);
    }
    BuildBox(file.platform, world.GetTransform(), false);
    for (const Unit& unit : file.units)
        BuildUnitOf(unit, file.figure, world.GetTransform());

    root.AddComponent<LevelControllerInstaller>().SetTarget(level);
    root.AddComponent<CameraControllerInstaller>().SetTarget(camera);
    root.AddComponent<PlayerControllerInstaller>().SetTarget(player);
}

}  // namespace

std::vector<std::string> RegisterLevelTemplates(Engine::GameEngine& engine) {
    const std::filesystem::path folder = engine.GetResources().ContentDir() / "levels";
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> names;
    for (const std::filesystem::path& file : files) {
        const nlohmann::json document = Engine::ParseJsonFile(file);
        auto level = std::make_shared<const LevelFile>(
            ReadLevel(Engine::JsonReader(document, file.string())));
        const std::string name = file.stem().string();
        engine.GetTemplates().Register(
            {name, [level](Engine::GameObject& root) { BuildLevel(*level, root); }});
        engine.GetSceneManager().RegisterScene(
            name + "Scene", [&engine, name](Engine::Scene&) { engine.Instantiate(name); });
        names.push_back(name);
    }
    return names;
}

}  // namespace Game
