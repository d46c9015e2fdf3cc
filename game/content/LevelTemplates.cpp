// Level files to level templates: the builders of the camera rig, the scenery, the platform, the
// build units and the whole level from a LevelFile (LevelFile.h reads and checks it); then
// RegisterLevelTemplates.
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
#include "engine/render/Environment.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/camera/CameraController.h"
#include "game/camera/HitFeedback.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelGenerator.h"
#include "game/content/LevelGeneratorConfig.h"
#include "game/content/Looks.h"
#include "game/content/Scenery.h"
#include "game/content/TargetFigureTemplates.h"
#include "game/core/Background.h"
#include "game/flow/config/LevelSystem.h"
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

// Set on background boxes alone; platform parts come from the same BuildBox and keep the layer
// they were created with.
constexpr int kGroundLayer = 14;

// ---- building -----------------------------------------------------------------------------

// The edges of a box of `size` centred on the object, as thin bars: an outline that leaves what
// stands inside it in view.
void ShowEdges(Engine::GameObject& object, const glm::vec3& size, const std::string& material) {
    constexpr float kBar = 0.04f;
    Engine::GameEngine& engine = object.GetEngine();
    const glm::vec3 half = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        // The two axes across the bar: for axis 1 (y) they are 2 (z) and 0 (x). Three axes with
        // four corners each make the twelve edges of the box.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            glm::vec3 position(0.0f);
            // Bit 0 of corner picks the side along u and bit 1 the side along v, so 0 to 3 visits
            // each corner once. Along its own axis the bar stays centred at 0.
            position[u] = (corner & 1) ? half[u] : -half[u];
            position[v] = (corner & 2) ? half[v] : -half[v];
            glm::vec3 extent(kBar);
            // One bar thickness longer than the box, so that bars meeting at a corner fill it: for
            // a size of 2 the bar is 2.04 long and ends 1.02 from the centre, level with the outer
            // faces of the bars it meets.
            extent[axis] = size[axis] + kBar;
            Engine::GameObject& edge = engine.CreateGameObject("Edge", &object.GetTransform());
            edge.GetTransform().SetLocalPosition(position);
            AddLook(edge.GetTransform(), Engine::PrimitiveType::Box, material, extent);
        }
    }
}

// Makes one virtual camera as an object of its own under parent. BuildCameraRig hands the address
// of the result to the camera controller's model, so the shot has to live as long as that model
// uses it.
Engine::VirtualCamera& BuildShot(const LevelShot& shot, const char* name,
                                 Engine::Transform& parent) {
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
void BuildCameraRig(const LevelCameraRig& rig, Engine::Transform& root, CameraController& camera) {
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
    // BuildLevel fetches the merge shot back from this model to fit the board into view, so the
    // rig has to be built before the board.
    camera.Model().SetMergeVC(&BuildShot(rig.merge, "MergeVC", holder.GetTransform()));
    camera.Model().SetAimVC(&BuildShot(rig.aim, "AimVC", holder.GetTransform()));
    camera.Model().SetRagdollVC(&BuildShot(rig.ragdoll, "RagdollVC", holder.GetTransform()));
}

// Scenery: a static box; background marks it as the ground that retires what touches it.
Engine::GameObject& BuildBox(const LevelBox& box, Engine::Transform& parent, bool background) {
    Engine::GameObject& object =
        parent.GetGameObject().GetEngine().CreateGameObject(box.name, &parent);
    object.GetTransform().SetPosition(box.position);
    object.GetTransform().SetEulerAngles({0.0f, box.yaw, 0.0f});
    // Collider and look take the same size, so what is seen is what is hit.
    object.AddComponent<Engine::BoxCollider>().SetSize(box.size);
    AddLook(object.GetTransform(), Engine::PrimitiveType::Box, box.material, box.size);
    if (background) {
        object.SetLayer(kGroundLayer);
        object.AddComponent<Background>();
    }
    return object;
}

// A round platform part: a cylinder to look at, and four boxes turned by an eighth of a right
// angle each to stand on (a sixteen-sided prism a hair wider than the cylinder at its corners:
// the engine has no cylinder collider).
Engine::GameObject& BuildRoundPart(const LevelBox& part, Engine::Transform& parent) {
    Engine::GameEngine& engine = parent.GetGameObject().GetEngine();
    Engine::GameObject& object = engine.CreateGameObject(part.name, &parent);
    object.GetTransform().SetPosition(part.position);
    object.GetTransform().SetEulerAngles({0.0f, part.yaw, 0.0f});
    // The cylinder takes half the height and the box colliders the whole of it: a part 0.6 high
    // passes 0.3 here and 0.6 to each box.
    AddLook(object.GetTransform(), Engine::PrimitiveType::Cylinder, part.material,
            {part.size.x, part.size.y * 0.5f, part.size.z});
    for (int i = 0; i < 4; ++i) {
        Engine::GameObject& side = engine.CreateGameObject("Side", &object.GetTransform());
        // The turn is local to the part, so the part's own yaw carries over to its colliders.
        side.GetTransform().SetLocalEulerAngles({0.0f, 22.5f * static_cast<float>(i), 0.0f});
        side.AddComponent<Engine::BoxCollider>().SetSize(part.size);
    }
    return object;
}

// Builds one unit in steps: the fracture components and the BuildUnit that is given pointers to
// them, the outline and its view, the figures layer by layer, and last the anchored zone, by which
// time the unit has its figures.
void BuildUnitOf(const LevelUnit& unit, const TargetFigureLayout& figure,
                 Engine::Transform& world) {
    Engine::GameEngine& engine = world.GetGameObject().GetEngine();
    Engine::GameObject& object = engine.CreateGameObject(unit.name, &world);
    object.GetTransform().SetPosition(unit.position);
    auto& connectivity = object.AddComponent<Engine::FractureConnectivity>();
    auto& rigid = object.AddComponent<Engine::FractureRigid>();
    auto& unyielding = object.AddComponent<Engine::FractureUnyielding>();
    auto& buildUnit = object.AddComponent<BuildUnit>();
    buildUnit.SetFractureComponents(&rigid, &connectivity, &unyielding);

    // The outline hint: the edges of a box around the figures, standing on the unit's base.
    Engine::GameObject& outline = engine.CreateGameObject("Outline", &object.GetTransform());
    outline.GetTransform().SetLocalPosition(unit.outlineCenter);
    ShowEdges(outline, unit.size, "BuildOutline");
    auto& shape = outline.AddComponent<BuildUnitShape>();
    // The view sits on the unit itself, while the shape it is given sits on the outline child.
    auto& shapeView = object.AddComponent<BuildUnitShapeView>();
    shapeView.SetBuildUnitShape(shape);
    buildUnit.SetViews({Engine::Ref<BuildUnitView>(shapeView)});

    std::vector<Engine::GameObject*> figures;
    for (std::size_t level = 0; level < unit.layers.size(); ++level) {
        // The middle of the layer, counted up from the unit's base: with cells 0.5 high, layer 0
        // is centred at 0.25 and layer 2 at 1.25.
        const float y = (static_cast<float>(level) + 0.5f) * figure.cell.y;
        // A cell is a point on the unit's floor plan, so its y is the unit's z. It is used as it
        // stands, without the cell size; only the height is worked out from the layout.
        for (const glm::vec2& cell : unit.layers[level]) {
            Engine::GameObject& one = BuildTargetFigure(
                object.GetTransform(), object.GetTransform().TransformPoint({cell.x, y, cell.y}),
                figure);
            // Named before it is added, so the numbers start at 0 and run on through the layers:
            // after a first layer of nine, the second starts with "Figure 9".
            one.SetName(fmt::format("Figure {}", figures.size()));
            figures.push_back(&one);
        }
    }
    buildUnit.AddToBuildingStickmen(figures, object.GetTransform());
    // The zone's centre is stored relative to the unit and passed on as a world point, its size
    // unchanged. A unit without a zone has its unyielding component updated directly.
    if (unit.hasAnchoredZone)
        buildUnit.SetBottomPoint(object.GetTransform().TransformPoint(unit.anchoredCenter),
                                 unit.anchoredSize);
    else
        buildUnit.UpdateFractureUnyieldingComponent();
}

// Metres around the launch point that a camera blend keeps clear of: at that distance the largest
// stickman fills under half the screen's height.
constexpr float kRigKeepOutRadius = 4.0f;

// Builds the whole level under root from a file it only reads, so the same file can serve any
// number of instances. The order matters in places: the camera rig comes first because the board
// needs its merge shot and the throw rig its brain, and the installers come last because they
// point at the controllers made on the way.
void BuildLevel(const LevelFile& file, Engine::GameObject& root) {
    Engine::GameEngine& engine = root.GetEngine();
    root.AddComponent<LevelTemplate>();
    auto& level = root.AddComponent<LevelController>();
    auto& player = engine.CreateGameObject("PlayerStatesController", &root.GetTransform())
                       .AddComponent<PlayerStatesController>();
    auto& camera = engine.CreateGameObject("CameraController", &root.GetTransform())
                       .AddComponent<CameraController>();
    BuildCameraRig(file.camera, root.GetTransform(), camera);

    // The theme's sky and light while the level is shown.
    auto& environment = root.AddComponent<Engine::Environment>();
    environment.SetSkyTop(file.theme.skyTop);
    environment.SetSkyBottom(file.theme.skyBottom);
    environment.SetLightColor(file.theme.lightColor);
    environment.SetAmbientSky(file.theme.ambientSky);
    environment.SetAmbientGround(file.theme.ambientGround);

    Engine::GameObject& scenery = engine.CreateGameObject("Background", &root.GetTransform());
    for (const LevelBox& box : file.background)
        BuildBox(box, scenery.GetTransform(), true);
    for (const SceneryItem& item : file.scenery)
        BuildScenery(item, file.theme, scenery.GetTransform());

    // Instantiated without asking whether it is registered, unlike the ThrowRig further down, so
    // every level counts on the MergeBoard template being there.
    Engine::GameObject& board = engine.Instantiate("MergeBoard", {.parent = &root.GetTransform()});
    board.GetTransform().SetPosition(file.board.position);
    board.GetTransform().SetEulerAngles(file.board.rotation);
    // A board without BoardBounds leaves the merge shot exactly as the file describes it. The
    // bounds go along with the board's transform, which has been placed by now.
    if (const auto* bounds = board.GetComponent<BoardBounds>())
        camera.Model().GetMergeVC()->SetKeepInView(&board.GetTransform(), bounds->Center(),
                                                   bounds->Size(), bounds->Padding());

    auto& collector = engine.CreateGameObject("GarbageCollector", &root.GetTransform())
                          .AddComponent<GarbageCollector>();
    collector.SetActivateDeleteDelay(file.cleanUp.activateDeleteDelay);
    collector.SetDeletePerSeconds(file.cleanUp.deletePerSeconds);

    // What only the throw phase shows: the rig, the platform and the structure. Hidden while
    // the board is in use, so the slingshot never stands among the plates.
    Engine::GameObject& world = engine.CreateGameObject("World", &root.GetTransform());
    world.AddComponent<LevelGameWorldController>();
    world.AddComponent<LandingDust>();
    // Without a ThrowRig template the level is still built, with its platform and units but no
    // launch point.
    if (engine.GetTemplates().Contains("ThrowRig")) {
        Engine::GameObject& rig = engine.Instantiate("ThrowRig", {.parent = &world.GetTransform()});
        rig.GetTransform().SetPosition(file.rig.position);
        rig.GetTransform().SetEulerAngles(file.rig.rotation);
        // The camera's way back from following a throw passes over the slingshot and the
        // stickman loaded in it, never through them.
        auto* brain = root.GetComponentInChildren<Engine::CameraBrain>();
        auto* launch = rig.GetComponentInChildren<LaunchPoint>();
        // The brain comes from BuildCameraRig and the launch point from the ThrowRig template.
        // Without a LaunchPoint in that template there is nothing to keep clear of, and the step
        // is skipped.
        if (brain != nullptr && launch != nullptr)
            brain->AddKeepOut(launch->GetTransform(), kRigKeepOutRadius);
    }
    // Built with background false, so that standing on the platform does not count as touching the
    // ground that retires things.
    for (const LevelBox& part : file.platform) {
        if (part.round)
            BuildRoundPart(part, world.GetTransform());
        else
            BuildBox(part, world.GetTransform(), false);
    }
    // One figure layout serves every unit of the level: cell size and figures are the same
    // throughout.
    for (const LevelUnit& unit : file.units)
        BuildUnitOf(unit, file.figure, world.GetTransform());

    root.AddComponent<LevelControllerInstaller>().SetTarget(level);
    root.AddComponent<CameraControllerInstaller>().SetTarget(camera);
    root.AddComponent<PlayerControllerInstaller>().SetTarget(player);
}

}  // namespace

// The level moves into a shared, constant LevelFile held by the builder function, so copies of
// that function share one file and it lives as long as the template can be built. The scene is the
// template's name with "Scene" added, as in "GeneratedLevel12Scene", and instantiates the template
// by name. It holds the engine by reference, so the engine must outlive it.
void RegisterLevelTemplate(Engine::GameEngine& engine, const std::string& name, LevelFile level) {
    auto shared = std::make_shared<const LevelFile>(std::move(level));
    engine.GetTemplates().Register(
        {name, [shared](Engine::GameObject& root) { BuildLevel(*shared, root); }});
    engine.GetSceneManager().RegisterScene(
        name + "Scene", [&engine, name](Engine::Scene&) { engine.Instantiate(name); });
}

namespace {

// The name is also how the generator callback recognises a level it has already registered, so it
// has to depend on the level number alone.
std::string GeneratedLevelName(int levelNumber) {
    return fmt::format("GeneratedLevel{}", levelNumber);
}

// Reads the generated document of a level number, as a file of that name would be read.
LevelFile ReadGeneratedLevel(Engine::GameEngine& engine, const ThemeBook& themes,
                             const LevelGeneratorConfig& config, int levelNumber, int ordinal) {
    // Turned into plain json for the reader, which loses the order of the members. That does no
    // harm to reading; GeneratedLevelDocument, where the order counts, returns the ordered
    // document instead.
    const nlohmann::json document(GenerateLevel(config, levelNumber, ordinal));
    // Stands in for a file path in error messages. Seed and configuration file are named because a
    // bad generated level has to be put right there.
    const std::string file = fmt::format("generated level {} (seed {} in {})", levelNumber,
                                         config.Seed(), config.File());
    return ReadLevelFile(Engine::JsonReader(document, file), themes, engine.GetResources());
}

// The one generator configuration, which a level system that generates needs.
LevelGeneratorConfig& GeneratorConfig(Engine::GameEngine& engine, const LevelSystem& levels) {
    const auto configs = engine.GetResources().LoadAll<LevelGeneratorConfig>();
    // None leaves nothing to generate from, and several would leave the choice open, so both are
    // refused. The error points at the level system's afterLastLevel field, the setting that asks
    // for generation.
    if (configs.size() != 1)
        throw Engine::ContentError(levels.File(), "/afterLastLevel",
                                   fmt::format("\"Generate\" with exactly one LevelGeneratorConfig "
                                               "asset in content/config, found {}",
                                               configs.size()));
    return *configs.front();
}

}  // namespace

// Registers a template for each level file and, if the level system asks for it, the callback that
// makes further levels. The names returned are those of the files; generated levels are not among
// them, as they are registered later, on request.
std::vector<std::string> RegisterLevelTemplates(Engine::GameEngine& engine) {
    const std::filesystem::path content = engine.GetResources().ContentDir();
    auto themes = std::make_shared<const ThemeBook>(ThemeBook::Load(content / "themes"));
    std::vector<std::filesystem::path> files;
    // With an error code, a levels folder that cannot be opened yields an empty list instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(content / "levels", error))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // A directory is listed in no particular order; sorting gives the same order on every machine.
    // It goes by text, so "Level10" comes before "Level2".
    std::sort(files.begin(), files.end());
    std::vector<std::string> names;
    for (const std::filesystem::path& file : files) {
        const nlohmann::json document = Engine::ParseJsonFile(file);
        const std::string name = file.stem().string();
        // Each file is read in full here, so a faulty level shows at registration and not when a
        // player reaches it.
        RegisterLevelTemplate(engine, name,
                              ReadLevelFile(Engine::JsonReader(document, file.string()), *themes,
                                            engine.GetResources()));
        names.push_back(name);
    }

    // Past the level list, levels made on demand from the generator's configuration.
    if (engine.GetResources().AssetNames("LevelSystem").empty())
        return names;
    LevelSystem* levels = LevelSystem::Instance();
    if (levels == nullptr || levels->AfterLastLevel() != eLevelSystem::AfterLastLevel::Generate)
        return names;
    // Fetched now and not in the callback, so that a wrong number of configurations is reported at
    // registration.
    const LevelGeneratorConfig& config = GeneratorConfig(engine, *levels);
    // Counted from the level system's list, not from the files read above, as the two need not be
    // equal.
    const int listed = static_cast<int>(levels->LevelTemplates().size());
    // The callback outlives this function: it shares ownership of the themes and copies the count,
    // but holds the engine and the configuration by reference, so both must stay alive while
    // levels can be asked for. With 30 listed levels, level 31 is passed on as ordinal 1.
    levels->SetLevelGenerator([&engine, themes, &config, listed](int levelNumber) {
        std::string name = GeneratedLevelName(levelNumber);
        // Generated and read on the first request; later ones for the same number reuse the
        // registered template.
        if (!engine.GetTemplates().Contains(name))
            RegisterLevelTemplate(
                engine, name,
                ReadGeneratedLevel(engine, *themes, config, levelNumber, levelNumber - listed));
        return name;
    });
    return names;
}

// Gives the document of one generated level, after a trial read. The themes are loaded afresh
// because the book used by the registered callback is held by that callback alone.
nlohmann::ordered_json GeneratedLevelDocument(Engine::GameEngine& engine, int levelNumber) {
    const LevelSystem& levels = LevelSystem::Get();
    const LevelGeneratorConfig& config = GeneratorConfig(engine, levels);
    const int listed = static_cast<int>(levels.LevelTemplates().size());
    // Keeps the ordinal at 1 or more: with 30 listed levels, 30 is refused and 31 becomes ordinal
    // 1.
    if (levelNumber <= listed)
        throw Engine::InvalidOperationError(
            fmt::format("level {} is a listed level ({} are listed): generated levels start at {}",
                        levelNumber, listed, listed + 1));
    const ThemeBook themes = ThemeBook::Load(engine.GetResources().ContentDir() / "themes");
    // Read once, so a document handed out is one the game accepts.
    (void)ReadGeneratedLevel(engine, themes, config, levelNumber, levelNumber - listed);
    // Generated a second time, since the trial read keeps only its own copy. Both are the same, as
    // a level depends on nothing but the configuration and its numbers.
    return GenerateLevel(config, levelNumber, levelNumber - listed);
}

// Puts the first count generated levels through the same reading as in play and drops the results,
// as the point is to have a bad level reported. With 30 listed levels and a count of 5 it covers
// levels 31 to 35. It does nothing unless the level system generates levels; with a count of 0 the
// configuration and the themes are still loaded.
void ValidateGeneratedLevels(Engine::GameEngine& engine, int count) {
    const LevelSystem& levels = LevelSystem::Get();
    if (levels.AfterLastLevel() != eLevelSystem::AfterLastLevel::Generate)
        return;
    const LevelGeneratorConfig& config = GeneratorConfig(engine, levels);
    const int listed = static_cast<int>(levels.LevelTemplates().size());
    const ThemeBook themes = ThemeBook::Load(engine.GetResources().ContentDir() / "themes");
    for (int ordinal = 1; ordinal <= count; ++ordinal)
        (void)ReadGeneratedLevel(engine, themes, config, listed + ordinal, ordinal);
}

}  // namespace Game
